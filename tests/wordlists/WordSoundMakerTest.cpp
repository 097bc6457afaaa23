// Making a word's sound in place: its file name, storing it, the
// transcription for espeak-ng, synthesis into the template's format, and a
// recording through SDL's disk driver fed from a known input.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include "audio/AudioTestSupport.h"
#include "audio/WaveDevice.h"
#include "support/TempProgramFolder.h"
#include "wordlists/WordRecorder.h"
#include "wordlists/WordSoundMaker.h"

using namespace audiotest;

namespace {

TEST(WordSoundMaker, NamesComeFromTheOrthographicForm)
{
    const std::pair<const char *, const char *> cases[] = {
        {"pat", "pat"},           {"Café au lait", "cafe_au_lait"}, {"  Pit-stop! ", "pit_stop"},
        {"", "word"},             {"???", "word"},                  {"naïve", "naive"},
        {"mā", "ma"},             {"two  words", "two_words"},
    };
    // The input goes into the failure message, so a failing case names itself.
    for (const auto &[in, out] : cases)
        EXPECT_EQ(WordSoundMaker::soundNameBase(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;

    // The folder holds pat.wav and PAT-2.WAV, so for "Pat" both the plain name and suffix 2 count
    // as taken although their letter case differs. The first free name is pat-3.wav, lowercased.
    // "bat" has no file and comes back bare, with no number.
    TempProgramFolder dir;
    dir.write(QStringLiteral("snd/pat.wav"), "RIFF");
    dir.write(QStringLiteral("snd/PAT-2.WAV"), "RIFF");
    EXPECT_EQ(WordSoundMaker::freeSoundFileName(dir.path(QStringLiteral("snd")), QStringLiteral("Pat")),
              QStringLiteral("pat-3.wav")) << "taken in any letter case";
    EXPECT_EQ(WordSoundMaker::freeSoundFileName(dir.path(QStringLiteral("snd")), QStringLiteral("bat")),
              QStringLiteral("bat.wav"));
}

// storeSound copies the made file into the folder under the given name. When replacing is off, an
// existing file matched in any letter case makes it fail with "already exists" and leaves that
// file alone. When replacing is on, it writes over Pat.wav under that spelling rather than adding
// a second pat.wav beside it.
TEST(WordSoundMaker, StoringReplacesOnlyWhenAskedTo)
{
    TempProgramFolder dir;
    dir.write(QStringLiteral("made.wav"), "NEW SOUND");
    dir.write(QStringLiteral("snd/Pat.wav"), "OLD");
    const QString folder = dir.path(QStringLiteral("snd"));
    auto read = [&](const char *name) {
        QFile f(dir.path(QStringLiteral("snd/") + QString::fromLatin1(name)));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    QString error;
    EXPECT_FALSE(WordSoundMaker::storeSound(dir.path(QStringLiteral("made.wav")), folder, QStringLiteral("pat.wav"),
                                               false, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("already exists")));
    EXPECT_EQ(read("Pat.wav"), "OLD");
    EXPECT_TRUE(WordSoundMaker::storeSound(dir.path(QStringLiteral("made.wav")), folder, QStringLiteral("pat.wav"),
                                              true, &error));
    EXPECT_EQ(read("Pat.wav"), "NEW SOUND") << "the file that is there, in its own spelling";
    EXPECT_FALSE(QFile::exists(dir.path(QStringLiteral("snd/pat.wav"))));
    EXPECT_TRUE(WordSoundMaker::storeSound(dir.path(QStringLiteral("made.wav")), folder, QStringLiteral("bat.wav"),
                                              false, &error));
    EXPECT_EQ(read("bat.wav"), "NEW SOUND");
    // An empty name and one climbing out of the folder through ".." are both refused.
    for (const char *bad : {"", "../x.wav"})
        EXPECT_FALSE(WordSoundMaker::storeSound(dir.path(QStringLiteral("made.wav")), folder,
                                                   QString::fromLatin1(bad), false, &error));
    // A target folder that is not there is refused, and the error says it "does not exist".
    EXPECT_FALSE(WordSoundMaker::storeSound(dir.path(QStringLiteral("made.wav")), dir.path(QStringLiteral("none")),
                                               QStringLiteral("x.wav"), false, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("does not exist")));
}

// IPA symbols become espeak-ng's ASCII ones (ɪ to I, ʃ to S, ɜː to 3:, ə to @, θ to T, ð to D, ŋ
// to N, ˈ to '), and æ becomes a. A first line made only of tone letters is dropped, so tone
// letters alone give an empty result.
TEST(WordSoundMaker, TranscriptionsBecomeEspeakPhonemes)
{
    const std::pair<const char *, const char *> cases[] = {
        {"pɪt", "pIt"},
        {"˥˩\r\nma", "ma"},           // the pitch line is not said
        {"ˈtʃɜːtʃ", "'tS3:tS"},
        {"kʰæt", "kat"},              // diacritics left out
        {"ðə ˈθɪŋ", "D@ 'TIN"},
        {"", ""},
        {"˥˩", ""},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(WordSoundMaker::espeakPhonemes(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

class SoundFormatTest : public ::testing::Test {
protected:
    // The maker finds its template through this name; templateFile writes that file under Sounds/
    // in the temporary program folder.
    void SetUp() override { appContext().templateWav = QStringLiteral("template.wav"); }
    QString templateFile(int rate, int channels, int format)
    {
        const QString path = dir.path(QStringLiteral("Sounds/template.wav"));
        // The template holds a tenth of a second of known samples (rate/10 frames) at the sample
        // depth of the format's subtype part. Each call overwrites the same file, so each case
        // sees only its own format.
        EXPECT_TRUE(writeWave(path, rate, channels, format, knownSamples(rate / 10, channels, subtypeBits(format & SF_FORMAT_SUBMASK))));
        return path;
    }
    TempProgramFolder dir;
};

TEST_F(SoundFormatTest, ConversionTakesTheTemplatesRateChannelsAndSampleFormat)
{
    // One second of a 441 Hz tone at 22050 Hz mono.
    const QString src = dir.path(QStringLiteral("src.wav"));
    ASSERT_TRUE(writeSample(src, 22050));
    struct Case {
        int rate, channels, format;
    };
    // The cases cover the same rate, up to 44100, and down to 11025; mono to stereo; and 16-bit,
    // 24-bit, unsigned 8-bit and float samples.
    const Case cases[] = {{22050, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                          {44100, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_24},
                          {11025, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_U8},
                          {16000, 2, SF_FORMAT_WAV | SF_FORMAT_FLOAT}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rate);
        const QString tmpl = templateFile(c.rate, c.channels, c.format);
        // Every case writes the same output path, so the read-back format shows the earlier case's
        // file was replaced.
        const QString out = dir.path(QStringLiteral("out.wav"));
        ASSERT_TRUE(WordSoundMaker::convertToFormatOf(src, out, tmpl));
        const WaveContents w = readWave(out);
        ASSERT_TRUE(w.ok);
        EXPECT_EQ(w.info.samplerate, c.rate);
        EXPECT_EQ(w.info.channels, c.channels);
        EXPECT_EQ(w.info.format, c.format);
        // The source lasts one second, so the frame count should equal the target rate; for
        // example 22050 frames become about 11025 at 11025 Hz. Two frames either way allow for
        // resampling.
        EXPECT_NEAR(double(w.info.frames), double(c.rate), 2.0) << "one second still";
        // The tone survives: its first sample is the cosine's peak in every channel.
        for (int ch = 0; ch < c.channels; ++ch)
            EXPECT_NEAR(w.samples[size_t(ch)], 0.5f, 0.02f);
        // After a successful conversion, no out.wav.part is left beside the output.
        EXPECT_FALSE(QFile::exists(out + QStringLiteral(".part")));
    }
    // No template: the program's usual 22050 Hz mono 16-bit.
    const QString out = dir.path(QStringLiteral("plain.wav"));
    // An empty template path selects the default format.
    ASSERT_TRUE(WordSoundMaker::convertToFormatOf(src, out, QString()));
    EXPECT_EQ(readWave(out).info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    // Not a wave file: refused with the reason, nothing written.
    dir.write(QStringLiteral("bad.wav"), "not a wave");
    QString error;
    // The reason comes back through the error pointer, and x.wav is never created.
    EXPECT_FALSE(WordSoundMaker::convertToFormatOf(dir.path(QStringLiteral("bad.wav")),
                                                      dir.path(QStringLiteral("x.wav")), QString(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.path(QStringLiteral("x.wav"))));
}

TEST_F(SoundFormatTest, SynthesisSaysTheTranscriptionInTheTemplatesFormat)
{
    // An empty espeakProgram() means espeak-ng was not found, and the test cannot run.
    if (WordSoundMaker::espeakProgram().isEmpty())
        GTEST_SKIP() << "espeak-ng is not installed";
    // synthesise takes no format argument, so the 16 kHz mono format must come from the template
    // found through the context.
    templateFile(16000, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    const QString out = dir.path(QStringLiteral("pit.wav"));
    QString error;
    ASSERT_TRUE(WordSoundMaker::synthesise(QStringLiteral("pɪt"), out, &error)) << error.toStdString();
    const WaveContents w = readWave(out);
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.info.samplerate, 16000);
    EXPECT_EQ(w.info.channels, 1);
    EXPECT_GT(w.info.frames, 16000 / 10);
    // The peak of absolute sample values must pass 0.05, which rules out a silent file of the
    // right length.
    float peak = 0;
    for (float s : w.samples)
        peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.05f) << "a voice, not silence";
    // A longer word gives a longer sound.
    const QString longer = dir.path(QStringLiteral("long.wav"));
    ASSERT_TRUE(WordSoundMaker::synthesise(QStringLiteral("ˌɪntəˈnæʃənəl"), longer, &error));
    EXPECT_GT(readWave(longer).info.frames, w.info.frames);

    // Tone letters alone map to no phonemes, so synthesis is refused and the error says "no
    // sound".
    EXPECT_FALSE(WordSoundMaker::synthesise(QStringLiteral("˥˩"), out, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("no sound")));
}

TEST_F(SoundFormatTest, RecordingAWordKeepsTheKnownInputInTheTemplatesFormat)
{
    // SDL's disk driver reads capture input from disk.inFile(), so what is recorded is known in
    // advance.
    DiskAudio disk;
    templateFile(16000, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_24);
    // Three seconds of input means capture never runs dry before the recording stops at 450 ms on
    // the test's clock.
    const qint64 inputFrames = 16000 * 3; // still speaking when the meter is read
    // The input is made at 24-bit depth, so the 24-bit recording can be compared with it sample
    // for sample.
    const auto input = knownSamples(inputFrames, 2, 24, 441.0, 16000);
    writeRawFloat(disk.inFile(), input);

    // With the manual clock installed, the recorder's time moves only on clock.advance. The length
    // is therefore set by the test: 450 ms at 16000 Hz gives 7200 frames, however much the device
    // captured in real time.
    ManualClock clock;
    ScopedClock useClock(&clock);
    WaveDevice dev;
    WordRecorder rec(&dev);
    QSignalSpy finished(&rec, &WordRecorder::finished);
    QSignalSpy levels(&rec, &WordRecorder::levelChanged);
    ASSERT_TRUE(rec.start());
    // The device tag reads "Busy" while recording and is emptied again after stop().
    EXPECT_EQ(dev.tag, QStringLiteral("Busy")) << "no other sound meanwhile";
    // This waits in real time until more than 450 ms of input has been captured, so the cut at 450
    // ms falls inside captured data.
    ASSERT_TRUE(waitUntil([&] { return dev.capturedMs() >= 600; }));
    clock.advance(450);
    EXPECT_GT(levels.count(), 1) << "the meter moves with the status ticks";
    float loudest = 0;
    for (const auto &args : levels)
        loudest = std::max(loudest, args[0].toFloat());
    // The known input peaks at 0.5, so the loudest reported level should match it.
    EXPECT_NEAR(loudest, 0.5f, 0.01f) << "the input's peak";
    rec.stop();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(dev.tag.isEmpty());
    ASSERT_TRUE(rec.hasRecording());
    const WaveContents w = readWave(rec.recordingFile());
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.info.samplerate, 16000);
    EXPECT_EQ(w.info.channels, 2);
    EXPECT_EQ(w.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_24);
    ASSERT_EQ(w.info.frames, 16000 * 450 / 1000);
    // ASSERT stops at the first differing sample instead of reporting thousands.
    for (size_t i = 0; i < w.samples.size(); ++i)
        ASSERT_EQ(w.samples[i], input[i]) << "sample " << i;

    // Into the list's sound folder under the word's free name.
    QDir().mkpath(dir.path(QStringLiteral("snd")));
    // The snd folder is empty, so the free name for "Pit" is pit.wav, and the stored copy keeps
    // every frame.
    const QString name = WordSoundMaker::freeSoundFileName(dir.path(QStringLiteral("snd")), QStringLiteral("Pit"));
    ASSERT_TRUE(WordSoundMaker::storeSound(rec.recordingFile(), dir.path(QStringLiteral("snd")), name, false));
    EXPECT_EQ(readWave(dir.path(QStringLiteral("snd/pit.wav"))).info.frames, w.info.frames);
}

TEST_F(SoundFormatTest, ARecordingEndsAtTenSecondsAndABusyDeviceIsRefused)
{
    DiskAudio disk;
    // Twelve seconds of constant 0.25 at 22050 Hz mono; no template file is written, so the
    // default format applies.
    writeRawFloat(disk.inFile(), std::vector<float>(22050 * 12, 0.25f));
    ManualClock clock;
    ScopedClock useClock(&clock);
    WaveDevice dev;
    WordRecorder rec(&dev);

    // A set tag marks the device as taken, and start() fails with the busy message.
    dev.tag.set();
    QString error;
    EXPECT_FALSE(rec.start(&error));
    EXPECT_EQ(error, QStringLiteral("The sound device is busy."));
    dev.tag.clear();

    QSignalSpy finished(&rec, &WordRecorder::finished);
    ASSERT_TRUE(rec.start());
    // The test waits up to 60 s of real time until 10.2 s is captured, more than the limit, so
    // only the limit can end the recording.
    ASSERT_TRUE(waitUntil([&] { return dev.capturedMs() >= 10200; }, 60000));
    // At 9.9 s it is still recording. The next 200 ms take it to 10.1 s, past the ten-second
    // limit, so it stops on its own and finished fires once.
    clock.advance(9900);
    EXPECT_TRUE(rec.isRecording());
    clock.advance(200);
    EXPECT_EQ(finished.count(), 1) << "stopped by the limit";
    EXPECT_FALSE(rec.isRecording());
    const WaveContents w = readWave(rec.recordingFile());
    ASSERT_TRUE(w.ok);
    // The file holds exactly 220500 frames, even though 10.2 s was captured and the clock reached
    // 10.1 s.
    EXPECT_EQ(w.info.frames, 22050 * 10) << "ten seconds, no more";
}

} // namespace
