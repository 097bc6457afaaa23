#include "wordlists/WordListCatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>

#include "foundation/SettingsFile.h"
#include "foundation/StatusText.h"
#include "wordlists/CatalogueNotifier.h"
#include "wordlists/WordListDocument.h"

std::optional<WordListTable> gaWordLists;

namespace {

const QString kSection = QStringLiteral("WordListPaths");

// Keys of the settings file cannot hold a line break or "=", and a line
// starting with ";" or "[" would read as a comment or a section. The title
// is only a label: the file's identifier replaces it at the next start-up.
QString SafeIniKey(QString sTitle)
{
    sTitle.replace(QLatin1Char('\r'), QLatin1Char(' '));
    sTitle.replace(QLatin1Char('\n'), QLatin1Char(' '));
    sTitle.replace(QLatin1Char('='), QLatin1Char('-'));
    const QString t = sTitle.trimmed();
    if (t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('[')))
        sTitle.prepend(QLatin1Char('-'));
    return sTitle;
}

// A path with a line break cannot be a line of the settings file; such a
// path never came from it, and the row would otherwise stop the whole save.
QString SafeIniValue(QString sPath)
{
    sPath.replace(QLatin1Char('\r'), QLatin1Char(' '));
    sPath.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return sPath;
}

} // namespace

QString WordListFullPath(const QString &sStoredPath)
{
    if (sStoredPath.isEmpty() || QDir::isAbsolutePath(sStoredPath))
        return sStoredPath;
    return QDir::cleanPath(QDir(DataFolder()).absoluteFilePath(sStoredPath));
}

QString WordListEntry::FullPath() const { return WordListFullPath(path); }

int16_t WordListCount()
{
    return gaWordLists ? int16_t(gaWordLists->size() - 1) : int16_t(-1);
}

void LoadWordListCatalogue()
{
    // A section of comments only is empty too: nothing is written back, so
    // the comments stay.
    const auto section = ReadIniSection(gsIniFile, kSection);
    if (!section || section->isEmpty())
        return;
    WordListTable rows;
    rows.reserve(section->size());
    for (const IniRow &r : *section)
        rows.append({r.key, r.value});
    gaWordLists = rows;
    if (!SyncWordListCatalogue())
        return; // the converter could not start: leave the settings file alone
    if (SaveWordListCatalogue())
        ShowStatusText(QString());
}

QString ConverterProgram()
{
    // Installed, a converter the user could not put beside the program may
    // sit in the user's own data folder.
    const QString name = QStringLiteral("QuilletWLtoXML");
    const QString beside = ResolvePathCase(ProgramFolder() + name);
    if (InstalledMode() && !QFileInfo::exists(beside)) {
        const QString own = ResolvePathCase(UserDataFolder() + name);
        if (QFileInfo::exists(own))
            return own;
    }
    return beside;
}

QStringList ConverterArguments(const QString &sTitle, const QString &sPath)
{
    return {QStringLiteral("/n"), QStringLiteral("/t"), QLatin1Char('"') + sTitle + QLatin1Char('"') + sPath};
}

bool SyncWordListCatalogue()
{
    for (int i = 0; gaWordLists && i <= WordListCount(); ++i) {
        const WordListEntry row = (*gaWordLists)[i];
        const QString full = row.FullPath();
        if (!FileExists(full))
            continue;
        {
            WordListDocument doc;
            if (doc.Load(full)) {
                const QString id = doc.ID();
                if (!id.isEmpty())
                    (*gaWordLists)[i].title = id;
                continue;
            }
            // XML that is refused stays as it is: the converter would replace it.
            if (doc.LoadRefused())
                continue;
        }
        // Not XML: an older-format list for the outside converter.
        ShowStatusText(QStringLiteral("Converting word lists to XML format."));
        QProcess proc;
        QEventLoop loop;
        QObject::connect(&proc, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&proc, &QProcess::errorOccurred, &loop, [&loop, &proc](QProcess::ProcessError) {
            if (proc.state() == QProcess::NotRunning)
                loop.quit();
        });
        proc.setProcessChannelMode(QProcess::ForwardedChannels);
        proc.start(ConverterProgram(), ConverterArguments(row.title, full));
        if (!proc.waitForStarted(-1))
            return false;
        // Events keep running while the converter works.
        if (proc.state() != QProcess::NotRunning)
            loop.exec();
        // The catalogue may have been replaced while events ran.
        if (!gaWordLists || i > WordListCount() || (*gaWordLists)[i].path != row.path)
            continue;
        (*gaWordLists)[i].path = ChangeExtensionToXml(row.path);
    }
    return true;
}

bool SaveWordListCatalogue(const std::optional<WordListTable> &rows)
{
    if (rows) {
        gaWordLists = rows->isEmpty() ? std::nullopt : rows;
    }
    IniTable lines;
    if (gaWordLists) {
        lines.reserve(gaWordLists->size());
        for (const WordListEntry &e : *gaWordLists)
            lines.append({SafeIniKey(e.title), SafeIniValue(e.path)});
    }
    // Every row is its own line, so equal titles never hide a list.
    QString why;
    const bool ok = lines.isEmpty() ? WriteIni(kSection, std::nullopt, std::nullopt, gsIniFile, &why)
                                    : WriteIniSection(gsIniFile, kSection, lines, &why);
    if (!ok)
        ReportSettingsWriteFailure(gsIniFile, why);
    return ok;
}

QString ChangeExtensionToXml(const QString &sPath)
{
    // Only the file name's own extension: a "." in a folder name is not one.
    const int slash = sPath.lastIndexOf(QLatin1Char('/'));
    const int dot = sPath.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash)
        return sPath;
    return sPath.left(dot + 1) + QStringLiteral("xml");
}

bool SameWordListFile(const QString &sPathA, const QString &sPathB)
{
    if (sPathA.isEmpty() || sPathB.isEmpty())
        return false;
    auto canonical = [](const QString &p) {
        const QFileInfo fi(ResolvePathCase(WordListFullPath(p)));
        const QString c = fi.canonicalFilePath();
        return c.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : c;
    };
    return canonical(sPathA) == canonical(sPathB);
}

int CatalogueRowOfFile(const QString &sPath)
{
    for (int i = 0; gaWordLists && i <= WordListCount(); ++i)
        if (SameWordListFile((*gaWordLists)[i].path, sPath))
            return i;
    return -1;
}

bool AddWordListToCatalogue(const QString &sTitle, const QString &sPath)
{
    WordListTable rows = gaWordLists.value_or(WordListTable());
    rows.append({sTitle, sPath});
    const bool ok = SaveWordListCatalogue(rows);
    CatalogueNotifier::Notify();
    return ok;
}

void RetitleWordList(const QString &sPath, const QString &sTitle)
{
    bool changed = false;
    for (int i = 0; gaWordLists && i <= WordListCount(); ++i) {
        WordListEntry &e = (*gaWordLists)[i];
        if (e.title != sTitle && SameWordListFile(e.path, sPath)) {
            e.title = sTitle;
            changed = true;
        }
    }
    if (changed)
        CatalogueNotifier::Notify();
}
