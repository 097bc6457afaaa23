// The pitch window: one contour and legend entry per file, missing files
// listed, a click on a contour plays that file at the slider's speed.
#include "../CompanionTestSupport.h"
#include "audio/AudioTestSupport.h"

#include "analysis/companion/PitchPlotPainter.h"
#include "analysis/companion/ui/PitchPlotCanvas.h"
#include "analysis/companion/ui/frmPitchPlot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

using namespace companiontest;

namespace {

class PitchPlotWindowTest : public ::testing::Test {
protected:
    QString Write(const QString &name, const std::function<double(double)> &f0)
    {
        const QString path = disk.Path(name);
        audiotest::WriteWave(path, 22050, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, Vowel(0.4, 22050, f0, 0.05));
        return path;
    }
    // A point on the middle of file i's contour, in the canvas.
    QPoint OnContour(frmPitchPlot &w, int i)
    {
        const clsPitchContour &c = w.Model().Tracks()[i].contour;
        std::vector<size_t> voiced;
        for (size_t k = 0; k < c.Size(); ++k)
            if (c.Voiced(k))
                voiced.push_back(k);
        const size_t k = voiced[voiced.size() / 2];
        const PitchPlotPainter painter(w.Model(), w.chkHz->isChecked());
        const auto l = painter.Arrange(w.picPlot->rect());
        return QPointF(painter.X(c.times[k], l), painter.Y(c.hz[k], l)).toPoint();
    }
    audiotest::DiskAudio disk;
};

} // namespace

TEST_F(PitchPlotWindowTest, ThreeFilesThreeContoursAndAMissingOneListed)
{
    const QStringList files = {Write("ma1.wav", Level(220)), Write("ma2.wav", Glide(180, 260, 0.4)),
                               disk.Path("gone.wav"), Write("Ma4.WAV", Glide(280, 170, 0.4))};
    frmPitchPlot w(files);
    w.resize(800, 500);
    w.show();
    const auto &tracks = w.Model().Tracks();
    ASSERT_EQ(tracks.size(), 4);
    const QStringList words = {"ma1", "ma2", "gone", "Ma4"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tracks[i].word, words[i]);
        EXPECT_EQ(w.cboWord->itemText(i).startsWith(words[i]), true);
        EXPECT_EQ(tracks[i].missing, i == 2);
        if (i != 2)
            EXPECT_GT(tracks[i].contour.VoicedCount(), 30u) << i;
    }
    EXPECT_TRUE(tracks[2].problem.contains("not found"));
    EXPECT_TRUE(w.windowTitle().contains("ma1, ma2, gone, Ma4"));
    // Semitones from the median of all three: the level tone sits near it.
    EXPECT_NEAR(Semitones(tracks[0].contour.MedianHz(), w.Model().SpeakerMedianHz()), 0.0, 1.0);
    // Each contour is drawn in its file's own colour.
    QSet<QRgb> colours;
    for (const auto &t : tracks)
        colours.insert(t.colour.rgb());
    EXPECT_EQ(colours.size(), 4);
}

TEST_F(PitchPlotWindowTest, ClickOnAContourPlaysThatFileAtTheSlidersSpeed)
{
    const QStringList files = {Write("low.wav", Level(110)), Write("high.wav", Level(300))};
    frmPitchPlot w(files);
    w.resize(800, 500);
    w.show();
    QSignalSpy started(&w, &frmPitchPlot::PlayStarted);
    for (bool hz : {false, true}) {
        w.chkHz->setChecked(hz);
        EXPECT_EQ(w.picPlot->ShowHz(), hz);
        for (int i : {1, 0}) {
            QTest::mouseClick(w.picPlot, Qt::LeftButton, {}, OnContour(w, i));
            ASSERT_EQ(started.size(), 1) << i << hz;
            EXPECT_EQ(started.takeFirst().at(0).toInt(), i);
            EXPECT_EQ(w.SelectedTrack(), i);
        }
    }
    // Far from both contours: nothing plays.
    const PitchPlotPainter painter(w.Model(), true);
    const auto l = painter.Arrange(w.picPlot->rect());
    QTest::mouseClick(w.picPlot, Qt::LeftButton, {}, QPointF(l.pitch.center().x(), painter.Y(200, l)).toPoint());
    EXPECT_EQ(started.size(), 0);

    // The slider's speed applies to the next play, and letting go of it plays.
    // Only that play is measured: the clicks' sound is let finish and cleared.
    ASSERT_TRUE(audiotest::WaitUntil([&] { return !w.IsPlaying(); }));
    QFile::resize(disk.OutFile(), 0);
    w.sldSpeed->setValue(50);
    EXPECT_EQ(w.lblSpeed->text(), QStringLiteral("50 %"));
    emit w.sldSpeed->sliderReleased();
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.first().at(1).toDouble(), 50.0);
    EXPECT_TRUE(w.IsPlaying());
    ASSERT_TRUE(audiotest::WaitUntil([&] { return !w.IsPlaying(); }));
    // What came out is the selected file, slowed: about twice its length.
    EXPECT_NEAR(SoundingSeconds(audiotest::ReadRawFloat(disk.OutFile()), 22050), 0.8, 0.1);
}

TEST_F(PitchPlotWindowTest, AMissingFileDoesNotPlay)
{
    frmPitchPlot w({disk.Path("gone.wav")});
    w.show();
    QSignalSpy started(&w, &frmPitchPlot::PlayStarted);
    EXPECT_FALSE(w.PlayTrack(0));
    EXPECT_FALSE(w.PlayTrack(5));
    EXPECT_EQ(started.size(), 0);
    EXPECT_TRUE(w.lblStatus->text().contains("not found"));
}
