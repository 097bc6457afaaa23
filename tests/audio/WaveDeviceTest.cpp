// The wave device on SDL's disk driver: what reaches the device, the wait
// flag and done request, the status tick, bad files and a device that cannot
// be opened.
#include "AudioTestSupport.h"
#include "foundation/ApplicationContext.h"
#include "audio/WaveDevice.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QSignalSpy>
#include <QTimer>

#include <SDL.h>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/stat.h>

#include <memory>

using namespace audiotest;

namespace {

// A device on the disk driver with a virtual clock, installed as the
// program-wide device.
struct DeviceOnDisk {
    DeviceOnDisk()
    {
        dev = std::make_unique<WaveDevice>();
        setProgramWaveDevice(dev.get());
    }
    ~DeviceOnDisk()
    {
        if (programWaveDevice() == dev.get())
            setProgramWaveDevice(nullptr);
    }
    // Closes SDL's devices so the disk driver's files are complete.
    std::vector<float> played()
    {
        dev->releaseAudio();
        return readRawFloat(disk.outFile());
    }

    TempProgramFolder folder;
    DiskAudio disk;
    ManualClock clock;
    ScopedClock useClock{&clock};
    std::unique_ptr<WaveDevice> dev;
};

// Index of the first sample louder than the threshold; -1 when none.
qint64 firstLoud(const std::vector<float> &v, float threshold)
{
    for (size_t i = 0; i < v.size(); ++i)
        if (std::fabs(v[i]) > threshold)
            return qint64(i);
    return -1;
}

bool allSilent(const std::vector<float> &v, size_t from)
{
    for (size_t i = from; i < v.size(); ++i)
        if (v[i] != 0.0f)
            return false;
    return true;
}

} // namespace

TEST(WaveDeviceFlags, ApplyToTheNextCommandOnly)
{
    WaveDevice::CommandFlag f;
    EXPECT_FALSE(bool(f));
    EXPECT_FALSE(f.take()) << "never set";
    f = true;
    EXPECT_TRUE(bool(f));
    EXPECT_TRUE(f.take());
    EXPECT_TRUE(bool(f)) << "reads back as last set";
    EXPECT_FALSE(f.take()) << "used up by one command";
    WaveDevice::CommandFlag g;
    g = true;
    f = g; // "Wait = Wait" arms it again with the value it has
    EXPECT_TRUE(f.take());
    f = false;
    EXPECT_FALSE(f.take());
    EXPECT_FALSE(bool(f));
}

