// The frame's recording, playback and comparison of the learner's sound,
// driven through the toolbar on SDL's disk driver and a virtual clock.
#include "audio/AudioTestSupport.h"
#include "foundation/QuilletChild.h"
#include "foundation/ApplicationContext.h"
#include "shell/MainWindow.h"
#include "audio/WaveDevice.h"
#include "support/TempProgramFolder.h"

#include <QAction>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace audiotest;

namespace {

// The toolbar set the chart asks for. Separators appear in it like buttons; now() leaves them out
// of the enabled list.
const QString kVowelSet = QStringLiteral(
    "PlayOnly;PlaySeparator;Record;StopRec;PlayRec;PlayRecSpeaker;RecSeparator;Test;TestSeparator;Exit;");
const QString kSample = QStringLiteral("Vow-01a.wav");

// A chart window as far as sound goes: its toolbar set and the busy-tag
// protocol of its Play.
class FakeChart : public QWidget, public QuilletChild {
public:
    QString name() const override { return QStringLiteral("frmDispVow"); }
    QWidget *widget() override { return this; }
    QString toolbarButtons() const override { return kVowelSet; }
    void updateAfterRecordAndPlayback() override
    {
        ++updates;
        // Calls the base so that whatever the base class does after a recording or playback still
        // runs.
        QuilletChild::updateAfterRecordAndPlayback();
    }
    // Returns at once while the busy tag is set, so a sample never starts over another sound.
    // Otherwise it counts the play and runs onPlay just before the sample starts. It then plays
    // the sample with the tag and the wait flag, the way the chart windows do.
    void play(int) override
    {
        if (!programWaveDevice()->tag.isEmpty())
            return;
        ++plays;
        // Lets a test take the frame's state at the moment the sample is about to play.
        if (onPlay)
            onPlay();
        programWaveDevice()->tag.set();
        programWaveDevice()->wait = true;
        playWaveFile(kSample);
        programWaveDevice()->tag.clear();
    }
    int plays = 0;
    int updates = 0;
    std::function<void()> onPlay;
};

// Tick and end times that fall late, as real timers do.
class LateClock : public ManualClock {
public:
    // Every scheduled call lands 37 ms late, end times included. Each tick is scheduled from a
    // late one, so the lag builds up and the ticks drift off the 100 ms grid.
    void callAt(qint64 atMs, QObject *context, std::function<void()> fn) override
    {
        ManualClock::callAt(atMs + 37, context, std::move(fn));
    }
};

// What the state table of the recording procedures speaks of.
struct State {
    QString down;    // two-state buttons down
    bool busy;       // busy tag set
    bool menus;      // File, Test, Window, Help enabled
    QString enabled; // visible buttons enabled
    bool operator==(const State &o) const
    {
        return down == o.down && busy == o.busy && menus == o.menus && enabled == o.enabled;
    }
};

// Lets gtest print a State when a comparison fails.
std::ostream &operator<<(std::ostream &os, const State &s)
{
    return os << "{down=" << s.down.toStdString() << " busy=" << s.busy << " menus=" << s.menus
              << " enabled=" << s.enabled.toStdString() << "}";
}

// Every visible button with a recording on hand. Before anything has been recorded, PlayRec and
// PlayRecSpeaker are missing, as in kIdleBeforeRecording.
const QString kAllEnabled = QStringLiteral("PlayOnly;Record;PlayRec;PlayRecSpeaker;Test;Exit;");
const State kIdle{QString(), false, true, kAllEnabled};
const State kIdleBeforeRecording{QString(), false, true, QStringLiteral("PlayOnly;Record;Test;Exit;")};

// Drives the real MainWindow on the disk driver. It sets up a silent 22050 Hz mono template, a
// 4410-frame sample (0.2 s) and one second of steady 0.25 input, and adds a FakeChart as the
// frame's child.
struct Harness {
    explicit Harness(Clock *useClock = nullptr)
    {
        appContext().templateWav = QStringLiteral("template.wav");
        appContext().recordingFile = QStringLiteral("~ipa-wav.tmp");
        writeWave(folder.path(QStringLiteral("Sounds/template.wav")), 22050, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                  std::vector<float>(2205, 0.0f));
        writeWave(folder.path(QStringLiteral("Sounds/") + kSample), 22050, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                  knownSamples(22050 / 5, 1, 16));
        // The learner says a steady 0.25 for a second.
        writeRawFloat(disk.inFile(), std::vector<float>(22050, 0.25f));
        // The given clock, such as a LateClock, replaces the harness's own. It is put in use
        // before the frame is made.
        scopedClock = std::make_unique<ScopedClock>(useClock ? useClock : &clock);
        frame = std::make_unique<MainWindow>();
        // The frame's own device; the harness does not own it.
        dev = frame->waveDevice;
        chart = new FakeChart();
        frame->addChild(chart);
        QObject::connect(dev, &WaveDevice::playEnded, [this](quint64, bool natural) {
            if (natural)
                played << QFileInfo(dev->fileName).fileName();
        });
    }
    ~Harness()
    {
        // A test may already have reset the frame, hence the check.
        if (frame)
            frame->close();
    }
    // Triggers the action as a user's click would. The test fails if the frame has no button for
    // the key.
    void click(const QString &key)
    {
        QAction *a = frame->button(key);
        ASSERT_TRUE(a);
        a->trigger();
    }
    // Reads the state table's four columns. menus is true only when File, Test, Window and Help
    // are all enabled. When they disagree, "(menus mixed)" is added to down so that no State can
    // match. enabled lists the visible, enabled, non-separator buttons in buttonKeys order, e.g.
    // "Record;StopRec;" while recording.
    State now() const
    {
        State s{};
        for (const char *k : {"Record", "PlayRec", "PlayRecSpeaker"})
            if (frame->isButtonDown(QString::fromLatin1(k)))
                s.down += QString::fromLatin1(k) + QLatin1Char(';');
        s.busy = !dev->tag.isEmpty();
        const bool file = frame->fileAction->isEnabled();
        const bool same = frame->testAction->isEnabled() == file && frame->windowAction->isEnabled() == file &&
                          frame->helpAction->isEnabled() == file;
        s.menus = same && file;
        if (!same)
            s.down += QStringLiteral("(menus mixed)");
        for (const QString &k : MainWindow::buttonKeys()) {
            QAction *a = frame->button(k);
            if (a->isVisible() && !a->isSeparator() && !k.endsWith(QLatin1String("Separator")) && a->isEnabled())
                s.enabled += k + QLatin1Char(';');
        }
        return s;
    }
    // Records until the stop at two seconds.
    void recordTwoSeconds()
    {
        click(QStringLiteral("Record"));
        ASSERT_EQ(dev->mode(), WaveDevice::Recording);
        ASSERT_TRUE(waitUntil([&] { return dev->capturedMs() >= 2100; }));
        clock.advance(2000);
        ASSERT_EQ(dev->mode(), WaveDevice::NotOpen);
    }
    // The file the learner's recording is saved to.
    QString recordingFile() const { return appContext().tempFolder + appContext().recordingFile; }

