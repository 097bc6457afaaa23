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
    QString Name() const override { return QStringLiteral("frmDispVow"); }
    QWidget *Widget() override { return nullptr; }
    void Play(int iButton) override
    {
        plays << iButton;
        gWaveDevice->Tag.Set();
        gWaveDevice->Wait = true;
        PlayWaveFile(QStringLiteral("Vow-01W.wav"));
        gWaveDevice->Tag.clear();
    }
    void UpdateAfterRecordAndPlayback() override { ++updates; }
    QList<int> plays;
    int updates = 0;
};

class FakeUi : public RecordingUi {
public:
    bool IsButtonDown(const QString &sKey) const override { return down.contains(sKey); }
    void SetButtonDown(const QString &sKey, bool bDown) override
    {
        if (bDown)
            down.insert(sKey);
        else
            down.remove(sKey);
    }
    void Beep() override { ++beeps; }
    QuilletChild *ActiveChild() const override { return child; }
    void RecordingStateChanged() override { shown << (recording ? recording->ButtonSet() : QString()); }

    QSet<QString> down;
    int beeps = 0;
    QuilletChild *child = nullptr;
    Recording *recording = nullptr;
    QStringList shown; // the button sets the window layer was asked to show
};

struct RecordingRig {
    RecordingRig()
    {
        gsTemplateWav = QStringLiteral("template.wav");
        gsRecordingFile = QStringLiteral("~ipa-wav.tmp");
        gsTempPath = folder.path(QStringLiteral("tmp/"));
        gsSoundPath = folder.path(QStringLiteral("Sounds/"));
        WriteWave(folder.path(QStringLiteral("Sounds/template.wav")), 16000, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                  std::vector<float>(1600, 0.0f));
        WriteWave(folder.path(QStringLiteral("Sounds/Vow-01W.wav")), 16000, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                  KnownSamples(3200, 1, 16, 441.0, 16000));
        WriteRawFloat(disk.InFile(), std::vector<float>(48000, 0.25f));
        gWaveDevice = &device;
        ui.child = &child;
        ui.recording = &recording;
        QObject::connect(&device, &WaveDevice::Done, &recording, &Recording::mciIPA_Done);
        QObject::connect(&device, &WaveDevice::StatusUpdate, &recording, &Recording::mciIPA_StatusUpdate);
        QObject::connect(&device, &WaveDevice::PlayEnded, [this](quint64, bool bNatural) {
            if (bNatural)
                played << QFileInfo(device.FileName).fileName();
        });
    }
    ~RecordingRig() { gWaveDevice = nullptr; }

    void RecordUntilTheLimit()
    {
        ui.SetButtonDown(QStringLiteral("Record"), true);
        recording.RecordSound(true);
        ASSERT_EQ(device.Mode(), WaveDevice::Recording);
        ASSERT_TRUE(WaitUntil([&] { return device.CapturedMs() >= 2100; }));
        clock.Advance(Recording::LimitMs - 100);
        ASSERT_EQ(device.Mode(), WaveDevice::Recording);
        clock.Advance(100);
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
    r.device.Tag.Set(); // a sample plays
    const struct {
        const char *button;
        std::function<void()> press;
    } cases[] = {
        {"Record", [&] { r.recording.RecordSound(true); }},
        {"PlayRec", [&] { r.recording.PlayRecording(true, false); }},
        {"PlayRecSpeaker", [&] { r.recording.PlayRecording(true, true); }},
    };
    int beeps = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        r.ui.SetButtonDown(QString::fromLatin1(c.button), true);
        c.press();
        EXPECT_EQ(r.ui.beeps, ++beeps);
        EXPECT_FALSE(r.ui.IsButtonDown(QString::fromLatin1(c.button)));
        EXPECT_EQ(r.device.Mode(), WaveDevice::NotOpen);
        EXPECT_TRUE(r.recording.ButtonSet().isEmpty());
        EXPECT_FALSE(r.recording.LocksMenus());
    }
    EXPECT_TRUE(r.ui.shown.isEmpty());
}

TEST(Recording, StopsByItselfAtTheLimitAndHandsTheToolbarBack)
{
    RecordingRig r;
    r.ui.SetButtonDown(QStringLiteral("Record"), true);
    r.recording.RecordSound(true);
    EXPECT_EQ(r.recording.ButtonSet(), QStringLiteral("Record;StopRec;"));
    EXPECT_FALSE(r.device.Tag.isEmpty());
    r.RecordUntilTheLimit();
    EXPECT_EQ(r.device.Mode(), WaveDevice::NotOpen);
    EXPECT_FALSE(r.ui.IsButtonDown(QStringLiteral("Record")));
    EXPECT_TRUE(r.device.Tag.isEmpty());
    EXPECT_TRUE(r.recording.ButtonSet().isEmpty());
    EXPECT_GE(r.child.updates, 1);
    // Two seconds in the template's format: 16 kHz mono.
    const WaveContents rec = ReadWave(gsTempPath + gsRecordingFile);
    ASSERT_TRUE(rec.ok);
    EXPECT_EQ(rec.info.samplerate, 16000);
    EXPECT_EQ(rec.info.channels, 1);
    EXPECT_NEAR(double(rec.info.frames), 32000.0, 160.0);
}

TEST(Recording, ComparisonPlaysTheLearnerThenTheSampleWithMenusLocked)
{
    RecordingRig r;
    r.RecordUntilTheLimit();
    r.ui.shown.clear();
    VirtualTime vt(r.clock);
    bool lockedDuringSample = false;
    QString setDuringSample;
    r.ui.SetButtonDown(QStringLiteral("PlayRecSpeaker"), true);
    QObject::connect(&r.device, &WaveDevice::PlayEnded, [&](quint64, bool) {
        lockedDuringSample = r.recording.LocksMenus();
        setDuringSample = r.recording.ButtonSet();
    });
    r.recording.PlayRecording(true, true);
    ASSERT_TRUE(WaitUntil([&] { return !r.ui.IsButtonDown(QStringLiteral("PlayRecSpeaker")); }));
    EXPECT_EQ(r.played, (QStringList{QStringLiteral("~ipa-wav.tmp"), QStringLiteral("Vow-01W.wav")}));
    EXPECT_EQ(r.child.plays, QList<int>{0});
    EXPECT_TRUE(lockedDuringSample);
    EXPECT_EQ(setDuringSample, QStringLiteral("StopRec;PlayRecSpeaker;"));
    EXPECT_FALSE(r.recording.LocksMenus());
    EXPECT_TRUE(r.recording.ButtonSet().isEmpty());
    EXPECT_FALSE(r.recording.Comparing());
    EXPECT_EQ(r.ui.shown.first(), QStringLiteral("StopRec;PlayRecSpeaker;"));
    EXPECT_EQ(r.ui.shown.last(), QString());
}