TEST(WaveDevicePlayback, FileReachesTheDeviceSampleBySample)
{
    // The device is opened in the file's own format, so no resampling takes
    // place: every PCM width is compared exactly (tolerance 0). Float files
    // too, as the device takes float samples.
    struct Case {
        const char *name;
        int rate;
        int channels;
        int format;
    };
    const Case cases[] = {
        {"mono 16-bit 22050", 22050, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {"stereo 16-bit 44100", 44100, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {"mono 8-bit 11025", 11025, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_U8},
        {"stereo 24-bit 48000", 48000, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_24},
        {"mono float 16000", 16000, 1, SF_FORMAT_WAV | SF_FORMAT_FLOAT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DeviceOnDisk t;
        VirtualTime vt(t.clock);
        const qint64 frames = c.rate / 4; // 250 ms
        const auto samples = knownSamples(frames, c.channels, subtypeBits(c.format & SF_FORMAT_SUBMASK), 441.0, c.rate);
        ASSERT_TRUE(writeWave(t.folder.path(QStringLiteral("Sounds/x.wav")), c.rate, c.channels, c.format, samples));

        t.dev->wait = true;
        playWaveFile(QStringLiteral("x.wav"));
        EXPECT_EQ(t.dev->mode(), WaveDevice::Stopped);
        EXPECT_EQ(t.dev->framesHanded(), frames);
        EXPECT_EQ(t.dev->position(), frames * 1000 / c.rate);
        const auto fmt = t.dev->outputFormat();
        EXPECT_EQ(fmt.rate, c.rate);
        EXPECT_EQ(fmt.channels, c.channels);
        EXPECT_LE(fmt.bufferFrames, 512);

        const auto out = t.played();
        const qint64 start = firstLoud(out, 0.25f);
        ASSERT_GE(start, 0);
        ASSERT_EQ(start % c.channels, 0);
        ASSERT_GE(qint64(out.size()) - start, qint64(samples.size()));
        for (size_t i = 0; i < samples.size(); ++i)
            ASSERT_EQ(out[size_t(start) + i], samples[i]) << "sample " << i;
        EXPECT_TRUE(allSilent(out, size_t(start) + samples.size())) << "silence after the sound";
    }
}

TEST(WaveDevicePlayback, ConvertsToTheDeviceFormat)
{
    // A 22050 Hz mono file on a device forced to 44100 Hz stereo goes through
    // the sample-rate and channel conversion. Tolerance: every converted
    // sample within 0.01 (-40 dB) of the ideal 441 Hz cosine at 44100 Hz, away
    // from the first and last 5 ms where the resampling filter rings at the
    // sound's abrupt edges.
    DeviceOnDisk t;
    VirtualTime vt(t.clock);
    t.dev->setOutputFormat(44100, 2);
    const qint64 frames = 22050 / 2;
    std::vector<float> mono(static_cast<size_t>(frames));
    for (qint64 i = 0; i < frames; ++i)
        mono[size_t(i)] = float(0.5 * std::cos(2 * M_PI * 441.0 * double(i) / 22050.0));
    ASSERT_TRUE(writeWave(t.folder.path(QStringLiteral("Sounds/c.wav")), 22050, 1, SF_FORMAT_WAV | SF_FORMAT_FLOAT, mono));

    t.dev->wait = true;
    playWaveFile(QStringLiteral("c.wav"));
    EXPECT_EQ(t.dev->outputFormat().rate, 44100);
    EXPECT_EQ(t.dev->outputFormat().channels, 2);
    EXPECT_EQ(t.dev->framesHanded(), frames * 2);
    const auto out = t.played();
    const qint64 start = firstLoud(out, 0.25f);
    ASSERT_GE(start, 0);
    const qint64 outFrames = frames * 2;
    ASSERT_GE(qint64(out.size()) - start, outFrames * 2);
    const qint64 edge = 44100 / 200;
    double worst = 0;
    for (qint64 i = edge; i < outFrames - edge; ++i) {
        const double ideal = 0.5 * std::cos(2 * M_PI * 441.0 * double(i) / 44100.0);
        for (int ch = 0; ch < 2; ++ch)
            worst = std::max(worst, std::fabs(double(out[size_t(start + i * 2 + ch)]) - ideal));
    }
    EXPECT_LT(worst, 0.01);
    RecordProperty("worst_conversion_error", QString::number(worst, 'g', 3).toStdString());
}

TEST(WaveDevicePlayback, WaitFlagDecidesWhenPlayReturns)
{
    DeviceOnDisk t;
    const auto samples = knownSamples(22050 / 2, 1, 16);
    ASSERT_TRUE(writeWave(t.folder.path(QStringLiteral("Sounds/w.wav")), 22050, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, samples));
    QSignalSpy done(t.dev.get(), &WaveDevice::done);

    // Before anyone sets it the flag is False: the play returns at once and
    // the sound plays on.
    EXPECT_FALSE(bool(t.dev->wait));
    playWaveFile(QStringLiteral("w.wav"));
    EXPECT_EQ(t.dev->mode(), WaveDevice::Playing);
    EXPECT_EQ(done.count(), 0);
    // The end is measured on the clock: nothing ends while it stands still.
    ASSERT_TRUE(waitUntil([&] { return t.dev->drained(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(t.dev->mode(), WaveDevice::Playing);
    t.clock.advance(499);
    QCoreApplication::processEvents();
    EXPECT_EQ(t.dev->mode(), WaveDevice::Playing);
    t.clock.advance(100);
    EXPECT_EQ(t.dev->mode(), WaveDevice::Stopped);
    EXPECT_EQ(t.dev->position(), 500);
    EXPECT_EQ(done.count(), 0) << "the notification comes from the event loop";
    QCoreApplication::processEvents();
    EXPECT_EQ(done.count(), 1);

    // With the flag set the play returns when the sound has ended, and window
    // events keep running meanwhile.
    VirtualTime vt(t.clock);
    bool eventRan = false;
    QTimer::singleShot(0, [&] { eventRan = true; });
    t.dev->wait = true;
    const qint64 before = t.clock.nowMs();
    playWaveFile(QStringLiteral("w.wav"));
    EXPECT_TRUE(eventRan);
    EXPECT_EQ(t.dev->mode(), WaveDevice::Stopped);
    EXPECT_GE(t.clock.nowMs() - before, 500);
    EXPECT_EQ(done.count(), 1) << "not raised inside the wait";
    QCoreApplication::processEvents();
    EXPECT_EQ(done.count(), 2);

    // The flag is used up by the next command: set, then a Close, then a Play
    // that is not waited for.
    t.dev->wait = true;
    t.dev->close();
    t.dev->fileName = t.folder.path(QStringLiteral("Sounds/w.wav"));
    t.dev->open();
    t.dev->play();
    EXPECT_EQ(t.dev->mode(), WaveDevice::Playing);
    t.dev->close();
    EXPECT_EQ(t.dev->mode(), WaveDevice::NotOpen);
}

TEST(WaveDevicePlayback, SoundFolderRuleAndLetterCase)
{
    DeviceOnDisk t;
    VirtualTime vt(t.clock);
    QDir().mkpath(t.folder.path(QStringLiteral("Sounds/Sub")));
    QDir().mkpath(t.folder.path(QStringLiteral("Elsewhere")));
    for (const char *name : {"Sounds/Con-07a.wav", "Sounds/Sub/Vow-01a.wav", "Elsewhere/x.wav"})
        ASSERT_TRUE(writeSample(t.folder.path(QString::fromLatin1(name)), 2205));
    struct Case {
        QString arg;
        QString opened; // empty: nothing playable
    };
    const Case cases[] = {
        {QStringLiteral("Con-07a.wav"), t.folder.path(QStringLiteral("Sounds/Con-07a.wav"))},
        {QStringLiteral("con-07A.WAV"), t.folder.path(QStringLiteral("Sounds/Con-07a.wav"))},
        {QStringLiteral("sub/vow-01a.wav"), t.folder.path(QStringLiteral("Sounds/Sub/Vow-01a.wav"))},
        {t.folder.path(QStringLiteral("Elsewhere/x.wav")), t.folder.path(QStringLiteral("Elsewhere/x.wav"))},
        {t.folder.path(QStringLiteral("ELSEWHERE/X.wav")), t.folder.path(QStringLiteral("Elsewhere/x.wav"))},
        // A relative name never leaves the sound folder's prefix.
        {QStringLiteral("x.wav"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arg.toStdString());
        t.dev->wait = true;
        playWaveFile(c.arg);
        if (c.opened.isEmpty()) {
            EXPECT_EQ(t.dev->framesHanded(), 0);
            EXPECT_EQ(t.dev->fileName, t.folder.path(QStringLiteral("Sounds/x.wav")));
        } else {
            EXPECT_EQ(t.dev->fileName, c.opened);
            EXPECT_EQ(t.dev->framesHanded(), 2205);
        }
        t.dev->close();
        EXPECT_EQ(t.dev->mode(), WaveDevice::NotOpen) << "nothing left playing";
    }
}

TEST(WaveDevicePlayback, EachPlayReplacesThePreviousOne)
{
    DeviceOnDisk t;
    ASSERT_TRUE(writeSample(t.folder.path(QStringLiteral("Sounds/long.wav")), 22050 * 5));
    ASSERT_TRUE(writeSample(t.folder.path(QStringLiteral("Sounds/short.wav")), 2205, 882.0));
    QSignalSpy done(t.dev.get(), &WaveDevice::done);
    playWaveFile(QStringLiteral("long.wav"));
    ASSERT_TRUE(waitUntil([&] { return t.dev->framesHanded() > 0; }));
    VirtualTime vt(t.clock);
    t.dev->wait = true;
    playWaveFile(QStringLiteral("short.wav"));
    EXPECT_EQ(t.dev->framesHanded(), 2205) << "the second file played to its end";
    EXPECT_LT(t.clock.nowMs(), 5000) << "the first one did not hold it up";
    QCoreApplication::processEvents();
    EXPECT_EQ(done.count(), 1) << "only the play that reached its end notifies";
}

TEST(WaveDevicePlayback, BadFilesGiveSilenceAndStillNotify)
{
    DeviceOnDisk t;
    VirtualTime vt(t.clock);
    const QString good = t.folder.path(QStringLiteral("Sounds/good.wav"));
    ASSERT_TRUE(writeSample(good, 2205));
    QFile gf(good);
    ASSERT_TRUE(gf.open(QIODevice::ReadOnly));
    const QByteArray wav = gf.readAll();
    ASSERT_EQ(wav.mid(36, 4), QByteArray("data"));
    auto patched = [&](int offset, const QByteArray &bytes) {
        QByteArray b = wav;
        b.replace(offset, bytes.size(), bytes);
        return b;
    };
    auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char *>(&v), 2); };
    auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); };
    struct Case {
        const char *name;
        QByteArray bytes; // null: the file does not exist
        bool mayPlaySome;
    };
    const Case cases[] = {
        {"missing", QByteArray(), false},
        {"empty", QByteArray(""), false},
        {"text", QByteArray("This is not a wave file at all.\n"), false},
        {"header cut short", wav.left(30), false},
        {"data cut short", wav.left(44 + 100), true},
        {"zero channels", patched(22, le16(0)), false},
        {"60000 channels", patched(22, le16(60000)), false},
        {"zero sample rate", patched(24, le32(0)), false},
        {"absurd sample rate", patched(24, le32(0xFFFFFFFFu)), false},
        // libsndfile repairs these two from the other fields; what plays is
        // ordinary sound, so they need not be silent.
        {"zero block align", patched(32, le16(0)), true},
        {"7 bits per sample", patched(34, le16(7)), true},
        {"data size far beyond the file", patched(40, le32(0xFFFFFFF0u)), true},
        {"riff size zero", patched(4, le32(0)), true},
    };
    QSignalSpy done(t.dev.get(), &WaveDevice::done);
    int expectedDone = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("bad-%1.wav").arg(expectedDone);
        if (!c.bytes.isNull())
            t.folder.write(QStringLiteral("Sounds/") + name, c.bytes);
        // The chart windows' way of playing.
        ASSERT_TRUE(t.dev->tag.isEmpty());
        t.dev->tag.set();
        t.dev->wait = true;
        playWaveFile(name);
        t.dev->tag.clear();
        if (!c.mayPlaySome)
            EXPECT_EQ(t.dev->framesHanded(), 0);
        EXPECT_NE(t.dev->mode(), WaveDevice::Playing);
        QCoreApplication::processEvents();
        EXPECT_EQ(done.count(), ++expectedDone) << "the done handler runs after every play";
        t.dev->close();
    }
    // Things that are not files at all must not block the open.
    ASSERT_EQ(mkfifo(QFile::encodeName(t.folder.path(QStringLiteral("Sounds/fifo.wav"))).constData(), 0600), 0);
    QDir().mkpath(t.folder.path(QStringLiteral("Sounds/dir.wav")));
    for (const char *name : {"fifo.wav", "dir.wav"}) {
        SCOPED_TRACE(name);
        t.dev->wait = true;
        playWaveFile(QString::fromLatin1(name));
        EXPECT_EQ(t.dev->mode(), WaveDevice::Stopped);
        EXPECT_EQ(t.dev->framesHanded(), 0);
    }
    // And a good file still plays afterwards.
    t.dev->wait = true;
    playWaveFile(QStringLiteral("good.wav"));
    EXPECT_EQ(t.dev->framesHanded(), 2205);
}

TEST(WaveDevicePlayback, NoSoundDeviceMeansSilenceAndNoHang)
{
    TempProgramFolder folder;
    ScopedEnv env;
    env.set("SDL_AUDIODRIVER", "no-such-driver");
    ASSERT_TRUE(writeSample(folder.path(QStringLiteral("Sounds/a.wav")), 22050));
    // A clock that nobody moves: a play that waited for the sound's end
    // would never return, and a pause would move the clock.
    ManualClock clock;
    ScopedClock useClock(&clock);
    const qint64 start = clock.nowMs();
    WaveDevice dev;
    setProgramWaveDevice(&dev);
    QSignalSpy done(&dev, &WaveDevice::done);
    for (int i = 0; i < 3; ++i) {
        dev.wait = true;
        playWaveFile(QStringLiteral("a.wav"));
        EXPECT_EQ(dev.mode(), WaveDevice::Stopped);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(clock.nowMs(), start) << "a play with the wait flag returns at once";
    QCoreApplication::processEvents();
    EXPECT_EQ(done.count(), 3);
    // A recording does nothing harmful: it fails, and saving writes an empty wave.
    dev.fileName = folder.path(QStringLiteral("tmp/rec.tmp"));
    EXPECT_TRUE(dev.open());
    EXPECT_FALSE(dev.record());
    EXPECT_NE(dev.mode(), WaveDevice::Recording);
    EXPECT_TRUE(dev.stop());
    EXPECT_TRUE(dev.save());
    dev.close();
    const auto w = readWave(folder.path(QStringLiteral("tmp/rec.tmp")));
    EXPECT_TRUE(w.ok);
    EXPECT_EQ(w.info.frames, 0);
    setProgramWaveDevice(nullptr);
}

TEST(WaveDevicePlayback, FailedDeviceIsTriedAgainOnlyNowAndThen)
{
    TempProgramFolder folder;
    ScopedEnv env;
    env.set("SDL_AUDIODRIVER", "no-such-driver");
    ASSERT_TRUE(writeSample(folder.path(QStringLiteral("Sounds/a.wav")), 2205));
    ManualClock clock;
    ScopedClock useClock(&clock);
    WaveDevice dev;
    setProgramWaveDevice(&dev);
    playWaveFile(QStringLiteral("a.wav"));
    EXPECT_EQ(dev.mode(), WaveDevice::Stopped);
    // A sound device turns up; plays stay silent until the retry time.
    DiskAudio disk;
    clock.advance(WaveDevice::outputRetryMs - 1);
    playWaveFile(QStringLiteral("a.wav"));
    EXPECT_EQ(dev.mode(), WaveDevice::Stopped);
    clock.advance(1);
    playWaveFile(QStringLiteral("a.wav"));
    EXPECT_EQ(dev.mode(), WaveDevice::Playing);
    dev.close();
    setProgramWaveDevice(nullptr);
}

TEST(WaveDeviceStatus, TicksEvery100msWhileOpen)
{
    DeviceOnDisk t;
    QSignalSpy ticks(t.dev.get(), &WaveDevice::statusUpdate);
    t.clock.advance(1000);
    EXPECT_EQ(ticks.count(), 0) << "closed: no ticks";
    t.dev->fileName = t.folder.path(QStringLiteral("Sounds/none.wav"));
    ASSERT_TRUE(t.dev->open());
    t.clock.advance(99);
    EXPECT_EQ(ticks.count(), 0);
    t.clock.advance(1);
    EXPECT_EQ(ticks.count(), 1);
    t.clock.advance(900);
    EXPECT_EQ(ticks.count(), 10);
    // Opening again starts one new series, not a second one beside the first.
    t.dev->open();
    t.clock.advance(1000);
    EXPECT_EQ(ticks.count(), 20);
    t.dev->close();
    t.clock.advance(1000);
    EXPECT_EQ(ticks.count(), 20);
}

TEST(WaveDeviceStatus, IdleOutputDeviceIsReleased)
{
    DeviceOnDisk t;
    VirtualTime vt(t.clock);
    ASSERT_TRUE(writeSample(t.folder.path(QStringLiteral("Sounds/a.wav")), 2205));
    t.dev->wait = true;
    playWaveFile(QStringLiteral("a.wav"));
    t.dev->close();
    EXPECT_TRUE(t.dev->outputDeviceOpen()) << "kept for the next play";
    const qint64 closedAt = t.clock.nowMs();
    ASSERT_TRUE(waitUntil([&] { return !t.dev->outputDeviceOpen(); }));
    EXPECT_GE(t.clock.nowMs() - closedAt, WaveDevice::idleReleaseMs);
}

TEST(WaveDeviceLifetime, DestroyedDuringAWaitingPlay)
{
    DeviceOnDisk t;
    VirtualTime vt(t.clock);
    ASSERT_TRUE(writeSample(t.folder.path(QStringLiteral("Sounds/a.wav")), 22050 * 10));
    QTimer::singleShot(0, [&] {
        setProgramWaveDevice(nullptr);
        t.dev.reset();
    });
    WaveDevice *raw = t.dev.get();
    raw->fileName = t.folder.path(QStringLiteral("Sounds/a.wav"));
    raw->open();
    raw->wait = true;
    raw->play(); // returns once the device is gone
    EXPECT_EQ(t.dev, nullptr);
}

// SDL would install its own SIGTERM and SIGINT handlers when the device first
// starts it, and the program would then ignore both.
TEST(WaveDevicePlayback, LeavesTheQuitSignalsAlone)
{
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    struct sigaction oldTerm {}, oldInt {};
    ::sigaction(SIGTERM, &dfl, &oldTerm);
    ::sigaction(SIGINT, &dfl, &oldInt);
    {
        DeviceOnDisk t;
        ASSERT_TRUE(writeSample(t.folder.path(QStringLiteral("Sounds/x.wav")), 2205));
        playWaveFile(QStringLiteral("x.wav"));
        ASSERT_TRUE(t.dev->outputDeviceOpen()) << "SDL audio runs";
        struct sigaction now {};
        ::sigaction(SIGTERM, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL);
        ::sigaction(SIGINT, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL);
    }
    ::sigaction(SIGTERM, &oldTerm, nullptr);
    ::sigaction(SIGINT, &oldInt, nullptr);
}