    TempProgramFolder folder;
    DiskAudio disk;
    ManualClock clock;
    std::unique_ptr<ScopedClock> scopedClock;
    std::unique_ptr<MainWindow> frame;
    WaveDevice *dev = nullptr;
    FakeChart *chart = nullptr;
    QStringList played;
};

} // namespace

TEST(RecordingStates, StateTableWalkedThrough)
{
    Harness h;
    State duringRecordingPlay{};
    State duringSample{};
    // These start with the opposite of the expected values, so the checks after the walk fail if a
    // callback never ran.
    bool comparingDuringRecording = false;
    bool comparingDuringSample = true;
    struct Step {
        const char *what;
        std::function<void()> act;
        State after;
    };
    const Step steps[] = {
        {"start-up: idle, no recording yet", [] {}, kIdleBeforeRecording},
        {"Record down: recording",
         [&] {
             h.click(QStringLiteral("Record"));
             EXPECT_EQ(h.dev->mode(), WaveDevice::Recording);
         },
         State{QStringLiteral("Record;"), true, true, QStringLiteral("Record;StopRec;")}},
        {"Record up: idle, playback now offered",
         [&] {
             // 600 ms of captured input lies behind the 500 ms the clock moves, so the recording
             // has real sound in it.
             ASSERT_TRUE(waitUntil([&] { return h.dev->capturedMs() >= 600; }));
             h.clock.advance(500);
             h.click(QStringLiteral("Record"));
             EXPECT_EQ(h.dev->mode(), WaveDevice::NotOpen);
         },
         kIdle},
        {"Record down again", [&] { h.click(QStringLiteral("Record")); },
         State{QStringLiteral("Record;"), true, true, QStringLiteral("Record;StopRec;")}},
        {"StopRec while recording: idle",
         [&] {
             ASSERT_TRUE(waitUntil([&] { return h.dev->capturedMs() >= 300; }));
             h.clock.advance(300);
             h.click(QStringLiteral("StopRec"));
         },
         kIdle},
        {"status tick at 2000 ms ends the recording by itself", [&] { h.recordTwoSeconds(); }, kIdle},
        {"PlayRec down: playing the recording (wait flag still False)",
         [&] {
             // With the wait flag still False, the click returns while the recording plays on.
             h.click(QStringLiteral("PlayRec"));
             EXPECT_EQ(h.dev->mode(), WaveDevice::Playing);
             EXPECT_FALSE(h.frame->comparing());
         },
         State{QStringLiteral("PlayRec;"), false, false, QStringLiteral("StopRec;PlayRec;")}},
        {"the recording's done notification: idle",
         [&] {
             VirtualTime vt(h.clock);
             ASSERT_TRUE(waitUntil([&] { return h.dev->mode() == WaveDevice::NotOpen; }));
         },
         kIdle},
        {"PlayRecSpeaker down: recording, then the sample, button down to the end",
         [&] {
             VirtualTime vt(h.clock);
             // A zero-time timer fires from inside the waiting comparison, while the recording is
             // playing. It takes the state at that point.
             QTimer::singleShot(0, [&] {
                 duringRecordingPlay = h.now();
                 comparingDuringRecording = h.frame->comparing();
             });
             // Runs as the sample begins, after the recording has played to its end.
             h.chart->onPlay = [&] {
                 duringSample = h.now();
                 comparingDuringSample = h.frame->comparing();
             };
             h.click(QStringLiteral("PlayRecSpeaker"));
             EXPECT_EQ(h.chart->plays, 1);
             EXPECT_TRUE(h.frame->isButtonDown(QStringLiteral("PlayRecSpeaker"))) << "until the sample's done";
         },
         State{QStringLiteral("PlayRecSpeaker;"), false, false, QStringLiteral("StopRec;PlayRecSpeaker;")}},
        {"the sample's done notification: idle",
         [&] { ASSERT_TRUE(waitUntil([&] { return h.now() == kIdle; })); }, kIdle},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(h.now(), s.after);
    }
    EXPECT_EQ(duringRecordingPlay,
              (State{QStringLiteral("PlayRecSpeaker;"), false, false, QStringLiteral("StopRec;PlayRecSpeaker;")}));
    EXPECT_TRUE(comparingDuringRecording);
    EXPECT_EQ(duringSample,
              (State{QStringLiteral("PlayRecSpeaker;"), false, false, QStringLiteral("StopRec;PlayRecSpeaker;")}));
    // The comparing flag is already down by the time the chart's sample starts.
    EXPECT_FALSE(comparingDuringSample);
    // The plain playback, then the comparison: recording first, sample second.
    EXPECT_EQ(h.played, (QStringList{QStringLiteral("~ipa-wav.tmp"), QStringLiteral("~ipa-wav.tmp"), kSample}));
    EXPECT_EQ(h.dev->mode(), WaveDevice::NotOpen);
    EXPECT_FALSE(h.frame->comparing());
}

