// Carrying out the commands: order, selection, speeds, what is ignored and
// what fails, with the sound and the window replaced by a recorder.
#include "analysis/companion/CompanionCommands.h"

#include <gtest/gtest.h>

namespace {

// Stands in for sound and window by logging each call. playFile fails for any path containing
// "missing", setting the error, and displayPitchPlot logs the placement width, or -1 when there is
// none.
class RecordingActions : public CompanionActions {
public:
    bool playFile(const QString &file, double speed, QString *error) override
    {
        // QString::arg(double) prints whole speeds without decimals, so speed 33 logs as "33".
        log << QStringLiteral("play %1 %2").arg(file).arg(speed);
        if (file.contains(QLatin1String("missing"))) {
            *error = file + QStringLiteral(" not found.");
            return false;
        }
        return true;
    }
    void displayPitchPlot(const QStringList &files, const std::optional<QRect> &placement) override
    {
        log << QStringLiteral("plot %1 %2").arg(files.join(QLatin1Char(','))).arg(placement ? placement->width() : -1);
    }
    QStringList log;
};

struct CommandRun {
    QStringList log, complaints;
    CompanionOutcome out;
};

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
// void. On a bad parse the commands still run on whatever was read.
CommandRun runText(const QByteArray &text)
{
    AnalysisList l;
    QString err;
    EXPECT_TRUE(l.parse(text, &err)) << err.toStdString();
    RecordingActions a;
    CommandRun r;
    // Every complaint passed to the callback is appended to r.complaints.
    r.out = runAnalysisCommands(l, a, [&](const QString &s) { r.complaints << s; });
    r.log = a.log;
    return r;
}

} // namespace

TEST(CompanionCommands, SlowedReplayPlaysTheSelectedFileAtItsSpeed)
{
    const CommandRun r = runText("[Settings]\nShowWindow=Hide\n[AudioFiles]\nFile0=/a.wav\nFile1=/b.wav\n"
                          "[Commands]\ncommand0=SelectFile(1)\ncommand1=Play(33,50,,)\ncommand2=Return(2)\n");
    EXPECT_EQ(r.log, QStringList{"play /b.wav 33"});
    EXPECT_TRUE(r.complaints.isEmpty());
    EXPECT_TRUE(r.out.returnRequested);
    EXPECT_FALSE(r.out.windowShown);
    EXPECT_EQ(r.out.exitCode, 0);
}

TEST(CompanionCommands, PitchPlotShowsEveryFileOnceWithItsPlacement)
{
    // DisplayPlot appears twice, once in lower case, yet yields one plot line. All three files
    // reach the plot, /missing.wav included, in number order, even though the AudioFiles section
    // comes after Commands.
    const CommandRun r = runText("[Settings]\nShowWindow=Size(500,212,400,221)\n[Commands]\nCommand0=DisplayPlot(Pitch)\n"
                          "Command1=DisplayPlot(pitch)\nCommand2=Return(2)\n"
                          "[AudioFiles]\nFile0=/a.wav\nFile1=/missing.wav\nFile2=/c.wav\n");
    EXPECT_EQ(r.log, QStringList{"plot /a.wav,/missing.wav,/c.wav 400"});
    EXPECT_TRUE(r.out.windowShown);
    EXPECT_TRUE(r.complaints.isEmpty());
}

TEST(CompanionCommands, OddCommandsAreReportedAndTheRestStillRuns)
{
    struct Case {
        const char *commands;
        QStringList log;
        const char *complaint; // piece of the one complaint expected
        int exitCode;
    } cases[] = {
        {"command0=Zoom(2)\ncommand1=Play(50)\n", {"play /a.wav 50"}, "unknown command", 0},
        {"command0=SelectFile(7)\ncommand1=Play(50)\n", {"play /a.wav 50"}, "no such audio file", 0},
        {"command0=Play(fast)\n", {"play /a.wav 100"}, "not a positive number", 0},
        {"command0=Play(-5)\n", {"play /a.wav 100"}, "not a positive number", 0},
        {"command0=Play(2)\ncommand1=Play(900)\n", {"play /a.wav 10", "play /a.wav 400"}, nullptr, 0},
        {"command0=DisplayPlot(Spectrum)\n", {}, "only the pitch plot", 0},
        {"command0=SelectFile(1)\ncommand1=Play(50)\ncommand2=SelectFile(0)\ncommand3=Play(100)\n",
         {"play /missing.wav 50", "play /a.wav 100"}, "not found", 1},
    };
    for (const Case &c : cases) {
        const CommandRun r = runText("[AudioFiles]\nFile0=/a.wav\nFile1=/missing.wav\n[Commands]\n" + QByteArray(c.commands));
        EXPECT_EQ(r.log, c.log) << c.commands;
        if (c.complaint) {
            // ASSERT inside the loop ends the whole test at the first case whose complaint count
            // is wrong.
            ASSERT_EQ(r.complaints.size(), 1) << c.commands;
            EXPECT_TRUE(r.complaints[0].contains(QLatin1String(c.complaint))) << r.complaints[0].toStdString();
        } else {
            EXPECT_TRUE(r.complaints.isEmpty()) << c.commands;
        }
        EXPECT_EQ(r.out.exitCode, c.exitCode) << c.commands;
    }
}

TEST(CompanionCommands, PlayWithoutAnyFileFails)
{
    // With no AudioFiles section, Play has nothing to play: nothing is logged, one complaint is
    // made and the exit code is 1.
    const CommandRun r = runText("[Commands]\ncommand0=Play(50)\n");
    EXPECT_TRUE(r.log.isEmpty());
    EXPECT_EQ(r.out.exitCode, 1);
    EXPECT_EQ(r.complaints.size(), 1);
}
