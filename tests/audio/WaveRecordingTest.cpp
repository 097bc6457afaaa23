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
        const int bits = SubtypeBits(format & SF_FORMAT_SUBMASK);
        const QString rec = disk.Path(QStringLiteral("~ipa-wav.tmp"));
        if (c.rate)
            ASSERT_TRUE(WriteWave(rec, rate, channels, format, KnownSamples(rate / 10, channels, bits, 300.0, rate)));
        // The microphone says 300 ms of a known sound, then the driver gives silence.
        const qint64 inputFrames = rate * 3 / 10;
        const auto input = KnownSamples(inputFrames, channels, bits ? bits : 16, 441.0, rate);
        WriteRawFloat(disk.InFile(), input);

        ManualClock clock;
        ScopedClock useClock(&clock);
        WaveDevice dev;
        dev.FileName = rec;
        ASSERT_TRUE(dev.Open());
        ASSERT_TRUE(dev.Record());
        EXPECT_EQ(dev.Mode(), WaveDevice::Recording);
        ASSERT_TRUE(WaitUntil([&] { return dev.CapturedMs() >= 600; }));
        EXPECT_EQ(dev.Position(), 0) << "the clock has not moved";
        clock.Advance(450);
        EXPECT_EQ(dev.Position(), 450);
        EXPECT_TRUE(dev.Stop());
        EXPECT_EQ(dev.Mode(), WaveDevice::Stopped);
        EXPECT_EQ(dev.Position(), 450);
        EXPECT_TRUE(dev.Save());
        EXPECT_TRUE(dev.Close());

        const auto w = ReadWave(rec);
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
    WriteRawFloat(disk.InFile(), std::vector<float>(22050, 0.25f));
    ManualClock clock;
    ScopedClock useClock(&clock);
    WaveDevice dev;
    // Nothing open: every command but Close fails and nothing changes.
    EXPECT_FALSE(dev.Record());
    EXPECT_FALSE(dev.Play());
    EXPECT_FALSE(dev.Stop());
    EXPECT_FALSE(dev.Save());
    EXPECT_FALSE(dev.Command(QStringLiteral("Rewind")));
    EXPECT_EQ(dev.Mode(), WaveDevice::NotOpen);
    EXPECT_EQ(dev.Position(), 0);

    const QString rec = disk.Path(QStringLiteral("rec.wav"));
    dev.FileName = rec;
    ASSERT_TRUE(dev.Open());
    // Saving what was never recorded leaves the file alone.
    EXPECT_TRUE(dev.Save());
    EXPECT_FALSE(QFile::exists(rec));
    // A wait flag on Record does not wait: a recording has no end of its own.
    dev.Wait = true;
    ASSERT_TRUE(dev.Command(QStringLiteral("record")));
    EXPECT_EQ(dev.Mode(), WaveDevice::Recording);
    EXPECT_FALSE(dev.Play()) << "no playing while recording";
    ASSERT_TRUE(WaitUntil([&] { return dev.CapturedMs() >= 100; }));
    clock.Advance(100);
    // Save stops the recording first; Close after it throws nothing away.
    EXPECT_TRUE(dev.Save());
    EXPECT_EQ(dev.Mode(), WaveDevice::Stopped);
    EXPECT_TRUE(dev.Close());
    const auto w = ReadWave(rec);
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.info.frames, 2205);
    EXPECT_EQ(w.samples.front(), 0.25f);
}

TEST(WaveDeviceRecording, SavedRecordingPlaysBack)
{
    DiskAudio disk;
    WriteRawFloat(disk.InFile(), KnownSamples(22050, 1, 16));
    ManualClock clock;
    ScopedClock useClock(&clock);
    WaveDevice dev;
    dev.FileName = disk.Path(QStringLiteral("rec.wav"));
    ASSERT_TRUE(dev.Open());
    ASSERT_TRUE(dev.Record());
    ASSERT_TRUE(WaitUntil([&] { return dev.CapturedMs() >= 200; }));
    clock.Advance(200);
    dev.Stop();
    dev.Save();
    // Like the original device, the saved sound is what Play now plays.
    ASSERT_TRUE(dev.Play());
    ASSERT_TRUE(WaitUntil([&] { return dev.Drained(); }));
    EXPECT_EQ(dev.FramesHanded(), 4410);
}
