/*
 * Holds the program's one ApplicationContext and answers folder questions from it. The data and
 * user folders come from the installed set when there is one, and from the program folder
 * otherwise. The path helpers scan directory streams to match names without regard to case. The
 * number helpers parse a leading number, round halves to even and convert between twips and
 * pixels. One generator with a fixed seed supplies rnd until seedRandom reseeds it.
 */
#include "foundation/ApplicationContext.h"

#include <QDir>
#include <QFile>
#include <cstring>
#include <dirent.h>
#include <QFileInfo>
#include <QRegularExpression>
#include <QCoreApplication>
#include <cmath>

namespace {
// A function-local static, built on first use, so callers in other files' static initializers
// still find it constructed.
ApplicationContext &current()
{
    static ApplicationContext context;
    return context;
}
} // namespace

ApplicationContext &appContext() { return current(); }

// Copies the whole context here. The destructor moves the copy back, which undoes every change
// made in between, installed folders included.
ScopedApplicationContext::ScopedApplicationContext() : m_saved(current()) {}

ScopedApplicationContext::~ScopedApplicationContext() { current() = std::move(m_saved); }

QString programFolder()
{
    if (!current().programFolder.isEmpty())
        return current().programFolder;
    // applicationDirPath needs a QCoreApplication, so without one the current folder is used.
    QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                               : QDir::currentPath();
    return withTrailingSlash(dir);
}

void setProgramFolder(const QString &folder)
{
    // An empty folder clears the override. Any call also drops the installed folders, which
    // returns the program to portable mode.
    current().programFolder = folder.isEmpty() ? QString() : withTrailingSlash(folder);
    current().installed.reset();
}

bool installedMode() { return current().installed.has_value(); }

// When portable, this and the two user folders below are all the program folder.
QString dataFolder() { return current().installed ? current().installed->data : programFolder(); }

QString userDataFolder() { return current().installed ? current().installed->userData : programFolder(); }

QString userSettingsFolder() { return current().installed ? current().installed->userSettings : programFolder(); }

void setInstalledFolders(const QString &data, const QString &userData, const QString &userSettings)
{
    current().installed = InstalledFolders{withTrailingSlash(data), withTrailingSlash(userData),
                                           withTrailingSlash(userSettings)};
}

void clearInstalledFolders() { current().installed.reset(); }

QString dataPath(const QString &path)
{
    // Empty and absolute paths pass through unchanged. For example, "Sounds/" with data folder
    // "/opt/q/" gives "/opt/q/Sounds/".
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    return dataFolder() + path;
}

QString editModeBackupFile()
{
    const QString backup = QStringLiteral("~wlXMLBackup.tmp");
    // When portable, the suffix goes on the full settings path, giving
    // "/p/Quillet.ini~wlXMLBackup.tmp". When installed, only the settings file's name is used,
    // inside the user data folder.
    if (!current().installed)
        return current().settingsFile + backup;
    return userDataFolder() + QFileInfo(current().settingsFile).fileName() + backup;
}

QString withTrailingSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString joinPath(const QString &folder, const QString &name)
{
    // An empty name gives an empty result, not the bare folder. Only the name is trimmed.
    if (name.isEmpty())
        return QString();
    return withTrailingSlash(folder) + name.trimmed();
}

// Names in a folder, read straight from the directory stream: no stat per
// entry, which matters for large folders such as the temporary folder.
template <class Fn>
static void forEachName(const QString &dir, Fn fn)
{
    const QByteArray native = QFile::encodeName(dir.isEmpty() ? QStringLiteral("/") : dir);
    DIR *d = ::opendir(native.constData());
    if (!d)
        return;
    while (dirent *e = ::readdir(d)) {
        // The callback returns false to stop the scan early. closedir runs either way.
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        if (!fn(QFile::decodeName(e->d_name)))
            break;
    }
    ::closedir(d);
}

static QString findEntryNoCase(const QString &dir, const QString &name)
{
    QString found;
    forEachName(dir, [&](const QString &e) {
        // The first case-insensitive match in readdir order wins. So when two entries differ only
        // in case, the directory's order decides which one is returned.
        if (e.compare(name, Qt::CaseInsensitive) != 0)
            return true;
        found = e;
        return false;
    });
    return found;
}

