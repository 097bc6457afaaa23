#pragma once
// A folder that truly cannot be written, as the installed program's shared
// data folder is. Permission bits do not stop root, so as root the folder is
// bind-mounted onto itself read-only; otherwise its bits are cleared.
// Ready() is false when neither could be done (the test then skips).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <sys/mount.h>
#include <unistd.h>

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString &folder) : m_folder(QDir::cleanPath(folder))
    {
        const QByteArray p = QFile::encodeName(m_folder);
        if (geteuid() == 0) {
            if (::mount(p.constData(), p.constData(), nullptr, MS_BIND, nullptr) != 0)
                return;
            m_mounted = true;
            if (::mount(nullptr, p.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
                return;
        } else {
            for (const QFileInfo &f : QDir(m_folder).entryInfoList(QDir::Files))
                QFile::setPermissions(f.filePath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
            QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
            m_chmodded = true;
        }
        // Proof: a new file cannot be made there.
        QFile probe(m_folder + QStringLiteral("/probe"));
        m_ready = !probe.open(QIODevice::WriteOnly);
        if (!m_ready)
            probe.remove();
    }
    ~ReadOnlyFolder()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
        if (m_chmodded) {
            QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            for (const QFileInfo &f : QDir(m_folder).entryInfoList(QDir::Files))
                QFile::setPermissions(f.filePath(), QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;
    bool ready() const { return m_ready; }

private:
    QString m_folder;
    bool m_mounted = false;
    bool m_chmodded = false;
    bool m_ready = false;
};