TEST(RecordingStates, ComparisonWithTheWaitFlagSet)
{
    Harness h;
    h.recordTwoSeconds();
    VirtualTime vt(h.clock);
    h.dev->wait = true; // as once any chart has played
    State duringRecordingPlay{};
    QTimer::singleShot(0, [&] { duringRecordingPlay = h.now(); });
    h.click(QStringLiteral("PlayRecSpeaker"));
    // Unlike the walk above, the busy tag is set while the recording plays, because the wait flag
    // is armed.
    EXPECT_EQ(duringRecordingPlay,
              (State{QStringLiteral("PlayRecSpeaker;"), true, false, QStringLiteral("StopRec;PlayRecSpeaker;")}))
        << "busy during each play";
    ASSERT_TRUE(waitUntil([&] { return h.now() == kIdle; }));
    EXPECT_EQ(h.played, (QStringList{QStringLiteral("~ipa-wav.tmp"), kSample}));
    // What reached the device: the learner's steady 0.25 before the sample's first 0.5.
    const auto out = readRawFloat((h.dev->releaseAudio(), h.disk.outFile()));
    const auto firstOf = [&](float v) { return std::find(out.begin(), out.end(), v) - out.begin(); };
    // 0.25 comes only from the learner's input and 0.5 only from the sample, so their first
    // positions give the order of the two plays.
    EXPECT_LT(firstOf(0.25f), firstOf(0.5f));
    EXPECT_LT(firstOf(0.5f), qint64(out.size()));
}

