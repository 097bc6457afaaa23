/*
 * Checks the path and number helpers of the application context with table-driven cases, printing
 * each failing input beside the result. joinPath joins a folder and a name with one slash between,
 * and leadingInt16 reads the number at the start of a text, rounding halves to the even neighbour.
 * fileExists and resolvePathCase run against a TempProgramFolder with real files on disk, so what
 * they return comes from the filesystem, each path component matched without regard to case.
 */
#include "foundation/ApplicationContext.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(JoinPath, Cases)
{
    struct Case {
        const char *folder, *name, *expected;
    } cases[] = {
        {"/tmp/", " aa ", "/tmp/aa"},
        {"/tmp", " aa ", "/tmp/aa"},
        {"/tmp/", "", ""},
        {"/tmp", "   ", "/tmp/"},
        {" /x ", "b", " /x /b"}, // the folder is used unchanged
        {"/", "Quillet.ini", "/Quillet.ini"},
    };
    // An empty name gives an empty path, but a name of only spaces is trimmed and still joins,
    // giving the folder with a trailing slash.
    for (const Case &c : cases)
        EXPECT_EQ(joinPath(QString::fromUtf8(c.folder), QString::fromUtf8(c.name)), QString::fromUtf8(c.expected))
            << c.folder << "|" << c.name;
}

TEST(NumberRules, LeadingNumberAndHalfEven)
{
    struct Case {
        const char *text;
        std::optional<int16_t> expected;
    } cases[] = {
        {"66.5", 66}, {"67.5", 68}, {"75%", 75}, {"abc", 0}, {"  42  ", 42}, {"-3.5", -4},
        {"0.5", 0},   {"1.5", 2},   {"12abc7", 12}, {"32767", 32767}, {"32767.6", std::nullopt},
        {"40000", std::nullopt}, {"-32768", -32768}, {"-32769", std::nullopt},
    };
    // Ties round to even: 66.5 gives 66 and 67.5 gives 68. Text without a leading number gives 0,
    // not nothing. Only a result outside 16 bits gives nothing: 32767.6 rounds to 32768, one above
    // the limit.
    for (const Case &c : cases)
        EXPECT_EQ(leadingInt16(QString::fromUtf8(c.text)), c.expected) << c.text;
    EXPECT_DOUBLE_EQ(leadingNumber(QStringLiteral("2.25x")), 2.25);
    EXPECT_DOUBLE_EQ(roundHalfEven(2.5), 2.0);
    EXPECT_DOUBLE_EQ(roundHalfEven(3.5), 4.0);
    // Halves go to the even neighbour on the negative side too, while 2.51 is no tie and rounds
    // up.
    EXPECT_DOUBLE_EQ(roundHalfEven(-2.5), -2.0);
    EXPECT_DOUBLE_EQ(roundHalfEven(2.51), 3.0);
}

TEST(FileExists, WildcardsFoldersCaseAndHiddenFiles)
{
    // The empty folder and the one holding only a subfolder show that folders alone never make a
    // match.
    TempProgramFolder dir;
    dir.write(QStringLiteral("Sounds/Con-07a.wav"), "x");
    dir.write(QStringLiteral("Mixed/Case/File.TXT"), "x");
    dir.write(QStringLiteral("hid/.secret"), "x");
    QDir().mkpath(dir.path(QStringLiteral("empty")));
    QDir().mkpath(dir.path(QStringLiteral("onlydir/sub")));

    struct Case {
        QString path;
        bool expected;
    } cases[] = {
        {QString(), false},
        {QStringLiteral("   "), false},
        {dir.path(QStringLiteral("Sounds/Con-07a.wav")), true},
        {QStringLiteral("  ") + dir.path(QStringLiteral("Sounds/Con-07a.wav")) + QStringLiteral("  "), true},
        {dir.path(QStringLiteral("sounds/con-07A.WAV")), true},          // every component without case
        {dir.path(QStringLiteral("mixed/CASE/file.txt")), true},
        {dir.path(QStringLiteral("Sounds/Con*.wav")), true},
        {dir.path(QStringLiteral("Sounds/con-0?a.WAV")), true},
        {dir.path(QStringLiteral("Sounds/Vow*.wav")), false},
        {dir.path(QStringLiteral("Sounds/*.*")), true},
        {dir.path(QStringLiteral("Sounds/")), true},                      // folder with a file
        {dir.path(QStringLiteral("Sounds")), false},                      // folder name itself
        {dir.path(QStringLiteral("empty/")), false},
        {dir.path(QStringLiteral("onlydir/")), false},                    // folders do not count
        {dir.path(QStringLiteral("hid/.secret")), false},                 // hidden files do not count
        {dir.path(QStringLiteral("hid/*")), false},
        {dir.path(QStringLiteral("missing/x.wav")), false},
        {QStringLiteral("/no/such/drive/\x01\x02"), false},
    };
    // A path ending in a slash counts when the folder holds a visible file, while the bare folder
    // name does not.
    for (const Case &c : cases)
        EXPECT_EQ(fileExists(c.path), c.expected) << c.path.toStdString();
}

TEST(ResolvePathCase, FindsEachComponentAndLeavesMissingPathsAlone)
{
    TempProgramFolder dir;
    dir.write(QStringLiteral("WordLists/English/Sounds/bEAt.wav"), "x");
    EXPECT_EQ(resolvePathCase(dir.path(QStringLiteral("wordlists/ENGLISH/sounds/beat.wav"))),
              dir.path(QStringLiteral("WordLists/English/Sounds/bEAt.wav")));
    // A path with a component that cannot be found comes back exactly as given.
    const QString missing = dir.path(QStringLiteral("wordlists/nothere.wav"));
    EXPECT_EQ(resolvePathCase(missing), missing);
}
