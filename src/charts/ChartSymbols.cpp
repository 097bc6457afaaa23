#include "charts/ChartSymbols.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "foundation/QuilletChild.h"
#include "foundation/SettingsFile.h"
#include "foundation/ApplicationContext.h"
#include "foundation/WindowNames.h"

#include <QHash>
#include <sys/stat.h>
#include <time.h>

namespace {

// What tells one version of a file from the next: a settings write replaces
// the file (a new inode), an editor saving in place changes its times.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const FileStamp &o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec
            && modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec
            && changed.tv_nsec == o.changed.tv_nsec;
    }
};

std::optional<FileStamp> stampOf(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// A change made within a file system clock tick of a read can leave every
// stamp as it was: a version this young is read again at the next asking.
bool settled(const FileStamp &stamp)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec - stamp.modified.tv_sec > 1;
}

// A chart's section as read from the settings file, read again only when
// the file has changed since: every opening of a chart asks for it, and
// reading and parsing the whole file each time was much of an opening.
std::optional<IniTable> chartSection(const QString &iniFile, const QString &section)
{
    struct Entry {
        FileStamp stamp;
        std::optional<IniTable> rows;
    };
    static QHash<QString, Entry> cache;
    const QString path = resolvePathCase(iniFile);
    const QString key = path + QLatin1Char('\n') + section.toLower();
    const std::optional<FileStamp> before = stampOf(path);
    if (!before) {
        cache.remove(key);
        return readIniSection(iniFile, section);
    }
    const auto it = cache.constFind(key);
    if (it != cache.constEnd() && it->stamp == *before)
        return it->rows;
    std::optional<IniTable> rows = readIniSection(iniFile, section);
    // Kept only when nothing replaced the file while it was read.
    if (settled(*before) && stampOf(path) == before)
        cache.insert(key, Entry{*before, rows});
    else
        cache.remove(key);
    return rows;
}

// The three characters before a delimiter as a code; -1 when they are not one.
int codeBefore(const QString &value, qsizetype delim)
{
    if (delim < 3)
        return -1;
    const QString digits = value.mid(delim - 3, 3).trimmed();
    if (digits.isEmpty())
        return -1;
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    const int code = digits.toInt();
    return code <= 255 ? code : -1;
}

} // namespace

void setSymbolLabel(const QString &value, SymbolLabel &lbl)
{
    const qsizetype semi = value.indexOf(QLatin1Char(';'));
    if (semi < 0)
        return;
    lbl.tag = value.mid(semi + 1);
    lbl.caption.clear();
    for (qsizetype i = 0; i <= semi; ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char(',') && c != QLatin1Char(';'))
            continue;
        const int code = codeBefore(value, i);
        if (code >= 0)
            lbl.caption.append(static_cast<char>(code));
    }
}

QString showSymbolStatus(const QString &tag)
{
    const qsizetype semi = tag.indexOf(QLatin1Char(';'));
    if (semi < 0)
        return QString();
    return tag.left(semi) + QStringLiteral(" - (") + tag.mid(semi + 1) + QLatin1Char(')');
}

bool readChartSymbols(const QString &iniFile, const QString &section, QVector<SymbolLabel> &cells,
                      int16_t &currIndex, bool sendToBack)
{
    const std::optional<IniTable> rows = chartSection(iniFile, section);
    if (!rows)
        return false;
    currIndex = 0;
    for (qsizetype n = 0; n < rows->size(); ++n) {
        if (n >= cells.size())
            return false;
        SymbolLabel &cell = cells[n];
        setSymbolLabel(rows->at(n).value, cell);
        cell.colourState = SymbolLabel::Colours::Normal;
        if (sendToBack)
            cell.behind = true;
    }
    return true;
}

QString sampleEnding(const QString &wavNamePart1, int button)
{
    if (wavNamePart1 == QLatin1String("Vow"))
        return QStringLiteral("W");
    if (wavNamePart1 == QLatin1String("Sseg"))
        return QStringLiteral("A");
    return button == 0 ? QStringLiteral("a") : QStringLiteral("b");
}

QString sampleFileName(const QString &wavNamePart1, int index, const QString &ending)
{
    // Pattern "00": at least two digits, the sign in front of them.
    QString digits = QStringLiteral("%1").arg(qAbs(index), 2, 10, QLatin1Char('0'));
    if (index < 0)
        digits.prepend(QLatin1Char('-'));
    return wavNamePart1 + QLatin1Char('-') + digits + ending + QStringLiteral(".wav");
}

QString sampleFileName(const QString &wavNamePart1, int index, int button)
{
    return sampleFileName(wavNamePart1, index, sampleEnding(wavNamePart1, button));
}

QVector<bool> samplesPresent(const QString &folder, const QString &wavNamePart1, int count)
{
    QVector<bool> present(qMax(0, count), false);
    if (folder.trimmed().isEmpty())
        return present;
    // One listing instead of a lookup per cell: a missing sample costs
    // fileExists a listing of its own to rule out another letter case.
    const QString dir = withTrailingSlash(resolvePathCase(withTrailingSlash(folder.trimmed())));
    QMultiHash<QString, QString> names;
    const QStringList entries =
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QString &e : entries)
        if (!e.startsWith(QLatin1Char('.')))
            names.insert(e.toLower(), e);
    for (int i = 0; i < count; ++i) {
        const auto [from, to] = names.equal_range(sampleFileName(wavNamePart1, i, 0).toLower());
        present[i] = std::any_of(from, to, [&](const QString &e) { return QFileInfo(dir + e).isFile(); });
    }
    return present;
}

bool isIpaChartName(const QString &name)
{
    return name == QLatin1String(WindowNames::ConsonantChart) || name == QLatin1String(WindowNames::VowelChart)
        || name == QLatin1String(WindowNames::DiacriticsChart) || name == QLatin1String(WindowNames::SuprasegmentalsChart);
}

QString activeSoundFileOf(const QuilletChild *child)
{
    if (!child)
        return QString();
    const QString name = child->name();
    if (isIpaChartName(name))
        return appContext().soundFolder + sampleFileName(child->wavNamePart1(), child->currIndex(), QStringLiteral("b"));
    if (name == QLatin1String(WindowNames::WordList))
        return child->soundFile();
    return QString();
}