TEST(RecordingStates, BusyDeviceRefusesRecordAndPlayback)
{
    Harness h;
    h.recordTwoSeconds();
    h.dev->tag.set(); // a chart sample plays
    for (const char *key : {"Record", "PlayRec", "PlayRecSpeaker"}) {
        SCOPED_TRACE(key);
        h.click(QString::fromLatin1(key));
        // Each refused click leaves the button up and the tag still set. It changes nothing else.
        EXPECT_EQ(h.now(), (State{QString(), true, true, kAllEnabled})) << "button back up, nothing else changed";
        EXPECT_EQ(h.dev->mode(), WaveDevice::NotOpen);
    }
    // Leaves the device unbusy for the teardown.
    h.dev->tag.clear();
}

TEST(RecordingStates, StopRecStopsTheSound)
{
    Harness h;
    h.recordTwoSeconds();
    // Plain playback, wait flag False: the sound plays on after the click.
    h.click(QStringLiteral("PlayRec"));
    ASSERT_EQ(h.dev->mode(), WaveDevice::Playing);
    h.click(QStringLiteral("StopRec"));
    EXPECT_EQ(h.now(), kIdle);
    EXPECT_EQ(h.dev->mode(), WaveDevice::NotOpen) << "the sound is stopped, as the tooltip says";

    // Stopped while the comparison plays the recording: no sample follows.
    VirtualTime vt(h.clock);
    h.dev->wait = true;
    // StopRec is clicked from inside the waiting comparison, while the recording plays and before
    // the chart could be asked for its sample.
    QTimer::singleShot(0, [&] { h.click(QStringLiteral("StopRec")); });
    h.click(QStringLiteral("PlayRecSpeaker"));
    EXPECT_EQ(h.chart->plays, 0);
    EXPECT_EQ(h.now(), kIdle);
    EXPECT_FALSE(h.frame->comparing());
    // Gives a late done notification or a sample play the chance to arrive.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(h.chart->plays, 0);
    EXPECT_TRUE(h.played.isEmpty());
}

TEST(RecordingStates, RecordingStopsAtTheFirstTickFromTwoSeconds)
{
    // Ticks land 37 ms late each time (137, 274, ... 2055 ms): none lands on
    // 2000, and the recording must still end at the first one past it.
    LateClock late;
    Harness h(&late);
    h.click(QStringLiteral("Record"));
    ASSERT_TRUE(waitUntil([&] { return h.dev->capturedMs() >= 2200; }));
    // One millisecond before the tick due at 2055. The recording still runs although 2000 ms have
    // passed.
    late.advanceTo(2054);
    EXPECT_EQ(h.dev->mode(), WaveDevice::Recording);
    EXPECT_EQ(h.dev->position(), 2054);
    late.advanceTo(2055);
    EXPECT_EQ(h.dev->mode(), WaveDevice::NotOpen);
    EXPECT_EQ(h.now(), kIdle);
    const auto w = readWave(h.recordingFile());
    ASSERT_TRUE(w.ok);
    // 22050 × 2055 / 1000 is 45312 in integer arithmetic. The length follows the late tick, not
    // the 44100 frames of an exact two seconds.
    EXPECT_EQ(w.info.frames, 22050 * 2055 / 1000);
    EXPECT_EQ(w.samples.front(), 0.25f);
}

