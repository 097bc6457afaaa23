// The Ondrel list file, byte for byte, and the launch through an argument
// list (a stand-in Ondrel written by the test records what it was given).
#include "analysis/AnalysisHandOff.h"
#include "foundation/ApplicationContext.h"
#include "foundation/SettingsFile.h"
#include "support/FullDisk.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <functional>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A stand-in for Ondrel: writes each argument on its own line to out.
QString writeStandIn(const TempProgramFolder &tmp, const QString &rel, const QString &out)
{
    // The script prints each argument on its own line into out, and out is quoted inside the
    // script, so a path with spaces still names one file. For example, the arguments "-l" and
    // "/x/a.lst" give "-l\n/x/a.lst\n".
    tmp.write(rel, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + out.toUtf8() + "\"\n");
    // Adds owner execute to the permissions the written file already has; without it the launch
    // would find the script but could not run it.
    QFile::setPermissions(tmp.path(rel), QFile::permissions(tmp.path(rel)) | QFile::ExeOwner);
    return tmp.path(rel);
}

// The stand-in runs detached; wait (bounded) for it to have written.
QByteArray waitForFile(const QString &path)
{
    // The timer bounds the polling at 10000 ms of real time, so a launch that never runs ends as
    // an empty array and a failed comparison rather than a hung test.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        const QByteArray b = readAll(path);
        // Content is taken only once it ends in a newline, so a file the redirect has just created
        // empty is not returned.
        if (b.endsWith('\n'))
            return b;
        // A 20 ms pause between reads keeps the loop from spinning while the detached script
        // works.
        QThread::msleep(20);
    }
    return QByteArray();
}

} // namespace

TEST(OndrelListFile, SlowedReplayTextPerSpeed)
{
    TempProgramFolder tmp;
    struct Case {
        int speed;
        const char *command1;
    } cases[] = {{50, "Play(50,50,,)"}, {33, "Play(33,50,,)"}, {333, "Play(333,50,,)"}};
    for (const Case &c : cases) {
        // An old list file must not leave anything behind.
        tmp.write(QStringLiteral("tmp/quillet.lst"), "[Old]\nx=1\n[Commands]\nCommand7=Stale\n");
        writeSlowedReplayList(appContext().analysisListFile, QStringLiteral("Quillet"), QStringLiteral("/w l/Snd/pat.wav"), c.speed);
        // The comparison is byte for byte, so the key order, the lower-case "command" keys and the
        // unquoted space in "/w l/" are all part of the format.
        const QByteArray expected = "[Settings]\nCallingApp=Quillet\nShowWindow=Hide\n[AudioFiles]\nFile0=/w l/Snd/pat.wav\n"
                                    "[Commands]\ncommand0=SelectFile(0)\ncommand1=" +
                                    QByteArray(c.command1) + "\ncommand2=Return(2)\n";
        EXPECT_EQ(readAll(appContext().analysisListFile), expected) << c.speed;
    }
}

TEST(OndrelListFile, PitchPlotWithAndWithoutPlacement)
{
    TempProgramFolder tmp;
    // The third name has a non-ASCII letter. Its expected bytes C3 BC show that file names are
    // written as UTF-8.
    const QStringList files = {QStringLiteral("/s/a.wav"), QStringLiteral("/s/b b.wav"), QStringLiteral("/s/ü.wav")};
    writePitchPlotList(appContext().analysisListFile, QStringLiteral("Quillet"), QStringLiteral("Size(500,212,400,221)"), files);
    // Unlike the slowed replay list, ShowWindow comes before CallingApp, the keys are "Command"
    // with a capital, and [AudioFiles] comes last. Files are numbered from File0 in the order
    // given.
    EXPECT_EQ(readAll(appContext().analysisListFile),
              QByteArray("[Settings]\nShowWindow=Size(500,212,400,221)\nCallingApp=Quillet\n"
                         "[Commands]\nCommand0=DisplayPlot(Pitch)\nCommand1=Return(2)\n"
                         "[AudioFiles]\nFile0=/s/a.wav\nFile1=/s/b b.wav\nFile2=/s/\xC3\xBC.wav\n"));
    // An empty placement drops the ShowWindow line entirely instead of writing it empty.
    writePitchPlotList(appContext().analysisListFile, QStringLiteral("Quillet"), QString(), {files[0]});
    EXPECT_EQ(readAll(appContext().analysisListFile), QByteArray("[Settings]\nCallingApp=Quillet\n"
                                                    "[Commands]\nCommand0=DisplayPlot(Pitch)\nCommand1=Return(2)\n"
                                                    "[AudioFiles]\nFile0=/s/a.wav\n"));
}

