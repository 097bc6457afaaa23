#pragma once
// A throw-away program folder for a test: sets the program folder and the
// application-state paths to point into it, and restores them afterwards.
#include <QTemporaryDir>
#include <QFile>
#include <QDir>
#include "foundation/ApplicationContext.h"

class TempProgramFolder {
public:
    TempProgramFolder()
    {
        m_saved = {gsIniFile, gsSoundPath, gsTempPath, gsOndrelListFile};
        setProgramFolder(m_dir.path());
        QDir(m_dir.path()).mkpath(QStringLiteral("Sounds"));
        QDir(m_dir.path()).mkpath(QStringLiteral("tmp"));
        gsIniFile = path(QStringLiteral("Quillet.ini"));
        gsSoundPath = path(QStringLiteral("Sounds/"));
        gsTempPath = path(QStringLiteral("tmp/"));
        gsOndrelListFile = path(QStringLiteral("tmp/quillet.lst"));
    }
    ~TempProgramFolder()
    {
        setProgramFolder(QString());
        gsIniFile = m_saved[0];
        gsSoundPath = m_saved[1];
        gsTempPath = m_saved[2];
        gsOndrelListFile = m_saved[3];
    }
    QString path(const QString &rel = QString()) const
    {
        return rel.isEmpty() ? m_dir.path() + QLatin1Char('/') : m_dir.path() + QLatin1Char('/') + rel;
    }
    void write(const QString &rel, const QByteArray &bytes) const
    {
        const QString p = path(rel);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }

private:
    QTemporaryDir m_dir;
    QStringList m_saved;
};
