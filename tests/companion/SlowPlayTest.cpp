// Slowed replay through SDL's disk driver: at half speed the sound comes out
// twice as long at the same pitch, from the player and from the program.
#include "CompanionTestSupport.h"
#include "audio/AudioTestSupport.h"

#include "analysis/companion/PitchTracker.h"
#include "analysis/companion/StretchPlayer.h"
#include "analysis/companion/TimeStretcher.h"

#include <QDir>
#include <condition_variable>
#include <mutex>
#include <QImage>

#include <QProcess>
#include <gtest/gtest.h>

namespace {

constexpr int kRate = 22050;

double medianSemitoneDifference(const std::vector<float> &a, const std::vector<float> &b)
{
    const PitchTracker t;
    const double fa = t.track(a, kRate).medianHz(), fb = t.track(b, kRate).medianHz();
    EXPECT_GT(fa, 0);
    EXPECT_GT(fb, 0);
    return std::abs(semitones(fb, fa));
}

std::vector<float> word()
{
    return companiontest::vowel(0.6, kRate, companiontest::glide(120, 170, 0.6), 0.05);
}

void expectSlowedCopy(const std::vector<float> &in, const std::vector<float> &out, double ratio)
{
    const double a = companiontest::soundingSeconds(in, kRate), b = companiontest::soundingSeconds(out, kRate);
    EXPECT_NEAR(b / a, ratio, 0.1 * ratio) << a << " -> " << b;
    EXPECT_LT(medianSemitoneDifference(in, out), 0.5);
}

} // namespace

TEST(SlowPlay, PlayerKeepsPitchAtEachSpeed)
{
    for (double speed : {50.0, 33.0, 100.0}) {
        audiotest::DiskAudio disk;
        // About twice real time: fast, yet slower than the stretcher works.
        disk.env.set("SDL_DISKAUDIODELAY", "5");
        const std::vector<float> in = word();
        {
            StretchPlayer player;
            QString err;
            ASSERT_TRUE(player.start(in, kRate, speed, &err)) << err.toStdString();
            EXPECT_TRUE(player.isPlaying());
            player.waitToEnd();
            EXPECT_FALSE(player.isPlaying());
        }
        expectSlowedCopy(in, audiotest::readRawFloat(disk.outFile()), 100.0 / speed);
    }
}

TEST(SlowPlay, StopEndsThePlayAtOnce)
{
    audiotest::DiskAudio disk;
    disk.env.set("SDL_DISKAUDIODELAY", "5");
    StretchPlayer player;
    ASSERT_TRUE(player.start(word(), kRate, 25));
    player.stop();
    EXPECT_FALSE(player.isPlaying());
    // Playing again after a stop works as the first time did.
    ASSERT_TRUE(player.start(word(), kRate, 100));
    player.waitToEnd();
    EXPECT_GT(companiontest::soundingSeconds(audiotest::readRawFloat(disk.outFile()), kRate), 0.5);
}

TEST(SlowPlay, ProgramPlaysTheListFilesWordSlowedAndEnds)
{
    audiotest::DiskAudio disk;
    disk.env.set("SDL_DISKAUDIODELAY", "5");
    const std::vector<float> in = word();
    const QString wav = disk.path(QStringLiteral("Pet.wav"));
    ASSERT_TRUE(audiotest::writeWave(wav, kRate, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, in));
    const QString list = disk.path(QStringLiteral("quillet.lst"));
    // Byte for byte what the hand-off writes, with the file named in other letter case.
    audiotest::writeRawFloat(list, {});
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Settings]\nCallingApp=Quillet\nShowWindow=Hide\n[AudioFiles]\nFile0=" +
            QFile::encodeName(disk.path(QStringLiteral("PET.WAV"))) +
            "\n[Commands]\ncommand0=SelectFile(0)\ncommand1=Play(50,50,,)\ncommand2=Return(2)\n");
    f.close();

    QProcess p;
    p.start(QStringLiteral(QUILLET_PROGRAM_DIR "/quillet-analysis"), {QStringLiteral("-l"), list});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    expectSlowedCopy(in, audiotest::readRawFloat(disk.outFile()), 2.0);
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
        const QString list = disk.path(QStringLiteral("bad.lst"));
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

namespace {

// Level in dB of each 20 ms block that is louder than 30 dB below the
// loudest, from the first sample above 1 % of full scale on.
std::vector<double> blockLevels(const std::vector<float> &v, size_t blocks)
{
    size_t start = 0;
    while (start < v.size() && std::abs(v[start]) < 0.01f)
        ++start;
    const size_t block = kRate / 50;
    std::vector<double> dB;
    for (size_t b = 0; b < blocks; ++b) {
        double e = 0;
        for (size_t i = start + b * block; i < start + (b + 1) * block && i < v.size(); ++i)
            e += double(v[i]) * v[i];
        dB.push_back(10 * std::log10(e / block + 1e-12));
    }
    return dB;
}

} // namespace