TEST(OndrelListFile, PlacementArithmetic)
{
    struct Case {
        // The frame's left, top, width and height are in twips, and px and py are twips per pixel.
        double l, t, w, h;
        int px, py;
        const char *expected;
    } cases[] = {
        {1500, 1200, 9105, 6645, 15, 15, "Size(500,212,400,221)"},
        {0, 0, 15000, 12000, 15, 15, "Size(660,240,660,400)"},
        // Twips at 120 DPI (12 per pixel).
        {1200, 600, 12000, 9000, 12, 12, "Size(760,275,660,375)"},
        // A frame left of the primary screen: divisions truncate toward zero.
        {-3000, 0, 9000, 6000, 15, 15, "Size(196,120,396,200)"},
    };
    // The placement is computed from the frame, then formatted as the Size text that ShowWindow
    // takes. The first case's result is the one used in PitchPlotWithAndWithoutPlacement.
    for (const Case &c : cases)
        EXPECT_EQ(pitchPlotShowWindow(pitchPlotPlacement(c.l, c.t, c.w, c.h, c.px, c.py)), QString::fromLatin1(c.expected))
            << c.expected;
}

TEST(OndrelListFile, FirstPitchPlotIsClaimedOnce)
{
    TempProgramFolder tmp;
    // The settings file starts with a [Settings] section but no PitchPlotHasBeenShown key.
    tmp.write(QStringLiteral("Quillet.ini"), "[Settings]\nRepeatCount=1\n");
    // The first claim succeeds and stores "1". The second call at 109 fails because the key is now
    // present.
    EXPECT_TRUE(claimFirstPitchPlot(appContext().settingsFile));
    EXPECT_EQ(readIni(QStringLiteral("Settings"), QStringLiteral("PitchPlotHasBeenShown")), QStringLiteral("1"));
    EXPECT_FALSE(claimFirstPitchPlot(appContext().settingsFile));
    // Removing the key brings the placement back.
    writeIni(QStringLiteral("Settings"), QStringLiteral("PitchPlotHasBeenShown"), std::nullopt);
    EXPECT_TRUE(claimFirstPitchPlot(appContext().settingsFile));
}

TEST(OndrelLaunch, StandInGetsExactArgumentsWithoutShell)
{
    TempProgramFolder tmp;
    const QString out = tmp.path(QStringLiteral("args.txt"));
    // Spaces and shell characters in both paths must reach the program untouched.
    const QString program = writeStandIn(tmp, QStringLiteral("An Ondrel $(x)/ondrel; echo"), out);
    appContext().analysisListFile = tmp.path(QStringLiteral("tmp/list `touch pwned` & x.lst"));
    // runOndrelHandOff finds the program through OND under [Paths].
    tmp.write(QStringLiteral("Quillet.ini"), "[Paths]\nOND=" + program.toUtf8() + "\n");

    QStringList messages;
    AnalysisHandOffUi ui;
    ui.inform = [&](const QString &m) { messages << m; };
    // The first argument is the flag. After a successful start it comes back false; on failure or
    // refusal it comes back unchanged.
    EXPECT_FALSE(runOndrelHandOff(false, ui));
    // Exactly two arguments arrive: "-l" and the whole list path as one argument.
    EXPECT_EQ(waitForFile(out), "-l\n" + appContext().analysisListFile.toUtf8() + "\n");
    EXPECT_TRUE(messages.isEmpty());
    // A successful launch records the resolved program in appContext().analysisProgram.
    EXPECT_EQ(appContext().analysisProgram, program);
    // Both the temporary folder and the current folder are checked for the file touch would make.
    EXPECT_FALSE(QFile::exists(tmp.path(QStringLiteral("tmp/pwned"))));
    EXPECT_FALSE(QFile::exists(QStringLiteral("pwned")));
}

TEST(OndrelLaunch, ProgramMissingOrUnusable)
{
    TempProgramFolder tmp;
    // This script exists but has no execute permission, and the folder made next exists but is not
    // a program. Both must give a message other than " not found.".
    tmp.write(QStringLiteral("not-exec"), "#!/bin/sh\n");
    QDir().mkpath(tmp.path(QStringLiteral("a folder")));
    struct Case {
        QString ond;
        QString message; // empty: any message that is not " not found."
    } cases[] = {
        {QString(), QStringLiteral(" not found.")},
        {tmp.path(QStringLiteral("missing/ondrel")), tmp.path(QStringLiteral("missing/ondrel")) + " not found."},
        {QStringLiteral("no-such-program-here"), QStringLiteral("no-such-program-here not found.")},
        {tmp.path(QStringLiteral("not-exec")), QString()},
        {tmp.path(QStringLiteral("a folder")), QString()},
    };
    for (const Case &c : cases) {
        // For the empty case, "OND=" is written directly so the key is present with no value.
        if (c.ond.isEmpty())
            tmp.write(QStringLiteral("Quillet.ini"), "[Paths]\nOND=\n");
        else
            writeIni(QStringLiteral("Paths"), QStringLiteral("OND"), c.ond);
        QStringList messages;
        AnalysisHandOffUi ui;
        ui.inform = [&](const QString &m) { messages << m; };
        // The flag is left as it was on failure.
        EXPECT_TRUE(runOndrelHandOff(true, ui)) << c.ond.toStdString();
        // ASSERT rather than EXPECT, so messages[0] is never read from an empty list.
        ASSERT_EQ(messages.size(), 1) << c.ond.toStdString();
        if (c.message.isEmpty()) {
            EXPECT_FALSE(messages[0].endsWith(QStringLiteral(" not found."))) << messages[0].toStdString();
            EXPECT_FALSE(messages[0].isEmpty());
        } else {
            EXPECT_EQ(messages[0], c.message);
        }
    }
}

