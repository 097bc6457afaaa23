// What a damaged or hostile input does to the analysis program, run as the
// hand-off runs it: a sound file whose header claims far more than it holds,
// a list "file" that is a device or a pipe, samples that are not numbers.
#include "CompanionTestSupport.h"
#include "audio/AudioTestSupport.h"

#include "analysis/companion/SoundData.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// A FLAC file of 242 bytes whose stream header claims ten minutes of sound,
// eight channels at iRate, and whose frames are garbage.
QByteArray claimingFlac(int rate)
{
    const std::pair<uint64_t, int> fields[] = {{4096, 16}, {4096, 16}, {0, 24}, {0, 24}, {uint64_t(rate), 20},
                                               {8 - 1, 3}, {16 - 1, 5}, {uint64_t(600) * uint64_t(rate), 36}};
    // 144 bits, written most significant first.
    QByteArray info(18, '\0');
    int at = 0;
    for (const auto &[v, n] : fields)
        for (int b = n - 1; b >= 0; --b, ++at)
            if ((v >> b) & 1)
                info[at / 8] = char(uint8_t(info[at / 8]) | (0x80 >> (at % 8)));
    info.append(16, '\0'); // the checksum
    QByteArray file = QByteArray("fLaC") + char(0x80) + char(0) + char(0) + char(info.size()) + info;
    file.append(242 - file.size(), char(0xff));
    return file;
}

// Runs the program with its address space held to a size any word fits in
// many times over, so a fault that would fill memory fails fast instead of
// pushing the machine into swap.
struct ProgramRun {
    int exitCode = -1;
    bool normalExit = false;
    bool finished = false;
    QString err;
};

ProgramRun runProgram(const QStringList &args)
{
    QProcess p;
#ifndef __SANITIZE_ADDRESS__ // the address sanitizer reserves terabytes of address space up front
    p.setChildProcessModifier([] {
        const rlimit limit{rlim_t(1536) << 20, rlim_t(1536) << 20};
        setrlimit(RLIMIT_AS, &limit);
    });
#endif
    p.start(companiontest::programPath(), args);
    ProgramRun r;
    r.finished = p.waitForFinished(30000);
    if (!r.finished) {
        p.kill();
        p.waitForFinished();
    }
    r.normalExit = p.exitStatus() == QProcess::NormalExit;
    r.exitCode = p.exitCode();
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

} // namespace

TEST(DamagedInput, HeaderClaimingMoreThanTheFileHoldsIsRefusedWithoutFillingMemory)
{
    audiotest::DiskAudio disk;
    for (int rate : {655350, 96000}) {
        const QString flac = disk.path(QStringLiteral("claims.flac")), list = disk.path(QStringLiteral("q.lst"));
        QFile f(flac);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(claimingFlac(rate)), 242);
        f.close();
        ASSERT_TRUE(companiontest::writeReplayList(list, flac));
        const ProgramRun r = runProgram({QStringLiteral("-l"), list});
        ASSERT_TRUE(r.finished) << rate;
        EXPECT_TRUE(r.normalExit) << rate << ": " << r.err.toStdString();
        EXPECT_EQ(r.exitCode, 1) << rate;
        EXPECT_TRUE(r.err.contains(QLatin1String("holds no sound"))) << rate << ": " << r.err.toStdString();

        SoundData sound;
        QString err;
        EXPECT_FALSE(sound.load(flac, &err));
        EXPECT_TRUE(sound.isEmpty());
    }
}

TEST(DamagedInput, ListThatIsNoRegularFileIsRefused)
{
    audiotest::DiskAudio disk;
    const QString fifo = disk.path(QStringLiteral("pipe.lst"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString &list : {QStringLiteral("/dev/zero"), fifo}) {
        const ProgramRun r = runProgram({QStringLiteral("-l"), list});
        ASSERT_TRUE(r.finished) << list.toStdString();
        EXPECT_TRUE(r.normalExit) << list.toStdString() << ": " << r.err.toStdString();
        EXPECT_EQ(r.exitCode, 1) << list.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String("is not a regular file"))) << r.err.toStdString();
    }
}

TEST(DamagedInput, SamplesThatAreNoNumbersPlayAsSilenceAndTheFileIsCalledDamaged)
{
    constexpr int kRate = 22050;
    audiotest::DiskAudio disk;
    std::vector<float> in = companiontest::vowel(0.6, kRate, companiontest::level(140), 0.05);
    const size_t bad[] = {3000, 3001, 7000, 11000};
    in[bad[0]] = std::nanf("");
    in[bad[1]] = -std::nanf("");
    in[bad[2]] = INFINITY;
    in[bad[3]] = -INFINITY;
    const QString wav = disk.path(QStringLiteral("nan.wav")), list = disk.path(QStringLiteral("q.lst"));
    ASSERT_TRUE(audiotest::writeWave(wav, kRate, 1, SF_FORMAT_WAV | SF_FORMAT_FLOAT, in));

    SoundData sound;
    ASSERT_TRUE(sound.load(wav));
    EXPECT_TRUE(sound.damaged());
    EXPECT_TRUE(sound.damageReport().contains(QLatin1String("4 of its samples"))) << sound.damageReport().toStdString();
    for (size_t i : bad)
        EXPECT_EQ(sound.samples()[i], 0.0f) << i;

    ASSERT_TRUE(companiontest::writeReplayList(list, wav));
    QProcess p;
    p.start(companiontest::programPath(), {QStringLiteral("-l"), list});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromLocal8Bit(p.readAllStandardError()).contains(QLatin1String("is damaged")));
    const std::vector<float> out = audiotest::readRawFloat(disk.outFile());
    size_t nonFinite = 0;
    for (float x : out)
        nonFinite += !std::isfinite(x);
    EXPECT_EQ(nonFinite, 0u) << "of " << out.size();
    // The whole word is heard, slowed, around the silent samples.
    std::vector<float> clean = in;
    for (size_t i : bad)
        clean[i] = 0;
    EXPECT_NEAR(companiontest::soundingSeconds(out, kRate) / companiontest::soundingSeconds(clean, kRate), 2.0, 0.2);
}
