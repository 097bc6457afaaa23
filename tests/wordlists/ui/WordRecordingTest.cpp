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
        gsTemplateWav = QStringLiteral("template.wav");
        ASSERT_TRUE(WriteWave(dir.path(QStringLiteral("Sounds/template.wav")), 22050, 1,
                              SF_FORMAT_WAV | SF_FORMAT_PCM_16, KnownSamples(2205, 1, 16)));
        input = KnownSamples(22050 * 4, 1, 16, 300.0);
        WriteRawFloat(disk.InFile(), input);
        folder = dir.path(QStringLiteral("lists/Sounds"));
    }
    // Records iMs of the known input on the frame's device.
    void Record(RecordWordDialog &rec, qint64 iMs)
    {
        rec.cmdRecord_Click();
        ASSERT_TRUE(rec.Recorder()->IsRecording());
        EXPECT_EQ(rec.cmdRecord->text(), QStringLiteral("&Stop"));
        ASSERT_TRUE(WaitUntil([&] { return frame->mciIPA->CapturedMs() >= iMs + 100; }));
        clock.Advance(iMs);
        ASSERT_TRUE(rec.Recorder()->IsRecording()) << "no two-second end for a word";
        rec.cmdRecord_Click();
        EXPECT_FALSE(rec.Recorder()->IsRecording());
        EXPECT_TRUE(rec.cmdSave->isEnabled());
    }

    DiskAudio disk;
    std::vector<float> input;
    QString folder;
    ModalDriver driver;
};

TEST_F(WordRecordingTest, ARecordingLongerThanTheLearnersIsSavedUnderTheWordsName)
{
    RecordWordDialog rec(frame.get(), frame->mciIPA);
    rec.SetWord(QStringLiteral("Pit"), QStringLiteral("pɪt"), folder);
    EXPECT_EQ(rec.txtName->text(), QStringLiteral("pit-2.wav")) << "pit.wav is taken";
    EXPECT_FALSE(rec.cmdSave->isEnabled());
    Record(rec, 2500);
    EXPECT_EQ(rec.lblTime->text(), QStringLiteral("2.5 of 10 s")) << "the timer keeps the recorded length";
    ASSERT_TRUE(rec.cmdSave_Click());
    EXPECT_EQ(rec.SavedName(), QStringLiteral("pit-2.wav"));
    const WaveContents w = ReadWave(folder + QStringLiteral("/pit-2.wav"));
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.info.samplerate, 22050);
    EXPECT_EQ(w.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    ASSERT_EQ(w.info.frames, 22050 * 25 / 10);
    for (size_t i = 0; i < w.samples.size(); ++i)
        ASSERT_EQ(w.samples[i], input[i]) << "sample " << i;
    EXPECT_TRUE(frame->mciIPA->Tag.isEmpty());
}

TEST_F(WordRecordingTest, ANameTakenIsReplacedOnlyOnYes)
{
    RecordWordDialog rec(frame.get(), frame->mciIPA);
    rec.SetWord(QStringLiteral("Pit"), QStringLiteral("pɪt"), folder);
    Record(rec, 300);
    rec.txtName->setText(QStringLiteral("PIT"));
    driver.Answer(QMessageBox::No);
    EXPECT_FALSE(rec.cmdSave_Click());
    EXPECT_EQ(driver.texts.last(), QStringLiteral("pit.wav already exists. Do you want to replace it?"));
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("/pit.wav")).size(), 4) << "left alone";
    driver.Answer(QMessageBox::Yes);
    EXPECT_TRUE(rec.cmdSave_Click());
    EXPECT_EQ(rec.SavedName(), QStringLiteral("pit.wav"));
    EXPECT_EQ(ReadWave(folder + QStringLiteral("/pit.wav")).info.frames, 22050 * 3 / 10);
}

TEST_F(WordRecordingTest, ABusyDeviceIsToldAndNothingStarts)
{
    RecordWordDialog rec(frame.get(), frame->mciIPA);
    rec.SetWord(QStringLiteral("Pit"), QStringLiteral("pɪt"), folder);
    frame->mciIPA->Tag.Set();
    driver.Answer(QMessageBox::Ok);
    rec.cmdRecord_Click();
    EXPECT_FALSE(rec.Recorder()->IsRecording());
    EXPECT_EQ(driver.texts.value(0), QStringLiteral("The sound device is busy."));
    frame->mciIPA->Tag.clear();
}

} // namespace
