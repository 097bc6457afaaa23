// The vowel chart with the learner's vowels on it: three attempts at [e]
// (the latest drawn with its arrow and advice, the earlier ones pale), the
// sample measured the same way as a ring; on the screen and in the exported
// picture alike.
#include "foundation/ApplicationContext.h"
#include "shell/MainWindow.h"
#include "analysis/SyntheticVowel.h"
#include "audio/AudioTestSupport.h"
#include "charts/ChartPainter.h"
#include "charts/ui/VowelChartWindow.h"
#include "support/Screenshot.h"
#include "support/ShippedSettings.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(Screenshots, VowelChartWithTheLearnersVowels)
{
    TempProgramFolder dir;
    ASSERT_NO_FATAL_FAILURE(useShippedSettings(dir));
    ASSERT_NO_FATAL_FAILURE(useBuiltSamples(dir));
    MainWindow frame;
    frame.resize(twipsToPixelsX(9105), twipsToPixelsY(6645));
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    if (appContext().tempFolder.isEmpty())
        appContext().tempFolder = dir.path(QStringLiteral("tmp/"));
    QDir().mkpath(appContext().tempFolder);
    auto *w = dynamic_cast<VowelChartWindow *>(frame.openChildWindow(QStringLiteral("frmDispVow")));
    ASSERT_TRUE(w);
    w->selectCell(9, 1); // [e]
    auto *place = w->findChild<QPushButton *>(QStringLiteral("placeVowelButton"));
    ASSERT_TRUE(place);

    // A man's attempts: too open, a little too open and back, nearly there.
    const double attempts[][2] = {{640, 1700}, {520, 1900}, {430, 2150}};
    for (const auto &f : attempts) {
        vowelsynth::Vowel v;
        v.formants[0] = f[0];
        v.formants[1] = f[1];
        v.formants[2] = 2700;
        v.formants[3] = 3600;
        ASSERT_TRUE(audiotest::writeWave(appContext().tempFolder + appContext().recordingFile, 22050, 1,
                                         SF_FORMAT_WAV | SF_FORMAT_PCM_16, vowelsynth::synthesise(v)));
        QTest::mouseClick(place, Qt::LeftButton);
    }
    w->showEarlierAttempts(true);
    QTest::qWait(100);
    const VowelOverlay &overlay = w->canvas()->model().vowelOverlay();
    ASSERT_FALSE(overlay.caption.text.isEmpty()) << w->adviceText().toStdString();
    int earlier = 0, attempt = 0, sample = 0;
    for (const VowelDot &d : overlay.dots) {
        earlier += d.kind == VowelDot::Kind::Earlier;
        attempt += d.kind == VowelDot::Kind::Attempt;
        sample += d.kind == VowelDot::Kind::Sample;
    }
    EXPECT_EQ(earlier, 2);
    EXPECT_EQ(attempt, 1);
    EXPECT_EQ(sample, 1);

    const QString file = saveScreenshot(w, QStringLiteral("chart-vowels-learner"));
    EXPECT_GT(distinctColours(file), 20);

    // The exported picture carries the dots: the attempt's colour at its place.
    const QImage exported = w->exportImage(false, 1.0);
    exported.save(QFileInfo(file).absolutePath() + QStringLiteral("/chart-vowels-learner-export.png"));
    const QRect area = w->exportArea();
    for (const VowelDot &d : overlay.dots) {
        if (d.kind != VowelDot::Kind::Attempt)
            continue;
        const QPoint at = ChartMapping::scaled(1.0).toDevice(d.at) - area.topLeft();
        const QColor c = exported.pixelColor(at);
        EXPECT_GT(c.red(), 150) << "at " << at.x() << "," << at.y();
        EXPECT_LT(c.green(), 100);
    }
    frame.closeChild(w);
}