TEST(RecordingStates, RecordingTakesTheTemplateFormatOrTheDefault)
{
    struct Case {
        const char *name;
        bool templ;
        int rate;
        int channels;
        int format;
    };
    const Case cases[] = {
        {"stereo 24-bit 16000 template", true, 16000, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_24},
        {"no template", false, 22050, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        const QString tmpl = h.folder.path(QStringLiteral("Sounds/template.wav"));
        // Without a template, the recording falls back to 22050 Hz mono 16-bit.
        QFile::remove(tmpl);
        if (c.templ)
            ASSERT_TRUE(writeWave(tmpl, c.rate, c.channels, c.format, std::vector<float>(size_t(c.channels) * 100)));
        // One second of 0.25 in the template's channel count, e.g. 32000 samples for 16000 Hz
        // stereo.
        writeRawFloat(h.disk.inFile(), std::vector<float>(size_t(c.rate * c.channels), 0.25f));
        h.recordTwoSeconds();
        const auto w = readWave(h.recordingFile());
        ASSERT_TRUE(w.ok);
        EXPECT_EQ(w.info.samplerate, c.rate);
        EXPECT_EQ(w.info.channels, c.channels);
        EXPECT_EQ(w.info.format, c.format);
        // Two seconds in the template's rate, e.g. 32000 frames at 16000 Hz.
        EXPECT_EQ(w.info.frames, qint64(c.rate) * 2);
        EXPECT_EQ(w.samples.front(), 0.25f);
    }
}

TEST(RecordingStates, FrameGoesAwayDuringTheComparison)
{
    Harness h;
    h.recordTwoSeconds();
    VirtualTime vt(h.clock);
    // The frame is destroyed from inside the waiting comparison. toolbarClick must return without
    // touching it, and the program-wide device must be cleared.
    QTimer::singleShot(0, [&] { h.frame.reset(); });
    // Sets the button down and calls toolbarClick directly, so no QAction of the frame is
    // involved.
    h.frame->setButtonDown(QStringLiteral("PlayRecSpeaker"), true);
    h.frame->toolbarClick(QStringLiteral("PlayRecSpeaker"));
    EXPECT_EQ(h.frame, nullptr);
    EXPECT_EQ(programWaveDevice(), nullptr);
}

// However the chart that started a comparison goes away while the learner's
// recording plays, the comparison ends: buttons up, menus back, no sample
// played by some other window.
TEST(RecordingStates, ComparisonEndsWhenItsChartGoesOrIsLeft)
{
    // A window like the main menu: it counts calls to play but plays nothing.
    struct Idle : public QWidget, public QuilletChild { // like the main menu: plays nothing
        QString name() const override { return QStringLiteral("frmMenu"); }
        QWidget *widget() override { return this; }
        void play(int) override { ++plays; }
        int plays = 0;
    };
    const struct {
        const char *name;
        std::function<void(Harness &, Idle *&)> duringRecording;
    } cases[] = {
        {"chart closed", [](Harness &h, Idle *&) { h.frame->closeChild(h.chart); }},
        {"another window activated",
         [](Harness &h, Idle *&other) {
             other = new Idle();
             h.frame->addChild(other);
         }},
        {"chart has nothing to play", [](Harness &h, Idle *&) { QFile::remove(h.folder.path("Sounds/") + kSample); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.recordTwoSeconds();
        QPointer<FakeChart> chart(h.chart);
        Idle *other = nullptr;
        VirtualTime vt(h.clock);
        h.dev->wait = true;
        // Fires while the recording half of the comparison is playing.
        QTimer::singleShot(0, [&] { c.duringRecording(h, other); });
        h.click(QStringLiteral("PlayRecSpeaker"));
        ASSERT_TRUE(waitUntil([&] { return !h.frame->isButtonDown(QStringLiteral("PlayRecSpeaker")); }))
            << "the comparison never ends";
        // Lets a late sample play or done notification arrive before the checks.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        EXPECT_FALSE(h.frame->isButtonDown(QStringLiteral("PlayRecSpeaker")));
        EXPECT_TRUE(h.frame->fileAction->isEnabled());
        EXPECT_TRUE(h.frame->windowAction->isEnabled());
        EXPECT_TRUE(h.frame->helpAction->isEnabled());
        EXPECT_TRUE(h.dev->tag.isEmpty());
        EXPECT_FALSE(h.frame->comparing());
        // other is set only in the case that activates another window.
        if (other)
            EXPECT_EQ(other->plays, 0) << "the sample belongs to the chart that was left";
        EXPECT_FALSE(h.played.contains(kSample));
    }
}

// Without a capture device nothing is recorded: the buttons come back, the
// reason shows, and no recording (least of all the template) is offered.
TEST(RecordingStates, NoCaptureDeviceReleasesTheButtonsAndOffersNoRecording)
{
    Harness h;
    // With the capture file gone, the disk driver's capture cannot open.
    QFile::remove(h.disk.inFile()); // the disk driver's capture cannot open
    writeWave(h.folder.path(QStringLiteral("Sounds/template.wav")), 22050, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16,
              std::vector<float>(22050, 0.5f)); // a template that holds sound
    h.click(QStringLiteral("Record"));
    EXPECT_EQ(h.now(), kIdleBeforeRecording);
    EXPECT_NE(h.dev->mode(), WaveDevice::Recording);
    EXPECT_FALSE(QFile::exists(h.recordingFile()));
    // In the learner's words, not the driver's.
    const QString said = h.frame->statusText();
    EXPECT_TRUE(said.startsWith(QStringLiteral("No microphone could be opened"))) << said.toStdString();
    // The status text must not carry the driver's own wording or file names.
    for (const char *raw : {"Couldn't", "sdlaudio", ".raw", "in.raw"})
        EXPECT_FALSE(said.contains(QLatin1String(raw))) << said.toStdString();
    for (const char *key : {"PlayRec", "PlayRecSpeaker"})
        EXPECT_FALSE(h.frame->button(QString::fromLatin1(key))->isEnabled()) << key;
    // A plain toolbar click cannot play the template either.
    h.frame->toolbarClick(QStringLiteral("PlayRec"));
    EXPECT_TRUE(h.played.isEmpty());
}
