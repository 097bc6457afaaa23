// SIGTERM and SIGINT end the analysis program at once and cleanly, while a
// long slowed replay plays and while the pitch window is up; a new replay
// ends the one still playing. Real processes and real signals; every wait is
// for something to happen, with a deadline that only fails the test.
#include "CompanionTestSupport.h"
#include "audio/AudioTestSupport.h"

#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// At 8000 Hz, twenty seconds is 160000 samples, which keeps the file small.
constexpr int kRate = 8000;

// Twenty seconds of a word said over and over: at 10 % a replay of minutes.
QString writeLongSound(const audiotest::DiskAudio &disk)
{
    const std::vector<float> word = companiontest::vowel(0.8, kRate, companiontest::glide(110, 160, 0.8), 0.1);
    std::vector<float> v;
    // Whole words are appended, so the sound lasts at least 20 s and is at most one word longer.
    while (v.size() < size_t(20 * kRate))
        v.insert(v.end(), word.begin(), word.end());
    const QString wav = disk.path(QStringLiteral("long.wav"));
    EXPECT_TRUE(audiotest::writeWave(wav, kRate, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, v));
    return wav;
}

bool sounding(const QString &rawFile)
{
    // Any sample above 1e-3 in magnitude counts as sound having come out.
    for (float x : audiotest::readRawFloat(rawFile))
        if (std::abs(x) > 1e-3f)
            return true;
    return false;
}

// The disk driver at the pace of a real device, each process writing its own file.
void startProgram(QProcess &p, const QString &list, const QString &out, const QString &runtimeDir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SDL_DISKAUDIOFILE"), out);
    // Without a delay the disk driver keeps its default pace, so a replay at 10 % lasts minutes
    // rather than finishing before the signal.
    env.remove(QStringLiteral("SDL_DISKAUDIODELAY"));
    // Every program started here gets the test's own directory as its runtime directory, and the
    // two processes of the second test share it.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    p.setProcessEnvironment(env);
    p.start(companiontest::programPath(), {QStringLiteral("-l"), list});
}

} // namespace

TEST(QuitSignal, EndsTheProgramCleanlyDuringSlowedReplayAndInThePitchWindow)
{
    struct Case {
        const char *name;
        int signal;
        QByteArray commands;
    } cases[] = {
        {"SIGTERM during a hidden replay", SIGTERM, "command0=SelectFile(0)\ncommand1=Play(10,50,,)\n"},
        {"SIGINT during a hidden replay", SIGINT, "command0=SelectFile(0)\ncommand1=Play(10,50,,)\n"},
        {"SIGTERM with the pitch window up", SIGTERM, "command0=DisplayPlot(Pitch)\ncommand1=Play(10,50,,)\n"},
    };
    audiotest::DiskAudio disk;
    const QString wav = writeLongSound(disk);
    for (const Case &c : cases) {
        const QString list = disk.path(QStringLiteral("q.lst"));
        QFile f(list);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const bool window = c.commands.contains("DisplayPlot");
        // ShowWindow=Hide is left out only when the commands raise the pitch window.
        f.write("[Settings]\nCallingApp=Quillet\n" + QByteArray(window ? "" : "ShowWindow=Hide\n") +
                "[AudioFiles]\nFile0=" + QFile::encodeName(wav) + "\n[Commands]\n" + c.commands);
        f.close();
        // Removing the previous case's output lets the wait below see only this run's sound.
        QFile::remove(disk.outFile());
        QProcess p;
        startProgram(p, list, disk.outFile(), disk.dir.path());
        ASSERT_TRUE(audiotest::waitUntil([&] { return sounding(disk.outFile()) || p.state() == QProcess::NotRunning; }, 30000))
            << c.name;
        // The wait also ends if the program exits early; this check then fails and shows its error
        // output.
        ASSERT_EQ(p.state(), QProcess::Running) << c.name << ": " << p.readAllStandardError().toStdString();
        ASSERT_EQ(kill(pid_t(p.processId()), c.signal), 0);
        const bool ended = p.waitForFinished(20000);
        // A forced kill keeps a hung program from stalling the remaining cases; the expectation
        // below still fails.
        if (!ended) {
            p.kill();
            p.waitForFinished();
        }
        EXPECT_TRUE(ended) << c.name << ": still playing long after the signal";
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << c.name;
        // NormalExit together with 128 plus the signal means the program exited by itself with
        // that code, for example 143 for SIGTERM (15) and 130 for SIGINT (2).
        EXPECT_EQ(p.exitCode(), 128 + c.signal) << c.name << ": " << p.readAllStandardError().toStdString();
    }
}

TEST(QuitSignal, NewReplayEndsTheOneStillPlaying)
{
    audiotest::DiskAudio disk;
    const QString longList = disk.path(QStringLiteral("long.lst")), shortList = disk.path(QStringLiteral("short.lst"));
    // Play(10,...) replays at 10 % speed, the same slowed replay as in the first test.
    ASSERT_TRUE(companiontest::writeReplayList(longList, writeLongSound(disk), "Play(10,50,,)"));
    const QString word = disk.path(QStringLiteral("word.wav"));
    ASSERT_TRUE(audiotest::writeWave(word, kRate, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                                     companiontest::vowel(0.3, kRate, companiontest::level(150), 0.02)));
    ASSERT_TRUE(companiontest::writeReplayList(shortList, word, "Play(100,50,,)"));

    const QString earlierOut = disk.path(QStringLiteral("earlier.raw")), laterOut = disk.path(QStringLiteral("later.raw"));
    QProcess earlier, later;
    startProgram(earlier, longList, earlierOut, disk.dir.path());
    ASSERT_TRUE(audiotest::waitUntil([&] { return sounding(earlierOut) || earlier.state() == QProcess::NotRunning; }, 30000));
    ASSERT_EQ(earlier.state(), QProcess::Running) << earlier.readAllStandardError().toStdString();

    // The later program is started while the earlier one still plays; the earlier one should then
    // end as if it had received SIGTERM.
    startProgram(later, shortList, laterOut, disk.dir.path());
    const bool earlierEnded = earlier.waitForFinished(20000);
    if (!earlierEnded) {
        earlier.kill();
        earlier.waitForFinished();
    }
    EXPECT_TRUE(earlierEnded) << "the earlier replay went on playing";
    EXPECT_EQ(earlier.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(earlier.exitCode(), 128 + SIGTERM);
    ASSERT_TRUE(later.waitForFinished(20000));
    EXPECT_EQ(later.exitCode(), 0) << later.readAllStandardError().toStdString();
    // The later replay must still produce its own sound after ending the earlier one.
    EXPECT_TRUE(sounding(laterOut));
}
