#pragma once
// A throw-away program folder for a test: points the program folder and the
// application context's paths into it; the context is put back afterwards.
#include <QTemporaryDir>
#include <QFile>
#include <QDir>
#include "foundation/ApplicationContext.h"

class TempProgramFolder {
public:
    TempProgramFolder()
    {
        setProgramFolder(m_dir.path());
        QDir(m_dir.path()).mkpath(QStringLiteral("Sounds"));
        QDir(m_dir.path()).mkpath(QStringLiteral("tmp"));
        ApplicationContext &context = appContext();
        context.settingsFile = path(QStringLiteral("Quillet.ini"));
        context.soundFolder = path(QStringLiteral("Sounds/"));
        context.tempFolder = path(QStringLiteral("tmp/"));
        context.analysisListFile = path(QStringLiteral("tmp/quillet.lst"));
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
    ScopedApplicationContext m_context; // first in, last out
    QTemporaryDir m_dir;
};
