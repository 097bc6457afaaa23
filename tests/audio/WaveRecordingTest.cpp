// Recording through SDL's disk driver: a known input comes back from the
// saved file in the template's format.
#include "AudioTestSupport.h"
#include "audio/WaveDevice.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace audiotest;

TEST(WaveDeviceRecording, KnownInputIsSavedInTheTemplateFormat)
{
    struct Case {
        const char *name;
        int rate; // 0: no template
        int channels;
        int format;
    };
    const Case cases[] = {
        {"mono 16-bit 22050", 22050, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {"stereo 24-bit 16000", 16000, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_24},
        {"mono 8-bit 11025", 11025, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_U8},
        {"stereo float 44100", 44100, 2, SF_FORMAT_WAV | SF_FORMAT_FLOAT},
        {"no template: 22050 mono 16-bit", 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DiskAudio disk;
        const int rate = c.rate ? c.rate : 22050;
        const int channels = c.rate ? c.channels : 1;
        const int format = c.rate ? c.format : SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        const int bits = subtypeBits(format & SF_FORMAT_SUBMASK);
        const QString rec = disk.path(QStringLiteral("~ipa-wav.tmp"));
        if (c.rate)
            ASSERT_TRUE(writeWave(rec, rate, channels, format, knownSamples(rate / 10, channels, bits, 300.0, rate)));
        // The microphone says 300 ms of a known sound, then the driver gives silence.
        const qint64 inputFrames = rate * 3 / 10;
        const auto input = knownSamples(inputFrames, channels, bits ? bits : 16, 441.0, rate);
        writeRawFloat(disk.inFile(), input);

        ManualClock clock;
        ScopedClock useClock(&clock);
        WaveDevice dev;
        dev.fileName = rec;
        ASSERT_TRUE(dev.open());
        ASSERT_TRUE(dev.record());
        EXPECT_EQ(dev.mode(), WaveDevice::Recording);
        ASSERT_TRUE(waitUntil([&] { return dev.capturedMs() >= 600; }));
        EXPECT_EQ(dev.position(), 0) << "the clock has not moved";
        clock.advance(450);
        EXPECT_EQ(dev.position(), 450);
        EXPECT_TRUE(dev.stop());
        EXPECT_EQ(dev.mode(), WaveDevice::Stopped);
        EXPECT_EQ(dev.position(), 450);
        EXPECT_TRUE(dev.save());
        EXPECT_TRUE(dev.close());

        const auto w = readWave(rec);
        ASSERT_TRUE(w.ok);
        EXPECT_EQ(w.info.samplerate, rate);
        EXPECT_EQ(w.info.channels, channels);
        EXPECT_EQ(w.info.format, format);
        ASSERT_EQ(w.info.frames, qint64(rate) * 450 / 1000) << "as long as the position said";
        for (size_t i = 0; i < input.size(); ++i)
            ASSERT_EQ(w.samples[i], input[i]) << "sample " << i;
        for (size_t i = input.size(); i < w.samples.size(); ++i)
            ASSERT_EQ(w.samples[i], 0.0f) << "sample " << i;
    }
}

TEST(WaveDeviceRecording, CommandsOutOfOrderAreHarmless)
{
    DiskAudio disk;
    writeRawFloat(disk.inFile(), std::vector<float>(22050, 0.25f));
    ManualClock clock;
    ScopedClock useClock(&clock);
    WaveDevice dev;
    // Nothing open: every command but Close fails and nothing changes.
    EXPECT_FALSE(dev.record());
    EXPECT_FALSE(dev.play());
    EXPECT_FALSE(dev.stop());
    EXPECT_FALSE(dev.save());
    EXPECT_FALSE(dev.command(QStringLiteral("Rewind")));
    EXPECT_EQ(dev.mode(), WaveDevice::NotOpen);
    EXPECT_EQ(dev.position(), 0);

    const QString rec = disk.path(QStringLiteral("rec.wav"));
    dev.fileName = rec;
    ASSERT_TRUE(dev.open());
    // Saving what was never recorded leaves the file alone.
    EXPECT_TRUE(dev.save());
    EXPECT_FALSE(QFile::exists(rec));
    // A wait flag on Record does not wait: a recording has no end of its own.
    dev.wait = true;
    ASSERT_TRUE(dev.command(QStringLiteral("record")));
    EXPECT_EQ(dev.mode(), WaveDevice::Recording);
    EXPECT_FALSE(dev.play()) << "no playing while recording";
    ASSERT_TRUE(waitUntil([&] { return dev.capturedMs() >= 100; }));
    clock.advance(100);
    // Save stops the recording first; Close after it throws nothing away.
    EXPECT_TRUE(dev.save());
    EXPECT_EQ(dev.mode(), WaveDevice::Stopped);
    EXPECT_TRUE(dev.close());
    const auto w = readWave(rec);
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.info.frames, 2205);
    EXPECT_EQ(w.samples.front(), 0.25f);
}

TEST(WaveDeviceRecording, SavedRecordingPlaysBack)
{
    DiskAudio disk;
    writeRawFloat(disk.inFile(), knownSamples(22050, 1, 16));
    ManualClock clock;
    ScopedClock useClock(&clock);
    WaveDevice dev;
    dev.fileName = disk.path(QStringLiteral("rec.wav"));
    ASSERT_TRUE(dev.open());
    ASSERT_TRUE(dev.record());
    ASSERT_TRUE(waitUntil([&] { return dev.capturedMs() >= 200; }));
    clock.advance(200);
    dev.stop();
    dev.save();
    // Like the original device, the saved sound is what Play now plays.
    ASSERT_TRUE(dev.play());
    ASSERT_TRUE(waitUntil([&] { return dev.drained(); }));
    EXPECT_EQ(dev.framesHanded(), 4410);
}
