#include "wordlists/WordListBackup.h"

#include "foundation/ApplicationContext.h"
#include "foundation/WholeFileWrite.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>

namespace {

const QString kBackupEnd = QStringLiteral("~wlXMLBackup.tmp");
const QString kNoteEnd = QStringLiteral("~wlXMLBackup.src");
const QString kLockEnd = QStringLiteral("~wlXMLBackup.lock");

// Lists in edit mode in this process (by full path): a second window on the
// same file is refused even where the lock file would let it through.
QSet<QString> &inEditMode()
{
    static QSet<QString> set;
    return set;
}

QString fullPath(const QString &path)
{
    const QFileInfo fi(resolvePathCase(path));
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : c;
}

bool copyWhole(const QString &from, const QString &to, QString *error)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("\"%1\": %2").arg(from, in.errorString());
        return false;
    }
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("\"%1\": %2").arg(from, in.errorString());
        return false;
    }
    return writeWholeFile(to, bytes, error);
}

bool writeNote(const QString &file, const QString &text, QString *error)
{
    return writeWholeFile(file, text.toUtf8(), error);
}

} // namespace

WordListBackup::WordListBackup(const QString &listFile)
    : m_listFile(fullPath(listFile)), m_base(basePathFor(listFile))
{
}

WordListBackup::~WordListBackup()
{
    if (m_lock) {
        inEditMode().remove(key());
        m_lock->unlock();
    }
}

QString WordListBackup::key() const { return m_listFile; }

namespace {

// A file name may hold 255 bytes. The endings added to a base name (the
// backup's, the lock's, and the temporary names written beside them) stay
// within this many.
constexpr int kNameBytes = 255;
constexpr int kEndingRoom = 32;

// The text cut to at most iBytes bytes of UTF-8, at a whole character.
QString fitBytes(const QString &text, int bytesValue)
{
    QString out;
    int used = 0;
    for (int i = 0; i < text.size();) {
        const int n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const int bytes = QStringView(text).mid(i, n).toUtf8().size();
        if (used + bytes > bytesValue)
            break;
        out += QStringView(text).mid(i, n);
        used += bytes;
        i += n;
    }
    return out;
}

// Backups live with the user's own files; an earlier version kept them beside
// the settings file, where a left one is still found.
QStringList backupFolders()
{
    QStringList dirs{userDataFolder()};
    if (!appContext().settingsFile.isEmpty()) {
        const QString beside = withTrailingSlash(QFileInfo(appContext().settingsFile).absolutePath());
        if (QFileInfo(beside).canonicalFilePath() != QFileInfo(dirs[0]).canonicalFilePath())
            dirs << beside;
    }
    return dirs;
}

QString iniName()
{
    const QString name = QFileInfo(appContext().settingsFile).fileName();
    return fitBytes(name.isEmpty() ? QStringLiteral("Quillet.ini") : name, 40);
}

} // namespace