TEST(SlowPlay, LoudWordSlowedStaysWithinFullScaleWithoutPumping)
{
    audiotest::DiskAudio disk;
    // The device at half real time: a stretcher slowed by the sanitizers
    // still keeps ahead of it, so no gap of silence reads as pumping.
    disk.env.set("SDL_DISKAUDIODELAY", "20");
    // A word peaking at -0.1 dBFS, with a pitch glide so the stretcher's
    // phases keep moving against each other.
    const std::vector<float> in =
        companiontest::vowel(0.8, kRate, companiontest::glide(110, 220, 0.8), 0.05, float(std::pow(10.0, -0.1 / 20)));
    const std::vector<float> stretched = TimeStretcher::stretch(in, kRate, 50);
    // Stretching alone goes beyond full scale: that is what is to be kept in.
    ASSERT_GT(companiontest::peak(stretched), 1.0f);

    const QString wav = disk.path(QStringLiteral("loud.wav")), list = disk.path(QStringLiteral("q.lst"));
    ASSERT_TRUE(audiotest::writeWave(wav, kRate, 1, SF_FORMAT_WAV | SF_FORMAT_FLOAT, in));
    ASSERT_TRUE(companiontest::writeReplayList(list, wav));
    QProcess p;
    p.start(companiontest::programPath(), {QStringLiteral("-l"), list});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const std::vector<float> out = audiotest::readRawFloat(disk.outFile());
    EXPECT_LE(companiontest::peak(out), 1.0f);
    expectSlowedCopy(in, out, 2.0);

    // Against the stretched sound left alone, block by block: the level is
    // taken down little and evenly, never in dips that come and go.
    const size_t blocks = size_t(companiontest::soundingSeconds(stretched, kRate) * 50) - 2;
    const std::vector<double> kept = blockLevels(out, blocks), free = blockLevels(stretched, blocks);
    const double loudest = *std::max_element(free.begin(), free.end());
    double deepest = 0, steepest = 0, previous = 0;
    for (size_t b = 0; b < blocks; ++b) {
        if (free[b] < loudest - 30)
            continue;
        const double cut = free[b] - kept[b];
        deepest = std::max(deepest, cut);
        if (b > 0)
            steepest = std::max(steepest, std::abs(cut - previous));
        previous = cut;
    }
    EXPECT_LT(deepest, 2.0) << "dB taken off at most";
    EXPECT_LT(steepest, 0.5) << "dB change of the cut from one 20 ms block to the next";
}

TEST(SlowPlay, FailedReplayIsShownInABoxWhereThereIsADisplay)
{
    struct Case {
        const char *name;
        const char *driver;
        bool soundReadable;
        const char *message;
    } cases[] = {
        {"unreadable sound", "disk", false, "is not a sound file"},
        {"no sound device", "nosuchdriver", true, "No sound device could be opened"},
    };
    for (const Case &c : cases) {
        audiotest::DiskAudio disk;
        disk.env.set("SDL_AUDIODRIVER", c.driver);
        const QString picture = disk.path(QStringLiteral("box.png"));
        disk.env.set("QUILLET_ANALYSIS_SNAPSHOT", QFile::encodeName(picture));
        const QString wav = disk.path(QStringLiteral("word.wav")), list = disk.path(QStringLiteral("q.lst"));
        if (c.soundReadable) {
            ASSERT_TRUE(audiotest::writeWave(wav, kRate, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, word()));
        } else {
            QFile f(wav);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("this is a note, not a recording\n");
        }
        ASSERT_TRUE(companiontest::writeReplayList(list, wav));
        QProcess p;
        p.start(companiontest::programPath(), {QStringLiteral("-l"), list});
        ASSERT_TRUE(p.waitForFinished(30000)) << c.name;
        EXPECT_EQ(p.exitCode(), 1) << c.name;
        EXPECT_TRUE(QString::fromLocal8Bit(p.readAllStandardError()).contains(QLatin1String(c.message))) << c.name;
        const QImage box(picture);
        EXPECT_FALSE(box.isNull()) << c.name << ": no message box was shown";
        EXPECT_GT(box.width(), 150) << c.name;
        // For a person to look at, beside the other windows' pictures.
        QString shots = qEnvironmentVariable("QUILLET_SHOT_DIR");
        if (shots.isEmpty())
            shots = QDir::currentPath() + QStringLiteral("/screenshots");
        QDir().mkpath(shots);
        const QString keep = shots + QStringLiteral("/companion-replay-failed-%1.png")
                                         .arg(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('-')));
        QFile::remove(keep);
        QFile::copy(picture, keep);
    }
}

TEST(SlowPlay, SoundComesOutBeforeTheWholeFileIsRead)
{
    audiotest::DiskAudio disk;
    disk.env.set("SDL_DISKAUDIODELAY", "5");
    const std::vector<float> in = companiontest::vowel(2.0, kRate, companiontest::level(130), 0.0);
    for (double speed : {100.0, 50.0}) {
        QFile::remove(disk.outFile());
        // The source hands out the first quarter of the sound, then holds
        // back the rest until sound has come out of the device.
        std::mutex m;
        std::condition_variable cv;
        bool heard = false;
        size_t at = 0;
        StretchPlayer player;
        ASSERT_TRUE(player.start(
            [&](std::vector<float> *out, size_t n) {
                if (at >= in.size() / 4) {
                    std::unique_lock<std::mutex> lock(m);
                    cv.wait(lock, [&] { return heard; });
                }
                const size_t take = std::min(n, in.size() - at);
                out->insert(out->end(), in.begin() + long(at), in.begin() + long(at + take));
                at += take;
                return take;
            },
            kRate, speed));
        const bool soundBeforeTheRest = audiotest::waitUntil(
            [&] { return companiontest::peak(audiotest::readRawFloat(disk.outFile())) > 0.05f; }, 20000);
        {
            std::lock_guard<std::mutex> lock(m);
            heard = true;
        }
        cv.notify_all();
        EXPECT_TRUE(soundBeforeTheRest) << speed << ": nothing played until the whole sound was in";
        player.waitToEnd();
        // Where the play has got, in the sound's own time: all of it.
        EXPECT_NEAR(player.positionMs(), 2000.0, 30.0) << speed;
        expectSlowedCopy(in, audiotest::readRawFloat(disk.outFile()), 100.0 / speed);
    }
}