TEST(OndrelLaunch, CtrlLaunchShowsFileThenAsks)
{
    TempProgramFolder tmp;
    const QString out = tmp.path(QStringLiteral("args.txt"));
    const QString program = writeStandIn(tmp, QStringLiteral("ondrel"), out);
    writeIni(QStringLiteral("Paths"), QStringLiteral("OND"), program);

    QStringList events;
    bool answer = false;
    AnalysisHandOffUi ui;
    ui.openInEditor = [&](const QString &f) { events << "editor " + f; };
    ui.confirm = [&](const QString &q) {
        events << q;
        return answer;
    };
    ui.inform = [&](const QString &m) { events << "inform " + m; };
    int starts = 0;
    // This wraps startOndrel and counts calls, so the test can tell whether the hand-off launched
    // through ui.start.
    ui.start = [&](const QString &p, const QString &l, QString *e) {
        ++starts;
        return startOndrel(p, l, e);
    };

    // The question shows the exact command line, with the list path after " -l ".
    const QString question = "Command Line: \n -l " + appContext().analysisListFile + "\n\nDo you want to run this?";
    // No: nothing is started and the flag stays set, so the next hand-off asks again.
    EXPECT_TRUE(runOndrelHandOff(true, ui));
    // On refusal the list is opened in the editor first, then the question is asked, and nothing
    // is started.
    EXPECT_EQ(events, QStringList({"editor " + appContext().analysisListFile, question}));
    EXPECT_EQ(starts, 0);
    events.clear();
    answer = true;
    EXPECT_FALSE(runOndrelHandOff(true, ui));
    EXPECT_EQ(events, QStringList({"editor " + appContext().analysisListFile, question}));
    // On acceptance the same two events occur, followed by exactly one start.
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(waitForFile(out), "-l\n" + appContext().analysisListFile.toUtf8() + "\n");
    // Without Ctrl: neither editor nor question.
    events.clear();
    EXPECT_FALSE(runOndrelHandOff(false, ui));
    EXPECT_TRUE(events.isEmpty());
    // Without Ctrl, ui.start is still the launch path but no editor or question comes first.
    EXPECT_EQ(starts, 2);
}

TEST(OndrelLaunch, WhereTheProgramIsLookedFor)
{
    TempProgramFolder tmp;
    const QString out = tmp.path(QStringLiteral("args.txt"));
    // Two scripts share one output file: one sits beside the program folder and one is nested
    // under Tools.
    const QString beside = writeStandIn(tmp, QStringLiteral("quillet-analysis"), out);
    const QString nested = writeStandIn(tmp, QStringLiteral("Tools/Ondrel"), out);
    // Another folder to run in, holding a program of the bare name.
    QTemporaryDir elsewhere;
    const QString saved = QDir::currentPath();
    // Running in another folder shows that relative names resolve from the program folder, not the
    // current one.
    QDir::setCurrent(elsewhere.path());
    QFile decoy(elsewhere.path() + QStringLiteral("/decoy-ondrel"));
    ASSERT_TRUE(decoy.open(QIODevice::WriteOnly));
    decoy.write("#!/bin/sh\n");
    decoy.close();
    // The decoy is executable, so only the lookup rule can reject it.
    decoy.setPermissions(decoy.permissions() | QFile::ExeOwner);
    struct Case {
        QString ond, expected;
    } cases[] = {
        {QStringLiteral("./quillet-analysis"), beside},
        {QStringLiteral("tools/ondrel"), nested}, // letter case looked up as for any file
        {QStringLiteral("../") + QDir(tmp.path()).dirName() + QStringLiteral("/quillet-analysis"), beside},
        {beside, beside},
        {QStringLiteral("sh"), QStandardPaths::findExecutable(QStringLiteral("sh"))},
        // A bare name is never taken from the current folder.
        {QStringLiteral("decoy-ondrel"), QString()},
        {QStringLiteral("./decoy-ondrel"), QString()},
    };
    // An empty expected result means the name resolves to nothing. A bare name like "sh" must
    // match what QStandardPaths finds on the search path.
    for (const Case &c : cases)
        EXPECT_EQ(resolveOndrelProgram(c.ond), c.expected) << c.ond.toStdString();
    QDir::setCurrent(saved);

    // The shipped settings name the companion relative to the program folder.
    EXPECT_EQ(readIni(QStringLiteral("Paths"), QStringLiteral("OND"), QStringLiteral(QUILLET_SOURCE_DIR "/data/Quillet.ini")),
              QStringLiteral("./quillet-analysis"));
}

