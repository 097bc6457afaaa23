// The learner's own vowel on the vowel chart, as a learner gets there: the
// chart opened from the main menu, a vowel selected, a recording made with
// F6 through the sound device (fed a known vowel by SDL's disk driver), then
// "Place my vowel": the dot lands on the side of the target the recorded
// vowel lies on, the advice says which way to go, the sample is measured
// and drawn too, and the attempt is in the learner's history.
#include "shell/HyperLinkLabel.h"
#include "shell/MainMenu.h"
#include "shell/MainWindow.h"
#include "analysis/SyntheticVowel.h"
#include "audio/AudioTestSupport.h"
#include "audio/WaveDevice.h"
#include "charts/ui/VowelChartWindow.h"
#include "foundation/ApplicationContext.h"
#include "foundation/ManualClock.h"
#include "listening/VowelAttemptHistory.h"
#include "support/ShippedSettings.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct VowelFrame {
    VowelFrame()
    {
        useShippedSettings(dir);
        frame = std::make_unique<MainWindow>();
        frame->tempFolderOverride = dir.path(QStringLiteral("tmp"));
        started = frame->startup();
        appContext().templateWav = QStringLiteral("template.wav");
        audiotest::writeWave(withTrailingSlash(appContext().soundFolder) + QStringLiteral("template.wav"), 22050, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                             std::vector<float>(2205, 0.0f));
        QApplication::setActiveWindow(frame.get());
        QApplication::processEvents();
    }
    ~VowelFrame()
    {
        frame->close();
        frame.reset();
    }
    VowelChartWindow *openVowelChart()
    {
        HyperLinkLabel *link = frame->menuWindow()->chartLink[1];
        link->setFocus(Qt::TabFocusReason);
        QTest::keyClick(link, Qt::Key_Return);
        QApplication::processEvents();
        return dynamic_cast<VowelChartWindow *>(frame->activeChild());
    }
    // F6, the recording runs until the device has taken ms of the input, F6.
    bool record(QWidget *chart, qint64 ms)
    {
        chart->setFocus();
        QTest::keyClick(chart, Qt::Key_F6);
        if (frame->waveDevice->mode() != WaveDevice::Recording)
            return false;
        const bool got = audiotest::waitUntil([&] { return frame->waveDevice->capturedMs() >= ms; });
        // The device runs ahead of the clock; the recording keeps what the
        // clock says was recorded, so the clock catches up first.
        clock.advance(ms);
        QTest::keyClick(chart, Qt::Key_F6);
        return got && QFile::exists(appContext().tempFolder + appContext().recordingFile);
    }

    ManualClock clock;
    ScopedClock scopedClock{&clock};
    // A click on a vowel plays its sample, which ends by the clock.
    audiotest::VirtualTime time{clock};
    TempProgramFolder dir;
    std::unique_ptr<MainWindow> frame;
    bool started = false;
};

const VowelDot *dotOf(const VowelChartWindow &w, VowelDot::Kind kind)
{
    for (const VowelDot &d : w.canvas()->model().vowelOverlay().dots)
        if (d.kind == kind)
            return &d;
    return nullptr;
}

} // namespace

TEST(VowelPlacement, PlaceMyVowelDrawsTheRecordedVowelOnItsSideOfTheTarget)
{
    using namespace audiotest;
    DiskAudio disk;
    // A man's open [a] (F1 850, F2 1610), aimed at close-mid [e] (cell 9):
    // too open. Then a man's [i] aimed at open [a] (cell 24): too close.
    const struct {
        const char *name;
        double f1, f2, f3;
        int cell;
        QString symbol;
        bool belowTarget;
        const char *advice;
    } cases[] = {
        {"a for e", 850, 1610, 2500, 9, QStringLiteral("e"), true, "closer"},
        {"i for a", 260, 2300, 3000, 24, QStringLiteral("a"), false, "more open"},
    };
    VowelFrame f;
    ASSERT_TRUE(f.started);
    // The sample of the target vowels, as the build made them.
    for (const char *sample : {"Vow-09W.wav", "Vow-24W.wav"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLET_PROGRAM_DIR "/Sounds/") + QLatin1String(sample),
                                withTrailingSlash(appContext().soundFolder) + QLatin1String(sample)))
            << sample << ": build chart_samples";
    VowelChartWindow *w = f.openVowelChart();
    ASSERT_TRUE(w);
    auto *place = w->findChild<QPushButton *>(QStringLiteral("placeVowelButton"));
    ASSERT_TRUE(place && place->isVisible());

    // Nothing recorded yet: the learner is told to record first.
    QTest::mouseClick(place, Qt::LeftButton);
    EXPECT_TRUE(w->adviceText().contains(QLatin1String("Record"))) << w->adviceText().toStdString();
    EXPECT_TRUE(w->canvas()->model().vowelOverlay().isEmpty());

    for (const auto &c : cases) {
        vowelsynth::Vowel v;
        v.formants[0] = c.f1;
        v.formants[1] = c.f2;
        v.formants[2] = c.f3;
        v.formants[3] = c.f3 + 900;
        v.seconds = 0.8;
        v.silenceBefore = 0.1;
        writeRawFloat(disk.inFile(), vowelsynth::synthesise(v));
        const QRectF target = w->canvas()->model().cellRectTwips(c.cell);
        QTest::mouseClick(w->canvas(), Qt::LeftButton, {}, w->canvas()->mapping().toDevice(target.center()));
        ASSERT_EQ(w->currIndex(), c.cell) << c.name;
        ASSERT_TRUE(f.record(w, 1000)) << c.name;

        QTest::mouseClick(place, Qt::LeftButton);
        const VowelDot *attempt = dotOf(*w, VowelDot::Kind::Attempt);
        ASSERT_TRUE(attempt) << c.name << ": " << w->adviceText().toStdString();
        EXPECT_EQ(attempt->target, target.center()) << c.name;
        if (c.belowTarget)
            EXPECT_GT(attempt->at.y(), target.bottom()) << c.name;
        else
            EXPECT_LT(attempt->at.y(), target.top()) << c.name;
        EXPECT_TRUE(w->adviceText().contains(QLatin1String(c.advice), Qt::CaseInsensitive))
            << c.name << ": " << w->adviceText().toStdString();
        // The sample lands on its own symbol's side: nearer its cell than the attempt does.
        const VowelDot *sample = dotOf(*w, VowelDot::Kind::Sample);
        ASSERT_TRUE(sample) << c.name;
        EXPECT_LT(QLineF(sample->at, target.center()).length(), QLineF(attempt->at, target.center()).length()) << c.name;

        const QVector<VowelAttemptRecord> kept = VowelAttemptHistory().read(c.symbol);
        ASSERT_EQ(kept.size(), 1) << c.name;
        EXPECT_NEAR(kept[0].f1, c.f1, 0.15 * c.f1) << c.name;
        EXPECT_NEAR(kept[0].f2, c.f2, 0.1 * c.f2) << c.name;
    }
}
