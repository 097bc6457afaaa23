// Recording and comparison without a frame: a fake window layer takes the
// button states, beeps and the active child; SDL's disk driver gives the
// learner a known voice and a manual clock the two-second limit.
#include "foundation/ManualClock.h"
#include "foundation/QuilletChild.h"
#include "foundation/ApplicationContext.h"
#include "audio/AudioTestSupport.h"
#include "audio/Recording.h"
#include "audio/RecordingUi.h"
#include "audio/WaveDevice.h"
#include "support/TempProgramFolder.h"

#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

using namespace audiotest;

namespace {

class SampleChild : public QuilletChild {
public:
    QString name() const override { return QStringLiteral("frmDispVow"); }
    QWidget *widget() override { return nullptr; }
    void play(int button) override
    {
        plays << button;
        programWaveDevice()->tag.set();
        programWaveDevice()->wait = true;
        playWaveFile(QStringLiteral("Vow-01W.wav"));
        programWaveDevice()->tag.clear();
    }
    void updateAfterRecordAndPlayback() override { ++updates; }
    QList<int> plays;
    int updates = 0;
};

// Keeps the down buttons in a set and counts beeps. It reports the given child as the active one.
// Each recordingStateChanged appends the attached recording's current button set to shown, or an
// empty string when no recording is attached.
class FakeUi : public RecordingUi {
public:
    bool isButtonDown(const QString &key) const override { return down.contains(key); }
    void setButtonDown(const QString &key, bool downFlag) override
    {
        if (downFlag)
            down.insert(key);
        else
            down.remove(key);
    }
    void beep() override { ++beeps; }
    QuilletChild *activeChild() const override { return child; }
    void recordingStateChanged() override { shown << (recording ? recording->buttonSet() : QString()); }

    QSet<QString> down;
    int beeps = 0;
    QuilletChild *child = nullptr;
    Recording *recording = nullptr;
    QStringList shown; // the button sets the window layer was asked to show
};

// Builds a sound folder with a silent 16 kHz mono template and a 3200-frame sample, gives the disk
// driver's capture a steady 0.25, and installs the device program-wide. The members are declared
// so that the clock is in use before the device and the Recording are made.
struct RecordingRig {
    RecordingRig()
    {
        appContext().templateWav = QStringLiteral("template.wav");
        appContext().recordingFile = QStringLiteral("~ipa-wav.tmp");
        appContext().tempFolder = folder.path(QStringLiteral("tmp/"));
        appContext().soundFolder = folder.path(QStringLiteral("Sounds/"));
        writeWave(folder.path(QStringLiteral("Sounds/template.wav")), 16000, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                  std::vector<float>(1600, 0.0f));
        writeWave(folder.path(QStringLiteral("Sounds/Vow-01W.wav")), 16000, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                  knownSamples(3200, 1, 16, 441.0, 16000));
        writeRawFloat(disk.inFile(), std::vector<float>(48000, 0.25f));
        setProgramWaveDevice(&device);
        ui.child = &child;
        ui.recording = &recording;
        // Without these two links the Recording would hear neither of a play's end nor of the
        // status ticks that let it notice the two-second limit.
        QObject::connect(&device, &WaveDevice::done, &recording, &Recording::waveDone);
        QObject::connect(&device, &WaveDevice::statusUpdate, &recording, &Recording::waveStatusUpdated);
        // Only plays that run to their natural end are listed, by file name, so a stopped play
        // never shows up in played.
        QObject::connect(&device, &WaveDevice::playEnded, [this](quint64, bool natural) {
            if (natural)
                played << QFileInfo(device.fileName).fileName();
        });
    }
    // Clears the program-wide pointer so it never outlives the device member.
    ~RecordingRig() { setProgramWaveDevice(nullptr); }

    // The capture runs on real time while the clock is manual. Waiting for 2.1 s of captured input
    // makes sure there is sound behind the two seconds before the clock jumps. At 100 ms short of
    // the limit the device must still record; the last 100 ms brings the tick that ends the
    // recording.
    void recordUntilTheLimit()
    {
        ui.setButtonDown(QStringLiteral("Record"), true);
        recording.recordSound(true);
        ASSERT_EQ(device.mode(), WaveDevice::Recording);
        ASSERT_TRUE(waitUntil([&] { return device.capturedMs() >= 2100; }));
        clock.advance(Recording::limitMs - 100);
        ASSERT_EQ(device.mode(), WaveDevice::Recording);
        clock.advance(100);
    }