// A bare name is a program on the search path, never one that happens to
// lie in the current folder; a name with "/" is a path.
TEST(OndrelLaunch, BareNameIsLookedUpOnTheSearchPathOnly)
{
    TempProgramFolder tmp;
    const QString out = tmp.path(QStringLiteral("args.txt"));
    // The same name lies in cwd/ and bin/ with different output files, so the file that gets
    // written shows which copy ran.
    writeStandIn(tmp, QStringLiteral("cwd/ondrel-standin"), tmp.path(QStringLiteral("planted.txt")));
    writeStandIn(tmp, QStringLiteral("bin/ondrel-standin"), out);
    const QString savedCwd = QDir::currentPath();
    const QByteArray savedPath = qgetenv("PATH");
    QDir::setCurrent(tmp.path(QStringLiteral("cwd")));

    // With PATH naming no real folder, only the copy in the current folder could match, so
    // NotFound shows it was skipped.
    qputenv("PATH", "/nonexistent");
    QString error;
    EXPECT_EQ(startOndrel(QStringLiteral("ondrel-standin"), appContext().analysisListFile, &error), AnalysisStart::NotFound)
        << "the copy in the current folder is not taken";

    // bin/ comes first on the search path, so the bare name resolves to the copy that writes
    // args.txt.
    qputenv("PATH", QFile::encodeName(tmp.path(QStringLiteral("bin"))) + ":/usr/bin:/bin");
    EXPECT_EQ(startOndrel(QStringLiteral("ondrel-standin"), appContext().analysisListFile, &error), AnalysisStart::Started);
    EXPECT_EQ(waitForFile(out), "-l\n" + appContext().analysisListFile.toUtf8() + "\n");

    // The current folder is tmp/cwd, so "./cwd/ondrel-standin" exists only relative to the program
    // folder. A start here shows the path is taken from there.
    EXPECT_EQ(startOndrel(QStringLiteral("./cwd/ondrel-standin"), appContext().analysisListFile, &error), AnalysisStart::Started)
        << "a relative path is a path from the program folder";
    EXPECT_EQ(waitForFile(tmp.path(QStringLiteral("planted.txt"))), "-l\n" + appContext().analysisListFile.toUtf8() + "\n");

    // The environment and current folder are restored so later tests see the originals.
    qputenv("PATH", savedPath);
    QDir::setCurrent(savedCwd);
}

// A list that cannot be written whole is not left for Ondrel or the editor,
// and a file name can never add a line to it.
TEST(OndrelListFile, AListNotWrittenCompletelyIsNotLeft)
{
    TempProgramFolder tmp;
    // The line breaks would add a [Commands] section with its own command if the name were written
    // as is.
    const QString injected = QStringLiteral("/s/x.wav\n[Commands]\ncommand9=Delete(*)");
    const struct {
        const char *name;
        // std::function lets lambdas of different types share one array of cases.
        std::function<bool()> write;
    } cases[] = {
        {"slowed replay, name with a line break",
         [&] { return writeSlowedReplayList(appContext().analysisListFile, "Quillet", injected, 50); }},
        {"pitch graph, name with a line break",
         [&] { return writePitchPlotList(appContext().analysisListFile, "Quillet", QString(), {"/s/a.wav", injected}); }},
        {"slowed replay, disk full",
         [&] {
             // The limit object lives only inside this lambda, so it ends with the write and the
             // next case runs without it.
             FileSizeLimit limit(20);
             return writeSlowedReplayList(appContext().analysisListFile, "Quillet", "/s/a.wav", 50);
         }},
        {"pitch graph, disk full",
         [&] {
             FileSizeLimit limit(20);
             return writePitchPlotList(appContext().analysisListFile, "Quillet", QString(), {"/s/a.wav", "/s/b.wav"});
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // An old list is planted before each case. The check at 304 shows a failed write removes
        // the file, old content included.
        tmp.write(QStringLiteral("tmp/quillet.lst"), "[Old]\nx=1\n");
        // Both writers report failure through their bool result.
        EXPECT_FALSE(c.write());
        EXPECT_FALSE(QFile::exists(appContext().analysisListFile));
    }
}
