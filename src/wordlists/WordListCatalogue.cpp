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

std::optional<WordListTable> &wordListCatalogue()
{
    static std::optional<WordListTable> catalogue;
    return catalogue;
}

namespace {

const QString kSection = QStringLiteral("WordListPaths");

// Keys of the settings file cannot hold a line break or "=", and a line
// starting with ";" or "[" would read as a comment or a section. The title
// is only a label: the file's identifier replaces it at the next start-up.
QString safeIniKey(QString title)
{
    title.replace(QLatin1Char('\r'), QLatin1Char(' '));
    title.replace(QLatin1Char('\n'), QLatin1Char(' '));
    title.replace(QLatin1Char('='), QLatin1Char('-'));
    const QString t = title.trimmed();
    if (t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('[')))
        title.prepend(QLatin1Char('-'));
    return title;
}

// A path with a line break cannot be a line of the settings file; such a
// path never came from it, and the row would otherwise stop the whole save.
QString safeIniValue(QString path)
{
    path.replace(QLatin1Char('\r'), QLatin1Char(' '));
    path.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return path;
}

} // namespace

QString wordListFullPath(const QString &storedPath)
{
    if (storedPath.isEmpty() || QDir::isAbsolutePath(storedPath))
        return storedPath;
    return QDir::cleanPath(QDir(dataFolder()).absoluteFilePath(storedPath));
}

QString WordListEntry::fullPath() const { return wordListFullPath(path); }

int16_t wordListCount()
{
    return wordListCatalogue() ? int16_t(wordListCatalogue()->size() - 1) : int16_t(-1);
}

void loadWordListCatalogue()
{
    // A section of comments only is empty too: nothing is written back, so
    // the comments stay.
    const auto section = readIniSection(appContext().settingsFile, kSection);
    if (!section || section->isEmpty())
        return;
    WordListTable rows;
    rows.reserve(section->size());
    for (const IniRow &r : *section)
        rows.append({r.key, r.value});
    wordListCatalogue() = rows;
    if (!syncWordListCatalogue())
        return; // the converter could not start: leave the settings file alone
    if (saveWordListCatalogue())
        showStatusText(QString());
}

QString converterProgram()
{
    // Installed, a converter the user could not put beside the program may
    // sit in the user's own data folder.
    const QString name = QStringLiteral("QuilletWLtoXML");
    const QString beside = resolvePathCase(programFolder() + name);
    if (installedMode() && !QFileInfo::exists(beside)) {
        const QString own = resolvePathCase(userDataFolder() + name);
        if (QFileInfo::exists(own))
            return own;
    }
    return beside;
}

QStringList converterArguments(const QString &title, const QString &path)
{
    return {QStringLiteral("/n"), QStringLiteral("/t"), QLatin1Char('"') + title + QLatin1Char('"') + path};
}

bool syncWordListCatalogue()
{
    for (int i = 0; wordListCatalogue() && i <= wordListCount(); ++i) {
        const WordListEntry row = (*wordListCatalogue())[i];
        const QString full = row.fullPath();
        if (!fileExists(full))
            continue;
        {
            WordListDocument doc;
            if (doc.load(full)) {
                const QString id = doc.id();
                if (!id.isEmpty())
                    (*wordListCatalogue())[i].title = id;
                continue;
            }
            // XML that is refused stays as it is: the converter would replace it.
            if (doc.loadRefused())
                continue;
        }
        // Not XML: an older-format list for the outside converter.
        showStatusText(QStringLiteral("Converting word lists to XML format."));
        QProcess proc;
        QEventLoop loop;
        QObject::connect(&proc, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&proc, &QProcess::errorOccurred, &loop, [&loop, &proc](QProcess::ProcessError) {
            if (proc.state() == QProcess::NotRunning)
                loop.quit();
        });
        proc.setProcessChannelMode(QProcess::ForwardedChannels);
        proc.start(converterProgram(), converterArguments(row.title, full));
        if (!proc.waitForStarted(-1))
            return false;
        // Events keep running while the converter works.
        if (proc.state() != QProcess::NotRunning)
            loop.exec();
        // The catalogue may have been replaced while events ran.
        if (!wordListCatalogue() || i > wordListCount() || (*wordListCatalogue())[i].path != row.path)
            continue;
        (*wordListCatalogue())[i].path = changeExtensionToXml(row.path);
    }
    return true;
}

bool saveWordListCatalogue(const std::optional<WordListTable> &rows)
{
    if (rows) {
        wordListCatalogue() = rows->isEmpty() ? std::nullopt : rows;
    }
    IniTable lines;
    if (wordListCatalogue()) {
        lines.reserve(wordListCatalogue()->size());
        for (const WordListEntry &e : *wordListCatalogue())
            lines.append({safeIniKey(e.title), safeIniValue(e.path)});
    }
    // Every row is its own line, so equal titles never hide a list.
    QString why;
    const bool ok = lines.isEmpty() ? writeIni(kSection, std::nullopt, std::nullopt, appContext().settingsFile, &why)
                                    : writeIniSection(appContext().settingsFile, kSection, lines, &why);
    if (!ok)
        reportSettingsWriteFailure(appContext().settingsFile, why);
    return ok;
}

QString changeExtensionToXml(const QString &path)
{
    // Only the file name's own extension: a "." in a folder name is not one.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash)
        return path;
    return path.left(dot + 1) + QStringLiteral("xml");
}

bool sameWordListFile(const QString &pathA, const QString &pathB)
{
    if (pathA.isEmpty() || pathB.isEmpty())
        return false;
    auto canonical = [](const QString &p) {
        const QFileInfo fi(resolvePathCase(wordListFullPath(p)));
        const QString c = fi.canonicalFilePath();
        return c.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : c;
    };
    return canonical(pathA) == canonical(pathB);
}

int catalogueRowOfFile(const QString &path)
{
    for (int i = 0; wordListCatalogue() && i <= wordListCount(); ++i)
        if (sameWordListFile((*wordListCatalogue())[i].path, path))
            return i;
    return -1;
}

bool addWordListToCatalogue(const QString &title, const QString &path)
{
    WordListTable rows = wordListCatalogue().value_or(WordListTable());
    rows.append({title, path});
    const bool ok = saveWordListCatalogue(rows);
    CatalogueNotifier::notify();
    return ok;
}

void retitleWordList(const QString &path, const QString &title)
{
    bool changed = false;
    for (int i = 0; wordListCatalogue() && i <= wordListCount(); ++i) {
        WordListEntry &e = (*wordListCatalogue())[i];
        if (e.title != title && sameWordListFile(e.path, path)) {
            e.title = title;
            changed = true;
        }
    }
    if (changed)
        CatalogueNotifier::notify();
}
