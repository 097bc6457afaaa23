#pragma once
// The copy of a word list made when edit mode begins. Each list file has its
// own backup in the user's data folder, named from the list's file name (cut
// to fit) and a short hash of its full path, so two lists in edit mode never
// share one. A
// lock file held while editing keeps a second edit mode off the same list,
// in this program or another copy of it, and tells a backup left by a crash
// from one still in use.
#include <QString>
#include <QVector>
#include <memory>
#include <optional>

class QLockFile;

class WordListBackup {
public:
    explicit WordListBackup(const QString &listFile);
    ~WordListBackup(); // releases the lock; the backup stays unless discarded
    WordListBackup(const WordListBackup &) = delete;
    WordListBackup &operator=(const WordListBackup &) = delete;

    enum class Result { Made, InUse, Failed };
    // Takes the lock. InUse: the list is in edit mode elsewhere. Failed:
    // *error holds the reason.
    Result lock(QString *error = nullptr);
    // Copies the list file to the backup (the lock taken first). Refuses to
    // replace a backup that is already there.
    bool copy(QString *error = nullptr);
    // Both.
    Result make(QString *error = nullptr);
    // Replaces this edit mode's own backup by the list file as it is now.
    bool renew(QString *error = nullptr);
    // Copies the backup over the list file (whole or not at all).
    bool restore(QString *error = nullptr) const;
    // Removes the backup and releases the lock: edit mode is over.
    void discard();
    bool held() const { return static_cast<bool>(m_lock); }

    QString listFile() const { return m_listFile; }
    QString backupFile() const { return m_base + QStringLiteral("~wlXMLBackup.tmp"); }

    // "<user data folder>/Quillet.ini~<list file name>-<hash>", never longer
    // than a file name may be; the backup, the note of the list's path and
    // the lock add their endings to it.
    static QString basePathFor(const QString &listFile);

    // Backups that no running edit mode holds: left by a crash or a kill.
    struct LeftBehind {
        QString listFile;
        QString backupFile;
    };
    static QVector<LeftBehind> findLeftBehind();
    // With the lock held: the backup an edit mode of this list left behind.
    std::optional<LeftBehind> leftHere() const;
    // Keeps the edited list (keepEdited) or copies the backup back; then the
    // backup goes. On a failed copy the backup stays for the next start.
    static bool recover(const LeftBehind &left, bool keepEdited, QString *error = nullptr);

private:
    QString noteFile() const { return m_base + QStringLiteral("~wlXMLBackup.src"); }
    QString lockFile() const { return m_base + QStringLiteral("~wlXMLBackup.lock"); }
    QString key() const;

    QString m_listFile;
    QString m_base;
    std::unique_ptr<QLockFile> m_lock;
};
