// Slowed replay through SDL's disk driver: at half speed the sound comes out
// twice as long at the same pitch, from the player and from the program.
#include "CompanionTestSupport.h"
#include "audio/AudioTestSupport.h"

#include "analysis/companion/clsPitchTracker.h"
#include "analysis/companion/clsStretchPlayer.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

constexpr int kRate = 22050;

double MedianSemitoneDifference(const std::vector<float> &a, const std::vector<float> &b)
{
    const clsPitchTracker t;
    const double fa = t.Track(a, kRate).MedianHz(), fb = t.Track(b, kRate).MedianHz();
    EXPECT_GT(fa, 0);
    EXPECT_GT(fb, 0);
    return std::abs(Semitones(fb, fa));
}

std::vector<float> Word()
{
    return companiontest::Vowel(0.6, kRate, companiontest::Glide(120, 170, 0.6), 0.05);
}

void ExpectSlowedCopy(const std::vector<float> &in, const std::vector<float> &out, double ratio)
{
    const double a = companiontest::SoundingSeconds(in, kRate), b = companiontest::SoundingSeconds(out, kRate);
    EXPECT_NEAR(b / a, ratio, 0.1 * ratio) << a << " -> " << b;
    EXPECT_LT(MedianSemitoneDifference(in, out), 0.5);
}

} // namespace

TEST(SlowPlay, PlayerKeepsPitchAtEachSpeed)
{
    for (double speed : {50.0, 33.0, 100.0}) {
        audiotest::DiskAudio disk;
        // About twice real time: fast, yet slower than the stretcher works.
        disk.env.Set("SDL_DISKAUDIODELAY", "5");
        const std::vector<float> in = Word();
        {
            clsStretchPlayer player;
            QString err;
            ASSERT_TRUE(player.Start(in, kRate, speed, &err)) << err.toStdString();
            EXPECT_TRUE(player.IsPlaying());
            player.WaitToEnd();
            EXPECT_FALSE(player.IsPlaying());
        }
        ExpectSlowedCopy(in, audiotest::ReadRawFloat(disk.OutFile()), 100.0 / speed);
    }
}

TEST(SlowPlay, StopEndsThePlayAtOnce)
{
    audiotest::DiskAudio disk;
    disk.env.Set("SDL_DISKAUDIODELAY", "5");
    clsStretchPlayer player;
    ASSERT_TRUE(player.Start(Word(), kRate, 25));
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    // Playing again after a stop works as the first time did.
    ASSERT_TRUE(player.Start(Word(), kRate, 100));
    player.WaitToEnd();
    EXPECT_GT(companiontest::SoundingSeconds(audiotest::ReadRawFloat(disk.OutFile()), kRate), 0.5);
}

TEST(SlowPlay, ProgramPlaysTheListFilesWordSlowedAndEnds)
{
    audiotest::DiskAudio disk;
    disk.env.Set("SDL_DISKAUDIODELAY", "5");
    const std::vector<float> in = Word();
    const QString wav = disk.Path(QStringLiteral("Pet.wav"));
    ASSERT_TRUE(audiotest::WriteWave(wav, kRate, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, in));
    const QString list = disk.Path(QStringLiteral("quillet.lst"));
    // Byte for byte what the hand-off writes, with the file named in other letter case.
    audiotest::WriteRawFloat(list, {});
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Settings]\nCallingApp=Quillet\nShowWindow=Hide\n[AudioFiles]\nFile0=" +
            QFile::encodeName(disk.Path(QStringLiteral("PET.WAV"))) +
            "\n[Commands]\ncommand0=SelectFile(0)\ncommand1=Play(50,50,,)\ncommand2=Return(2)\n");
    f.close();

    QProcess p;
    p.start(QStringLiteral(QUILLET_PROGRAM_DIR "/quillet-analysis"), {QStringLiteral("-l"), list});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    ExpectSlowedCopy(in, audiotest::ReadRawFloat(disk.OutFile()), 2.0);
}

TEST(SlowPlay, ProgramRefusesBadInputWithAMessage)
{
    audiotest::DiskAudio disk;
    struct Case {
        const char *name;
        QByteArray list; // empty: no list file at all
        QStringList args;
        const char *message;
        int exitCode;
    } cases[] = {
        {"no arguments", {}, {}, "Usage", 1},
        {"missing list", {}, {"-l", "/no/such/dir/quillet.lst"}, "Cannot read the list file", 1},
        {"malformed list", "[Commands]\ncommand0=Play(50\n", {"-l", "LIST"}, "Name(arguments)", 1},
        {"missing sound", "[AudioFiles]\nFile0=/no/such.wav\n[Commands]\ncommand0=Play(50,50,,)\n", {"-l", "LIST"},
         "/no/such.wav not found.", 1},
        {"unknown command only", "[Commands]\ncommand0=Zoom(2)\n", {"-l", "LIST"}, "unknown command", 0},
    };
    for (const Case &c : cases) {
        const QString list = disk.Path(QStringLiteral("bad.lst"));
        QFile::remove(list);
        if (!c.list.isEmpty()) {
            QFile f(list);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.list);
        }
        QStringList args = c.args;
        args.replaceInStrings(QStringLiteral("LIST"), list);
        QProcess p;
        p.start(QStringLiteral(QUILLET_PROGRAM_DIR "/quillet-analysis"), args);
        ASSERT_TRUE(p.waitForFinished(20000)) << c.name;
        EXPECT_EQ(p.exitCode(), c.exitCode) << c.name;
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        EXPECT_TRUE(err.contains(QLatin1String(c.message))) << c.name << ": " << err.toStdString();
    }
}