QString WordListBackup::basePathFor(const QString &listFile)
{
    const QString full = fullPath(listFile);
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(full.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
    const QString ini = iniName();
    // The list's name is cut so that the whole name always fits; the hash of
    // the full path keeps two lists with the same beginning apart.
    const int room = kNameBytes - kEndingRoom - int(ini.toUtf8().size()) - 2 - int(hash.size());
    const QString list = fitBytes(QFileInfo(full).fileName(), room);
    return withTrailingSlash(userDataFolder()) + ini + QLatin1Char('~') + list + QLatin1Char('-') + hash;
}

WordListBackup::Result WordListBackup::lock(QString *error)
{
    if (m_lock)
        return Result::Made;
    if (inEditMode().contains(key()))
        return Result::InUse;
    QDir().mkpath(QFileInfo(lockFile()).absolutePath());
    auto lock = std::make_unique<QLockFile>(lockFile());
    lock->setStaleLockTime(0); // only a lock whose program has gone is stale
    if (!lock->tryLock(0)) {
        if (lock->error() == QLockFile::LockFailedError)
            return Result::InUse;
        if (error)
            *error = QStringLiteral("\"%1\" could not be created.").arg(lockFile());
        return Result::Failed;
    }
    m_lock = std::move(lock);
    inEditMode().insert(key());
    return Result::Made;
}

bool WordListBackup::copy(QString *error)
{
    if (!m_lock) {
        if (error)
            *error = QStringLiteral("The word list is not locked for editing.");
        return false;
    }
    // A backup already there was left by an edit mode that never ended: it
    // may be the only copy of the list as it was, so it is never replaced.
    if (QFileInfo::exists(backupFile())) {
        if (error)
            *error = QStringLiteral("an earlier copy \"%1\" is still there.").arg(backupFile());
        return false;
    }
    QDir().mkpath(QFileInfo(backupFile()).absolutePath());
    if (!copyWhole(resolvePathCase(m_listFile), backupFile(), error) ||
        !writeNote(noteFile(), m_listFile, error)) {
        QFile::remove(backupFile());
        QFile::remove(noteFile());
        return false;
    }
    return true;
}

WordListBackup::Result WordListBackup::make(QString *error)
{
    const Result r = lock(error);
    if (r != Result::Made)
        return r;
    if (!copy(error)) {
        inEditMode().remove(key());
        m_lock->unlock();
        m_lock.reset();
        return Result::Failed;
    }
    return Result::Made;
}

bool WordListBackup::renew(QString *error)
{
    if (!m_lock)
        return false;
    QFile::remove(backupFile());
    return copy(error);
}

bool WordListBackup::restore(QString *error) const
{
    const QString target = QFileInfo::exists(resolvePathCase(m_listFile)) ? resolvePathCase(m_listFile) : m_listFile;
    return copyWhole(backupFile(), target, error);
}

void WordListBackup::discard()
{
    QFile::remove(backupFile());
    QFile::remove(noteFile());
    if (m_lock) {
        inEditMode().remove(key());
        m_lock->unlock();
        m_lock.reset();
    }
}

std::optional<WordListBackup::LeftBehind> WordListBackup::leftHere() const
{
    if (!m_lock || !QFileInfo::exists(backupFile()))
        return std::nullopt;
    return LeftBehind{m_listFile, backupFile()};
}

QVector<WordListBackup::LeftBehind> WordListBackup::findLeftBehind()
{
    QVector<LeftBehind> found;
    if (appContext().settingsFile.isEmpty())
        return found;
    for (const QString &folder : backupFolders()) {
        const QDir dir(folder);
        const QStringList notes = dir.entryList({iniName() + QStringLiteral("~*") + kNoteEnd}, QDir::Files | QDir::Hidden, QDir::Name);
        for (const QString &name : notes) {
            const QString note = dir.filePath(name);
            const QString base = note.left(note.size() - kNoteEnd.size());
            QFile f(note);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString list = QString::fromUtf8(f.readAll()).trimmed();
            f.close();
            if (inEditMode().contains(list))
                continue;
            QLockFile lock(base + kLockEnd);
            lock.setStaleLockTime(0);
            if (!lock.tryLock(0))
                continue; // a running edit mode holds it
            lock.unlock();
            if (list.isEmpty() || !QFileInfo::exists(base + kBackupEnd)) {
                QFile::remove(note); // nothing to offer back
                continue;
            }
            found.append({list, base + kBackupEnd});
        }
    }
    return found;
}

bool WordListBackup::recover(const LeftBehind &left, bool keepEdited, QString *error)
{
    // A list that still equals its copy needs nothing put back (and one that
    // cannot be written could never take it).
    auto same = [&] {
        QFile a(left.backupFile), b(left.listFile);
        return a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.readAll() == b.readAll();
    };
    if (!keepEdited && !same() && !copyWhole(left.backupFile, left.listFile, error))
        return false;
    const QString base = left.backupFile.left(left.backupFile.size() - kBackupEnd.size());
    QFile::remove(left.backupFile);
    QFile::remove(base + kNoteEnd);
    return true;
}
