#pragma once
// A throw-away installed program: <root>/usr/bin as the program folder (no
// settings beside it), the shipped data in <root>/usr/share/quillet, and a
// home of its own (XDG_CONFIG_HOME, XDG_DATA_HOME) for the user's files.
// Restores the program folder, the paths and the environment afterwards.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "foundation/ApplicationContext.h"

class InstalledTree {
public:
    InstalledTree()
        : m_saved{appContext().settingsFile, appContext().soundFolder, appContext().tempFolder, appContext().analysisListFile},
          m_savedConfig(qgetenv("XDG_CONFIG_HOME")), m_savedData(qgetenv("XDG_DATA_HOME"))
    {
        QDir().mkpath(bin());
        QDir().mkpath(home(QStringLiteral("tmp")));
        qputenv("XDG_CONFIG_HOME", home(QStringLiteral(".config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", home(QStringLiteral(".local/share")).toLocal8Bit());
        setProgramFolder(bin());
    }
    ~InstalledTree()
    {
        setProgramFolder(QString());
        appContext().settingsFile = m_saved[0];
        appContext().soundFolder = m_saved[1];
        appContext().tempFolder = m_saved[2];
        appContext().analysisListFile = m_saved[3];
        qputenv("XDG_CONFIG_HOME", m_savedConfig);
        qputenv("XDG_DATA_HOME", m_savedData);
    }

    QString root(const QString &rel = QString()) const { return join(m_dir.path() + QStringLiteral("/root"), rel); }
    QString bin(const QString &rel = QString()) const { return join(root(QStringLiteral("usr/bin")), rel); }
    QString share(const QString &rel = QString()) const
    {
        return join(root(QStringLiteral("usr/share/quillet")), rel);
    }
    QString home(const QString &rel = QString()) const { return join(m_dir.path() + QStringLiteral("/home"), rel); }
    QString userSettings() const { return home(QStringLiteral(".config/Quillet/Quillet.ini")); }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Every file and folder under the installed prefix with its size and
    // time: the same list before and after means nothing was written there.
    QStringList snapshot() const
    {
        QStringList out;
        QDirIterator it(root(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo fi(it.next());
            out << QStringLiteral("%1 %2 %3").arg(fi.filePath()).arg(fi.size()).arg(fi.lastModified().toMSecsSinceEpoch());
        }
        out.sort();
        return out;
    }

private:
    static QString join(const QString &base, const QString &rel)
    {
        return rel.isEmpty() ? base + QLatin1Char('/') : base + QLatin1Char('/') + rel;
    }

    QTemporaryDir m_dir;
    QStringList m_saved;
    QByteArray m_savedConfig, m_savedData;
};
