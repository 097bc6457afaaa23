// Recording a word from the sound file dialog's Record: the frame's own
// device through SDL's disk driver fed a known input, the learner's
// two-second end not applied to it, and saving under a free or replaced name.
#include "WordListWindowFixture.h"

#include "audio/AudioTestSupport.h"
#include "support/ModalDriver.h"
#include "wordlists/WordRecorder.h"
#include "wordlists/ui/RecordWordDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace audiotest;

namespace {

class WordRecordingTest : public WordListWindowTest {
protected:
    void SetUp() override
    {
        WordListWindowTest::SetUp();
        appContext().templateWav = QStringLiteral("template.wav");
        // A template of 2205 mono 16-bit frames at 22050 Hz is written into the Sounds folder.
        ASSERT_TRUE(writeWave(dir.path(QStringLiteral("Sounds/template.wav")), 22050, 1,
                              SF_FORMAT_WAV | SF_FORMAT_PCM_16, knownSamples(2205, 1, 16)));
        // Four seconds of known samples at 22050 Hz are written as the disk driver's input, so a
        // recording can be checked sample by sample.
        input = knownSamples(22050 * 4, 1, 16, 300.0);
        writeRawFloat(disk.inFile(), input);
        folder = dir.path(QStringLiteral("lists/Sounds"));
    }
    // Records ms of the known input on the frame's device.
    void record(RecordWordDialog &rec, qint64 ms)
    {
        rec.recordButtonClicked();
        ASSERT_TRUE(rec.recorder()->isRecording());
        EXPECT_EQ(rec.recordButton->text(), QStringLiteral("&Stop"));
        // The test waits for real captured audio to pass the wanted length by 100 ms, so the
        // recording has enough samples. Only then does the manual clock set how long it lasted.
        ASSERT_TRUE(waitUntil([&] { return frame->waveDevice->capturedMs() >= ms + 100; }));
        clock.advance(ms);
        ASSERT_TRUE(rec.recorder()->isRecording()) << "no two-second end for a word";
        rec.recordButtonClicked();
        EXPECT_FALSE(rec.recorder()->isRecording());
        EXPECT_TRUE(rec.saveButton->isEnabled());
    }

    DiskAudio disk;
    std::vector<float> input;
    QString folder;
    ModalDriver driver;
};

TEST_F(WordRecordingTest, ARecordingLongerThanTheLearnersIsSavedUnderTheWordsName)
{
    RecordWordDialog rec(frame.get(), frame->waveDevice);
    rec.setWord(QStringLiteral("Pit"), QStringLiteral("pɪt"), folder);
    EXPECT_EQ(rec.nameEdit->text(), QStringLiteral("pit-2.wav")) << "pit.wav is taken";
    EXPECT_FALSE(rec.saveButton->isEnabled());
    record(rec, 2500);
    EXPECT_EQ(rec.timeLabel->text(), QStringLiteral("2.5 of 10 s")) << "the timer keeps the recorded length";
    ASSERT_TRUE(rec.saveButtonClicked());
    EXPECT_EQ(rec.savedName(), QStringLiteral("pit-2.wav"));
    const WaveContents w = readWave(folder + QStringLiteral("/pit-2.wav"));
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.info.samplerate, 22050);
    EXPECT_EQ(w.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    // 2.5 s at 22050 Hz gives 55125 frames, the length set by the clock, not the audio captured.
    ASSERT_EQ(w.info.frames, 22050 * 25 / 10);
    for (size_t i = 0; i < w.samples.size(); ++i)
        ASSERT_EQ(w.samples[i], input[i]) << "sample " << i;
    // An empty tag means the device is no longer marked busy after the save.
    EXPECT_TRUE(frame->waveDevice->tag.isEmpty());
}

TEST_F(WordRecordingTest, ANameTakenIsReplacedOnlyOnYes)
{
    RecordWordDialog rec(frame.get(), frame->waveDevice);
    rec.setWord(QStringLiteral("Pit"), QStringLiteral("pɪt"), folder);
    record(rec, 300);
    // The typed name is lower-cased and given .wav, so it clashes with pit.wav.
    rec.nameEdit->setText(QStringLiteral("PIT"));
    driver.answer(QMessageBox::No);
    EXPECT_FALSE(rec.saveButtonClicked());
    EXPECT_EQ(driver.texts.last(), QStringLiteral("pit.wav already exists. Do you want to replace it?"));
    // Four bytes is the "RIFF" stub that SetUp wrote, so the file is unchanged after No.
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("/pit.wav")).size(), 4) << "left alone";
    driver.answer(QMessageBox::Yes);
    EXPECT_TRUE(rec.saveButtonClicked());
    EXPECT_EQ(rec.savedName(), QStringLiteral("pit.wav"));
    // The replacement holds 300 ms at 22050 Hz, which is 6615 frames.
    EXPECT_EQ(readWave(folder + QStringLiteral("/pit.wav")).info.frames, 22050 * 3 / 10);
}

TEST_F(WordRecordingTest, ABusyDeviceIsToldAndNothingStarts)
{
    RecordWordDialog rec(frame.get(), frame->waveDevice);
    rec.setWord(QStringLiteral("Pit"), QStringLiteral("pɪt"), folder);
    // With the tag set, the device counts as busy, so Record shows the message answered with Ok
    // instead of starting.
    frame->waveDevice->tag.set();
    driver.answer(QMessageBox::Ok);
    rec.recordButtonClicked();
    EXPECT_FALSE(rec.recorder()->isRecording());
    EXPECT_EQ(driver.texts.value(0), QStringLiteral("The sound device is busy."));
    frame->waveDevice->tag.clear();
}

} // namespace