QString resolvePathCase(const QString &path)
{
    // A path that already exists comes back as is, with no scanning.
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const bool absolute = path.startsWith(QLatin1Char('/'));
    const bool trailing = path.endsWith(QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString cur = absolute ? QStringLiteral("/") : QString();
    for (int i = 0; i < parts.size(); ++i) {
        const QString &p = parts[i];
        QString candidate = cur.isEmpty() ? p : (cur.endsWith(QLatin1Char('/')) ? cur + p : cur + QLatin1Char('/') + p);
        // "." and ".." are kept as written. A component whose exact spelling exists skips the
        // directory scan.
        if (p == QLatin1String(".") || p == QLatin1String("..") || QFileInfo::exists(candidate)) {
            cur = candidate;
            continue;
        }
        const QString found = findEntryNoCase(cur.isEmpty() ? QStringLiteral(".") : cur, p);
        // One unmatched component returns the whole input unchanged, never a partly resolved path.
        // Example: "/h/sounds/A.wav" with "/h/Sounds/a.wav" on disk gives "/h/Sounds/a.wav".
        if (found.isEmpty())
            return path;
        cur = cur.isEmpty() ? found : (cur.endsWith(QLatin1Char('/')) ? cur + found : cur + QLatin1Char('/') + found);
    }
    // split dropped the final slash, so it is put back here.
    if (trailing && !cur.endsWith(QLatin1Char('/')))
        cur += QLatin1Char('/');
    return cur;
}

bool fileExists(const QString &vFileSpec)
{
    try {
        const QString spec = vFileSpec.trimmed();
        if (spec.isEmpty())
            return false;
        const int slash = spec.lastIndexOf(QLatin1Char('/'));
        QString dir = slash >= 0 ? spec.left(slash + 1) : QStringLiteral("./");
        QString pattern = spec.mid(slash + 1);
        if (pattern.isEmpty())
            pattern = QStringLiteral("*"); // "folder/" asks for any file in it
        // Wildcards are accepted only in the last component.
        if (dir.contains(QLatin1Char('*')) || dir.contains(QLatin1Char('?')))
            return false;
        dir = resolvePathCase(dir);
        QFileInfo di(dir);
        if (!di.isDir())
            return false;
        // "*.*" matches every name, with or without a dot, as on the older platform.
        if (pattern == QLatin1String("*.*"))
            pattern = QStringLiteral("*");
        const QRegularExpression anchored(QRegularExpression::wildcardToRegularExpression(pattern),
                                          QRegularExpression::CaseInsensitiveOption);
        const bool wild = pattern.contains(QLatin1Char('*')) || pattern.contains(QLatin1Char('?'));
        // An exact name that exists answers at once. If it is missing, the scan below still finds
        // it under other letter case, because the anchored expression of a pattern without
        // wildcards matches just that name, ignoring case.
        if (!wild) {
            const QString exact = joinPath(dir, pattern);
            QFileInfo fi(exact);
            if (fi.exists())
                return fi.isFile() && !fi.fileName().startsWith(QLatin1Char('.'));
        }
        bool any = false;
        forEachName(dir, [&](const QString &e) {
            // Names starting with a dot are skipped. A matching folder keeps the scan going, and
            // the first matching regular file ends it.
            if (e.startsWith(QLatin1Char('.')) || !anchored.match(e).hasMatch())
                return true;
            any = QFileInfo(withTrailingSlash(dir) + e).isFile();
            return !any;
        });
        return any;
    } catch (...) {
        return false;
    }
}

double leadingNumber(const QString &text)
{
    // Only spaces and tabs are skipped. Then come an optional sign, ASCII digits, at most one '.'
    // and more digits, with no exponent. For example, " -12.5x" gives -12.5, "1e5" gives 1, and
    // "+" or "." gives 0.
    int i = 0;
    const int n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    const int start = i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    int digits = 0;
    // isDigit also accepts non-ASCII digits, and the < 128 test keeps only ASCII ones.
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    bool ok = false;
    const double v = text.mid(start, i - start).toDouble(&ok);
    return ok ? v : 0.0;
}

double roundHalfEven(double d)
{
    // Examples: 2.5 gives 2, 3.5 gives 4 and 2.6 gives 3. For -2.5, floor is -3 with diff 0.5, and
    // fmod(-3, 2) is -1, so the result is -2.
    const double fl = std::floor(d);
    const double diff = d - fl;
    if (diff > 0.5)
        return fl + 1.0;
    if (diff < 0.5)
        return fl;
    return std::fmod(fl, 2.0) == 0.0 ? fl : fl + 1.0;
}

std::optional<int16_t> leadingInt16(const QString &text)
{
    // Rounding happens before the range check. "32767.5" rounds to 32768 and gives nullopt, while
    // "-32768.5" rounds to -32768 and fits.
    const double r = roundHalfEven(leadingNumber(text));
    if (r < -32768.0 || r > 32767.0)
        return std::nullopt;
    return static_cast<int16_t>(r);
}

// Divides, then rounds halves away from zero: 100 twips at 15 per pixel is 6.67, which gives 7.
int twipsToPixelsX(double twips) { return int(std::lround(twips / current().twipsPerPixelX)); }
int twipsToPixelsY(double twips) { return int(std::lround(twips / current().twipsPerPixelY)); }
double pixelsToTwipsX(int px) { return double(px) * current().twipsPerPixelX; }
double pixelsToTwipsY(int px) { return double(px) * current().twipsPerPixelY; }

#include <chrono>
#include <random>

static std::mt19937 &generator()
{
    // The fixed seed makes the sequence repeatable until seedRandom runs.
    static std::mt19937 g(12345u);
    return g;
}

void seedRandom()
{
    // The clock's tick count is cut to unsigned to form the seed.
    generator().seed(static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
}

double rnd()
{
    // A fresh distribution on each call. The generator's shared state alone carries the sequence.
    return std::uniform_real_distribution<double>(0.0, 1.0)(generator());
}