    TempProgramFolder folder;
    DiskAudio disk;
    ManualClock clock;
    ScopedClock useClock{&clock};
    WaveDevice device;
    FakeUi ui;
    SampleChild child;
    Recording recording{&device, ui};
    QStringList played;
};

} // namespace

TEST(Recording, RefusedWhileTheDeviceIsBusy)
{
    RecordingRig r;
    r.device.tag.set(); // a sample plays
    const struct {
        const char *button;
        std::function<void()> press;
    } cases[] = {
        {"Record", [&] { r.recording.recordSound(true); }},
        {"PlayRec", [&] { r.recording.playRecording(true, false); }},
        {"PlayRecSpeaker", [&] { r.recording.playRecording(true, true); }},
    };
    int beeps = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        r.ui.setButtonDown(QString::fromLatin1(c.button), true);
        c.press();
        // The expected count rises by one per case, so every refused press beeps exactly once.
        EXPECT_EQ(r.ui.beeps, ++beeps);
        EXPECT_FALSE(r.ui.isButtonDown(QString::fromLatin1(c.button)));
        EXPECT_EQ(r.device.mode(), WaveDevice::NotOpen);
        EXPECT_TRUE(r.recording.buttonSet().isEmpty());
        EXPECT_FALSE(r.recording.locksMenus());
    }
    // A refused press never asks the window layer to show a button set.
    EXPECT_TRUE(r.ui.shown.isEmpty());
}

TEST(Recording, StopsByItselfAtTheLimitAndHandsTheToolbarBack)
{
    RecordingRig r;
    r.ui.setButtonDown(QStringLiteral("Record"), true);
    r.recording.recordSound(true);
    EXPECT_EQ(r.recording.buttonSet(), QStringLiteral("Record;StopRec;"));
    EXPECT_FALSE(r.device.tag.isEmpty());
    r.recordUntilTheLimit();
    EXPECT_EQ(r.device.mode(), WaveDevice::NotOpen);
    EXPECT_FALSE(r.ui.isButtonDown(QStringLiteral("Record")));
    EXPECT_TRUE(r.device.tag.isEmpty());
    EXPECT_TRUE(r.recording.buttonSet().isEmpty());
    EXPECT_GE(r.child.updates, 1);
    // Two seconds in the template's format: 16 kHz mono.
    const WaveContents rec = readWave(appContext().tempFolder + appContext().recordingFile);
    ASSERT_TRUE(rec.ok);
    EXPECT_EQ(rec.info.samplerate, 16000);
    EXPECT_EQ(rec.info.channels, 1);
    // 32000 frames is two seconds at 16 kHz. The 160-frame slack is 10 ms.
    EXPECT_NEAR(double(rec.info.frames), 32000.0, 160.0);
}

TEST(Recording, ComparisonPlaysTheLearnerThenTheSampleWithMenusLocked)
{
    RecordingRig r;
    r.recordUntilTheLimit();
    r.ui.shown.clear();
    VirtualTime vt(r.clock);
    bool lockedDuringSample = false;
    QString setDuringSample;
    r.ui.setButtonDown(QStringLiteral("PlayRecSpeaker"), true);
    // This fires after both plays. The values kept are those from the sample's end, taken before
    // the Recording hands the menus and buttons back.
    QObject::connect(&r.device, &WaveDevice::playEnded, [&](quint64, bool) {
        lockedDuringSample = r.recording.locksMenus();
        setDuringSample = r.recording.buttonSet();
    });
    r.recording.playRecording(true, true);
    // The comparison is over once PlayRecSpeaker has come back up.
    ASSERT_TRUE(waitUntil([&] { return !r.ui.isButtonDown(QStringLiteral("PlayRecSpeaker")); }));
    EXPECT_EQ(r.played, (QStringList{QStringLiteral("~ipa-wav.tmp"), QStringLiteral("Vow-01W.wav")}));
    // The child's play runs once, for button 0.
    EXPECT_EQ(r.child.plays, QList<int>{0});
    EXPECT_TRUE(lockedDuringSample);
    EXPECT_EQ(setDuringSample, QStringLiteral("StopRec;PlayRecSpeaker;"));
    EXPECT_FALSE(r.recording.locksMenus());
    EXPECT_TRUE(r.recording.buttonSet().isEmpty());
    EXPECT_FALSE(r.recording.comparing());
    // The first set shown is the comparison's own; the last, empty, marks its end.
    EXPECT_EQ(r.ui.shown.first(), QStringLiteral("StopRec;PlayRecSpeaker;"));
    EXPECT_EQ(r.ui.shown.last(), QString());
}
