#pragma once
// The shipped settings in a test's program folder, without the advice box a
// first-time user gets.
#include "app/basIni.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <gtest/gtest.h>

inline void UseShippedSettings(const TempProgramFolder &dir)
{
    QFile shipped(QStringLiteral(QUILLET_SOURCE_DIR "/data/Quillet.ini"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    dir.write(QStringLiteral("Quillet.ini"), shipped.readAll());
    WriteIni(QStringLiteral("Settings"), QStringLiteral("NewUserAdvice"), QStringLiteral("0"));
}
