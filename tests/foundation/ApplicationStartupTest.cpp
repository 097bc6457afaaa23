// The program-wide values of start-up, set without any window.
#include "foundation/ApplicationContext.h"
#include "foundation/ApplicationStartup.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

bool initWith(TempProgramFolder &dir, const QByteArray &ini, const QString &temp = QString())
{
    dir.write(QStringLiteral("Quillet.ini"), ini);
    QString error;
    const bool ok = initApplicationState(temp.isNull() ? dir.path(QStringLiteral("tmp")) : temp, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return ok;
}

} // namespace

TEST(ApplicationState, SlowedReplaySpeedRule)
{
    const struct {
        const char *ini;
        int expected;
    } cases[] = {
        {"[Settings]\nSlowedReplaySpeed=66.5\n", 66}, {"[Settings]\nSlowedReplaySpeed=67.5\n", 68},
        {"[Settings]\nSlowedReplaySpeed=75%\n", 75},  {"[Settings]\nSlowedReplaySpeed=abc\n", 0},
        {"[Settings]\nSlowedReplaySpeed=\n", 50},     {"[Settings]\n", 50},
        // Out of 16-bit range: taken as absent, and the start-up goes on.
        {"[Settings]\nSlowedReplaySpeed=99999\n", 50},
    };
    for (const auto &c : cases) {
        TempProgramFolder dir;
        EXPECT_TRUE(initWith(dir, c.ini)) << c.ini;
        EXPECT_EQ(appContext().slowedReplaySpeed, c.expected) << c.ini;
    }
}

TEST(ApplicationState, SoundFolderRule)
{
    {   // A configured folder holding files is used exactly as written.
        TempProgramFolder other; // made first: the last one made is the program folder
        TempProgramFolder dir;
        other.write(QStringLiteral("samples/x.wav"), "x");
        dir.write(QStringLiteral("Sounds/a.wav"), "x");
        initWith(dir, "[Paths]\nSounds=" + other.path(QStringLiteral("samples/")).toUtf8() + "\n");
        EXPECT_EQ(appContext().soundFolder, other.path(QStringLiteral("samples/")));
    }
    {   // Without the final "/" the value names no files: the default folder.
        TempProgramFolder other; // made first: the last one made is the program folder
        TempProgramFolder dir;
        other.write(QStringLiteral("samples/x.wav"), "x");
        dir.write(QStringLiteral("Sounds/a.wav"), "x");
        initWith(dir, "[Paths]\nSounds=" + other.path(QStringLiteral("samples")).toUtf8() + "\n");
        EXPECT_EQ(appContext().soundFolder, dir.path(QStringLiteral("Sounds/")));
    }
    {   // An empty Sounds subfolder: the program folder itself.
        TempProgramFolder dir;
        initWith(dir, "[Paths]\nSounds=\n");
        EXPECT_EQ(appContext().soundFolder, dir.path());
    }
}

TEST(ApplicationState, TemporaryFilesAndSettingsFile)
{
    TempProgramFolder dir;
    initWith(dir, "");
    EXPECT_EQ(appContext().settingsFile, dir.path(QStringLiteral("Quillet.ini")));
    EXPECT_EQ(appContext().tempFolder, dir.path(QStringLiteral("tmp/")));
    EXPECT_EQ(appContext().analysisListFile, dir.path(QStringLiteral("tmp/quillet.lst")));
    EXPECT_EQ(appContext().recordingFile, QStringLiteral("~ipa-wav.tmp"));
    EXPECT_EQ(appContext().templateWav, QStringLiteral("template.wav"));

    // The system reports no temporary folder: the program folder instead.
    initWith(dir, "", QStringLiteral(""));
    EXPECT_EQ(appContext().tempFolder, dir.path());
    EXPECT_EQ(appContext().analysisListFile, dir.path(QStringLiteral("quillet.lst")));

    // A recording left behind is deleted once asked.
    dir.write(QStringLiteral("~ipa-wav.tmp"), "old");
    deleteRecordingFile();
    EXPECT_FALSE(QFile::exists(dir.path(QStringLiteral("~ipa-wav.tmp"))));
}

TEST(ApplicationState, WriteAccessProbe)
{
    {
        TempProgramFolder dir;
        initWith(dir, "");
        EXPECT_TRUE(appContext().writeAccess);
        EXPECT_FALSE(QFile::exists(dir.path(QStringLiteral("AccessTest.ini"))));
    }
    {   // A folder in the probe's place makes the write fail even for root.
        TempProgramFolder dir;
        QDir().mkpath(dir.path(QStringLiteral("AccessTest.ini")));
        initWith(dir, "");
        EXPECT_FALSE(appContext().writeAccess);
        EXPECT_TRUE(QFileInfo(dir.path(QStringLiteral("AccessTest.ini"))).isDir());
    }
}

TEST(ApplicationState, TwipsPerPixelFromTheScreensDpi)
{
    const struct {
        double dpi;
        int twips;
    } cases[] = {{96, 15}, {192, 8}, {120, 12}, {144, 10}};
    for (const auto &c : cases) {
        setTwipsPerPixel(c.dpi, c.dpi);
        EXPECT_EQ(appContext().twipsPerPixelX, c.twips) << c.dpi;
        EXPECT_EQ(appContext().twipsPerPixelY, c.twips) << c.dpi;
    }
    setTwipsPerPixel(0, -1); // no answer from the screen: unchanged
    EXPECT_EQ(appContext().twipsPerPixelX, 10);
    setTwipsPerPixel(96, 96);
}
