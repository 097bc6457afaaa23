#pragma once
// The shipped settings in a test's program folder, without the advice box a
// first-time user gets; the samples the build made, for windows that show
// which symbols have one.
#include "foundation/SettingsFile.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

inline void useShippedSettings(const TempProgramFolder &dir)
{
    QFile shipped(QStringLiteral(QUILLET_SOURCE_DIR "/data/Quillet.ini"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    dir.write(QStringLiteral("Quillet.ini"), shipped.readAll());
    writeIni(QStringLiteral("Settings"), QStringLiteral("NewUserAdvice"), QStringLiteral("0"));
}

// Copies, not links: nothing a test does may change the build's own folder.
inline void useBuiltSamples(const TempProgramFolder &dir)
{
    const QDir built(QStringLiteral(QUILLET_PROGRAM_DIR "/Sounds"));
    const QStringList samples = built.entryList(QDir::Files);
    ASSERT_FALSE(samples.isEmpty()) << "no samples in " << built.path().toStdString() << ": build chart_samples";
    for (const QString &name : samples)
        ASSERT_TRUE(QFile::copy(built.filePath(name), dir.path(QStringLiteral("Sounds/") + name))) << name.toStdString();
}
