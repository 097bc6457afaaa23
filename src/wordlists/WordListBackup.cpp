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
QSet<QString> &InEditMode()
{
    static QSet<QString> set;
    return set;
}

QString FullPath(const QString &sPath)
{
    const QFileInfo fi(ResolvePathCase(sPath));
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : c;
}

bool CopyWhole(const QString &sFrom, const QString &sTo, QString *psError)
{
    QFile in(sFrom);
    if (!in.open(QIODevice::ReadOnly)) {
        if (psError)
            *psError = QStringLiteral("\"%1\": %2").arg(sFrom, in.errorString());
        return false;
    }
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        if (psError)
            *psError = QStringLiteral("\"%1\": %2").arg(sFrom, in.errorString());
        return false;
    }
    return WriteWholeFile(sTo, bytes, psError);
}

bool WriteNote(const QString &sFile, const QString &sText, QString *psError)
{
    return WriteWholeFile(sFile, sText.toUtf8(), psError);
}

} // namespace

WordListBackup::WordListBackup(const QString &sListFile)
    : m_listFile(FullPath(sListFile)), m_base(BasePathFor(sListFile))
{
}

WordListBackup::~WordListBackup()
{
    if (m_lock) {
        InEditMode().remove(Key());
        m_lock->unlock();
    }
}

QString WordListBackup::Key() const { return m_listFile; }

namespace {

// A file name may hold 255 bytes. The endings added to a base name (the
// backup's, the lock's, and the temporary names written beside them) stay
// within this many.
constexpr int kNameBytes = 255;
constexpr int kEndingRoom = 32;

// The text cut to at most iBytes bytes of UTF-8, at a whole character.
QString FitBytes(const QString &sText, int iBytes)
{
    QString out;
    int used = 0;
    for (int i = 0; i < sText.size();) {
        const int n = sText[i].isHighSurrogate() && i + 1 < sText.size() ? 2 : 1;
        const int bytes = QStringView(sText).mid(i, n).toUtf8().size();
        if (used + bytes > iBytes)
            break;
        out += QStringView(sText).mid(i, n);
        used += bytes;
        i += n;
    }
    return out;
}

// Backups live with the user's own files; an earlier version kept them beside
// the settings file, where a left one is still found.
QStringList BackupFolders()
{
    QStringList dirs{UserDataFolder()};
    if (!gsIniFile.isEmpty()) {
        const QString beside = WithTrailingSlash(QFileInfo(gsIniFile).absolutePath());
        if (QFileInfo(beside).canonicalFilePath() != QFileInfo(dirs[0]).canonicalFilePath())
            dirs << beside;
    }
    return dirs;
}

QString IniName()
{
    const QString name = QFileInfo(gsIniFile).fileName();
    return FitBytes(name.isEmpty() ? QStringLiteral("Quillet.ini") : name, 40);
}

} // namespace

QString WordListBackup::BasePathFor(const QString &sListFile)
{
    const QString full = FullPath(sListFile);
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(full.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
    const QString ini = IniName();
    // The list's name is cut so that the whole name always fits; the hash of
    // the full path keeps two lists with the same beginning apart.
    const int room = kNameBytes - kEndingRoom - int(ini.toUtf8().size()) - 2 - int(hash.size());
    const QString list = FitBytes(QFileInfo(full).fileName(), room);
    return WithTrailingSlash(UserDataFolder()) + ini + QLatin1Char('~') + list + QLatin1Char('-') + hash;
}

WordListBackup::Result WordListBackup::Lock(QString *psError)
{
    if (m_lock)
        return Result::Made;
    if (InEditMode().contains(Key()))
        return Result::InUse;
    QDir().mkpath(QFileInfo(LockFile()).absolutePath());
    auto lock = std::make_unique<QLockFile>(LockFile());
    lock->setStaleLockTime(0); // only a lock whose program has gone is stale
    if (!lock->tryLock(0)) {
        if (lock->error() == QLockFile::LockFailedError)
            return Result::InUse;
        if (psError)
            *psError = QStringLiteral("\"%1\" could not be created.").arg(LockFile());
        return Result::Failed;
    }
    m_lock = std::move(lock);
    InEditMode().insert(Key());
    return Result::Made;
}

bool WordListBackup::Copy(QString *psError)
{
    if (!m_lock) {
        if (psError)
            *psError = QStringLiteral("The word list is not locked for editing.");
        return false;
    }
    // A backup already there was left by an edit mode that never ended: it
    // may be the only copy of the list as it was, so it is never replaced.
    if (QFileInfo::exists(BackupFile())) {
        if (psError)
            *psError = QStringLiteral("an earlier copy \"%1\" is still there.").arg(BackupFile());
        return false;
    }
    QDir().mkpath(QFileInfo(BackupFile()).absolutePath());
    if (!CopyWhole(ResolvePathCase(m_listFile), BackupFile(), psError) ||
        !WriteNote(NoteFile(), m_listFile, psError)) {
        QFile::remove(BackupFile());
        QFile::remove(NoteFile());
        return false;
    }
    return true;
}

WordListBackup::Result WordListBackup::Make(QString *psError)
{
    const Result r = Lock(psError);
    if (r != Result::Made)
        return r;
    if (!Copy(psError)) {
        InEditMode().remove(Key());
        m_lock->unlock();
        m_lock.reset();
        return Result::Failed;
    }
    return Result::Made;
}

bool WordListBackup::Renew(QString *psError)
{
    if (!m_lock)
        return false;
    QFile::remove(BackupFile());
    return Copy(psError);
}

bool WordListBackup::Restore(QString *psError) const
{
    const QString target = QFileInfo::exists(ResolvePathCase(m_listFile)) ? ResolvePathCase(m_listFile) : m_listFile;
    return CopyWhole(BackupFile(), target, psError);
}

void WordListBackup::Discard()
{
    QFile::remove(BackupFile());
    QFile::remove(NoteFile());
    if (m_lock) {
        InEditMode().remove(Key());
        m_lock->unlock();
        m_lock.reset();
    }
}

std::optional<WordListBackup::LeftBehind> WordListBackup::LeftHere() const
{
    if (!m_lock || !QFileInfo::exists(BackupFile()))
        return std::nullopt;
    return LeftBehind{m_listFile, BackupFile()};
}

QVector<WordListBackup::LeftBehind> WordListBackup::FindLeftBehind()
{
    QVector<LeftBehind> found;
    if (gsIniFile.isEmpty())
        return found;
    for (const QString &folder : BackupFolders()) {
        const QDir dir(folder);
        const QStringList notes = dir.entryList({IniName() + QStringLiteral("~*") + kNoteEnd}, QDir::Files | QDir::Hidden, QDir::Name);
        for (const QString &name : notes) {
            const QString note = dir.filePath(name);
            const QString base = note.left(note.size() - kNoteEnd.size());
            QFile f(note);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString list = QString::fromUtf8(f.readAll()).trimmed();
            f.close();
            if (InEditMode().contains(list))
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

bool WordListBackup::Recover(const LeftBehind &left, bool bKeepEdited, QString *psError)
{
    // A list that still equals its copy needs nothing put back (and one that
    // cannot be written could never take it).
    auto same = [&] {
        QFile a(left.backupFile), b(left.listFile);
        return a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.readAll() == b.readAll();
    };
    if (!bKeepEdited && !same() && !CopyWhole(left.backupFile, left.listFile, psError))
        return false;
    const QString base = left.backupFile.left(left.backupFile.size() - kBackupEnd.size());
    QFile::remove(left.backupFile);
    QFile::remove(base + kNoteEnd);
    return true;
}
