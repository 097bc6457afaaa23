#pragma once
// Real write failures for tests of code that must not lose a file:
// SmallFileSystem mounts a 64 KB tmpfs (root only; the test skips otherwise)
// that a filler file leaves with a chosen number of free bytes, and
// FileSizeLimit makes every write past a size fail on any file system
// (RLIMIT_FSIZE), which needs no privileges.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

class SmallFileSystem {
public:
    SmallFileSystem()
    {
        if (::geteuid() != 0)
            return;
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            ::umount(QFile::encodeName(m_dir.path()).constData());
    }
    // False: the caller skips (not root, or mounting is not allowed here).
    bool mounted() const { return m_mounted; }
    QString path(const QString &rel = QString()) const { return m_dir.path() + QLatin1Char('/') + rel; }

    qint64 freeBytes() const
    {
        struct statvfs st {};
        if (::statvfs(QFile::encodeName(m_dir.path()).constData(), &st) != 0)
            return -1;
        return qint64(st.f_bavail) * qint64(st.f_frsize);
    }
    // Takes up all but leave bytes with a filler file (tmpfs counts whole pages).
    bool leaveFree(qint64 leave)
    {
        QFile filler(path(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return false;
        const QByteArray page(4096, 'f');
        while (freeBytes() > leave)
            if (filler.write(page) != page.size())
                return false;
        return freeBytes() == leave;
    }
    // The names in the folder other than the filler: a failed save must leave
    // no temporary file behind.
    QStringList names() const
    {
        QStringList namesText = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        namesText.removeAll(QStringLiteral(".filler"));
        return namesText;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// While it lives, no file of this process can grow past iBytes: writes beyond
// fail with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim = m_saved;
        lim.rlim_cur = bytes;
        m_ok = ::setrlimit(RLIMIT_FSIZE, &lim) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool active() const { return m_ok; }

private:
    struct rlimit m_saved {};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline void putFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}
