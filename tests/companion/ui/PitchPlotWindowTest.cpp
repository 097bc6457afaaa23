// The pitch window: one contour and legend entry per file, missing and
// unreadable files listed with their reason, a click on a contour plays that
// file at the slider's speed with a cursor where the sound is, the learner's
// attempt compared on what both voiced.
#include "../CompanionTestSupport.h"
#include "audio/AudioTestSupport.h"

#include "analysis/companion/PitchPlotPainter.h"
#include "analysis/companion/ui/PitchPlotCanvas.h"
#include "analysis/companion/ui/PitchPlotWindow.h"
#include "foundation/ManualClock.h"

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
    QString write(const QString &name, const std::function<double(double)> &f0)
    {
        const QString path = disk.path(name);
        audiotest::writeWave(path, 22050, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, vowel(0.4, 22050, f0, 0.05));
        return path;
    }
    // A point on the middle of file i's contour, in the canvas.
    QPoint onContour(PitchPlotWindow &w, int i)
    {
        const PitchContour &c = w.model().tracks()[i].contour;
        std::vector<size_t> voiced;
        for (size_t k = 0; k < c.size(); ++k)
            if (c.voiced(k))
                voiced.push_back(k);
        const size_t k = voiced[voiced.size() / 2];
        const PitchPlotPainter painter(w.model(), w.hzCheckBox->isChecked());
        const auto l = painter.arrange(w.plotView->rect());
        return QPointF(painter.x(c.times[k], l), painter.y(c.hz[k], l)).toPoint();
    }
    audiotest::DiskAudio disk;
};

// Dark: the learner's dashed line (the files' colours and the grid are not).
// A few columns either side, so that the gap between two dashes is no miss.
bool darkNear(const QImage &img, int x, int top, int bottom)
{
    for (int cx = x - 5; cx <= x + 5; ++cx)
        for (int y = top; y < bottom; ++y) {
            const QColor c = img.pixelColor(cx, y);
            if (c.red() < 80 && c.green() < 80 && c.blue() < 80)
                return true;
        }
    return false;
}

bool cursorInColumn(const QImage &img, int x, int top, int bottom)
{
    int hits = 0;
    for (int y = top; y < bottom; ++y)
        hits += img.pixelColor(x, y) == PitchPlotPainter::cursorColour();
    return hits > (bottom - top) / 2;
}

// Sound pieces one after another: voice following f0 for so long, or silence.
std::vector<float> phrase(const std::vector<std::pair<double, std::function<double(double)>>> &pieces, int rate = 22050)
{
    std::vector<float> all(size_t(0.05 * rate), 0.0f);
    for (const auto &[seconds, f0] : pieces) {
        const std::vector<float> v =
            f0 ? vowel(seconds, rate, f0, 0.0) : std::vector<float>(size_t(seconds * rate), 0.0f);
        all.insert(all.end(), v.begin(), v.end());
    }
    all.resize(all.size() + size_t(0.05 * rate), 0.0f);
    return all;
}

} // namespace

TEST_F(PitchPlotWindowTest, ThreeFilesThreeContoursAndAMissingOneListed)
{
    const QStringList files = {write("ma1.wav", level(220)), write("ma2.wav", glide(180, 260, 0.4)),
                               disk.path("gone.wav"), write("Ma4.WAV", glide(280, 170, 0.4))};
    PitchPlotWindow w(files);
    w.resize(800, 500);
    w.show();
    const auto &tracks = w.model().tracks();
    ASSERT_EQ(tracks.size(), 4);
    const QStringList words = {"ma1", "ma2", "gone", "Ma4"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tracks[i].word, words[i]);
        EXPECT_EQ(w.wordCombo->itemText(i).startsWith(words[i]), true);
        EXPECT_EQ(tracks[i].missing, i == 2);
        if (i != 2)
            EXPECT_GT(tracks[i].contour.voicedCount(), 30u) << i;
    }
    EXPECT_TRUE(tracks[2].problem.contains("not found"));
    EXPECT_TRUE(w.windowTitle().contains("ma1, ma2, gone, Ma4"));
    // Semitones from the median of all three: the level tone sits near it.
    EXPECT_NEAR(semitones(tracks[0].contour.medianHz(), w.model().speakerMedianHz()), 0.0, 1.0);
    // Each contour is drawn in its file's own colour.
    QSet<QRgb> colours;
    for (const auto &t : tracks)
        colours.insert(t.colour.rgb());
    EXPECT_EQ(colours.size(), 4);
}

TEST_F(PitchPlotWindowTest, ClickOnAContourPlaysThatFileAtTheSlidersSpeed)
{
    const QStringList files = {write("low.wav", level(110)), write("high.wav", level(300))};
    PitchPlotWindow w(files);
    w.resize(800, 500);
    w.show();
    QSignalSpy started(&w, &PitchPlotWindow::playStarted);
    for (bool hz : {false, true}) {
        w.hzCheckBox->setChecked(hz);
        EXPECT_EQ(w.plotView->showHz(), hz);
        for (int i : {1, 0}) {
            QTest::mouseClick(w.plotView, Qt::LeftButton, {}, onContour(w, i));
            ASSERT_EQ(started.size(), 1) << i << hz;
            EXPECT_EQ(started.takeFirst().at(0).toInt(), i);
            EXPECT_EQ(w.selectedTrack(), i);
        }
    }
    // Far from both contours: nothing plays.
    const PitchPlotPainter painter(w.model(), true);
    const auto l = painter.arrange(w.plotView->rect());
    QTest::mouseClick(w.plotView, Qt::LeftButton, {}, QPointF(l.pitch.center().x(), painter.y(200, l)).toPoint());
    EXPECT_EQ(started.size(), 0);

    // The slider's speed applies to the next play, and letting go of it plays.
    // Only that play is measured: the clicks' sound is let finish and cleared.
    ASSERT_TRUE(audiotest::waitUntil([&] { return !w.isPlaying(); }));
    QFile::resize(disk.outFile(), 0);
    w.sldSpeed->setValue(50);
    EXPECT_EQ(w.speedLabel->text(), QStringLiteral("50 %"));
    emit w.sldSpeed->sliderReleased();
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.first().at(1).toDouble(), 50.0);
    EXPECT_TRUE(w.isPlaying());
    ASSERT_TRUE(audiotest::waitUntil([&] { return !w.isPlaying(); }));
    // What came out is the selected file, slowed: about twice its length.
    EXPECT_NEAR(soundingSeconds(audiotest::readRawFloat(disk.outFile()), 22050), 0.8, 0.1);
}

TEST_F(PitchPlotWindowTest, AMissingFileDoesNotPlay)
{
    PitchPlotWindow w({disk.path("gone.wav")});
    w.show();
    QSignalSpy started(&w, &PitchPlotWindow::playStarted);
    EXPECT_FALSE(w.playTrack(0));
    EXPECT_FALSE(w.playTrack(5));
    EXPECT_EQ(started.size(), 0);
    EXPECT_TRUE(w.statusLabel->text().contains("not found"));
}

TEST_F(PitchPlotWindowTest, TheAttemptIsScoredOnWhatBothVoicedAndDoesNotDrawThroughAPause)
{
    // The model: a rise, half a second of pause, a fall.
    const auto model = phrase({{0.3, glide(150, 250, 0.3)}, {0.5, {}}, {0.3, glide(250, 150, 0.3)}});
    const QString file = disk.path("phrase.wav");
    audiotest::writeWave(file, 22050, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, model);
    // Another phrase with the same pause: down and up again, twice. Bridged
    // across the pause it would have matched the model's straight line there.
    const auto vee = [](double t) { return 250 * std::pow(150.0 / 250, 1 - std::abs(t / 0.15 - 1)); };
    struct Case {
        const char *name;
        std::vector<float> attempt;
        bool close;
    } cases[] = {
        {"the model itself", model, true},
        {"another phrase with the same pause", phrase({{0.3, vee}, {0.5, {}}, {0.3, vee}}), false},
    };
    PitchPlotWindow w({file});
    w.show();
    QCoreApplication::processEvents();
    const int width = w.width();
    for (const Case &c : cases) {
        SoundData attempt;
        attempt.assign(c.attempt, 22050);
        w.showLearner(attempt);
        QCoreApplication::processEvents();
        ASSERT_TRUE(w.model().learner()) << c.name;
        const QString text = w.closenessLabel->text();
        // Says the figure, what it means and how much was compared.
        EXPECT_TRUE(text.contains("semitones from the model's")) << text.toStdString();
        EXPECT_TRUE(text.contains("compared over")) << text.toStdString();
        EXPECT_EQ(text.contains(": close "), c.close) << c.name << ": " << text.toStdString();
        EXPECT_GT(w.model().learner()->coverage, 0.8) << c.name;
        // The figure appearing does not make the window wider.
        EXPECT_EQ(w.width(), width) << c.name;

        // The dashed line stops at the pause and goes on after it.
        const QImage img = w.plotView->grab().toImage();
        const PitchPlotPainter painter = w.plotView->painter();
        const auto l = painter.arrange(w.plotView->rect());
        const int top = int(l.pitch.top()) + 2, bottom = int(l.pitch.bottom()) - 2;
        for (double t : {0.2, 1.05})
            EXPECT_TRUE(darkNear(img, int(painter.x(t, l)), top, bottom)) << c.name << " at " << t;
        for (double t : {0.5, 0.6, 0.7})
            EXPECT_FALSE(darkNear(img, int(painter.x(t, l)), top, bottom)) << c.name << " at " << t;
    }
}

TEST_F(PitchPlotWindowTest, ACursorFollowsTheSoundInTheLaneThatPlays)
{
    ManualClock clock;
    ScopedClock scoped(&clock);
    // Ten milliseconds per device buffer: slow enough to look at the sound mid-way.
    disk.env.set("SDL_DISKAUDIODELAY", "10");
    const int rate = 22050;
    const QStringList files = {write("other.wav", level(200)), disk.path("long.wav")};
    // Sound from the first sample, so its start can be found in what was played.
    audiotest::writeWave(files[1], rate, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                         vowel(3.0, rate, glide(120, 200, 3.0), 0.0));
    PitchPlotWindow w(files);
    w.show();
    for (int speed : {100, 50}) {
        w.sldSpeed->setValue(speed);
        // Frames of this play the device has written out so far (the device
        // writes silence between plays). The last play's end must be on disk
        // first, or it would pass for the start of this one.
        ASSERT_TRUE(audiotest::waitUntil([&] {
            const std::vector<float> out = audiotest::readRawFloat(disk.outFile());
            return std::all_of(out.end() - std::min<long>(4096, long(out.size())), out.end(),
                               [](float x) { return x == 0; });
        }));
        const qint64 from = QFileInfo(disk.outFile()).size() / qint64(sizeof(float));
        // Only what is not exactly silent counts: a busy machine can leave
        // the device waiting for the next piece, and it fills that with silence.
        auto written = [&]() -> double {
            const std::vector<float> out = audiotest::readRawFloat(disk.outFile());
            return double(std::count_if(out.begin() + std::min<long>(from, long(out.size())), out.end(),
                                        [](float x) { return x != 0; }));
        };
        ASSERT_TRUE(w.playTrack(1));
        ASSERT_TRUE(audiotest::waitUntil([&] { return written() > 0.6 * rate; })) << speed;
        const double before = written();
        clock.advance(30);
        const double after = written();
        ASSERT_EQ(w.plotView->cursorTrack(), 1) << speed;
        const double at = w.plotView->cursorSeconds();
        // The sound's own time: at half speed, half the time that has played.
        // Slack for the device's buffer and the file's write buffer.
        EXPECT_GE(at, (before - 1024) / rate * speed / 100.0 - 0.01) << speed;
        EXPECT_LE(at, (after + 1024) / rate * speed / 100.0 + 0.01) << speed;

        // Drawn there: across the playing file's lane and the pitch pane, not the other lane.
        const QImage img = w.plotView->grab().toImage();
        const PitchPlotPainter painter = w.plotView->painter();
        const auto l = painter.arrange(w.plotView->rect());
        const int x = int(std::round(painter.x(at, l)));
        const int lane1 = int(l.lanes.top() + l.laneHeight), lane2 = int(l.lanes.top() + 2 * l.laneHeight);
        EXPECT_TRUE(cursorInColumn(img, x, lane1 + 2, lane2 - 2)) << speed;
        EXPECT_TRUE(cursorInColumn(img, x, int(l.pitch.top()) + 2, int(l.pitch.bottom()) - 2)) << speed;
        EXPECT_FALSE(cursorInColumn(img, x, int(l.lanes.top()) + 2, lane1 - 2)) << speed;

        // Later the cursor has moved on; once the sound has ended it is gone.
        ASSERT_TRUE(audiotest::waitUntil([&] { return written() > after + 0.3 * rate; })) << speed;
        clock.advance(30);
        EXPECT_GT(w.plotView->cursorSeconds(), at) << speed;
        ASSERT_TRUE(audiotest::waitUntil([&] { return !w.isPlaying(); }, 30000));
        clock.advance(30);
        EXPECT_EQ(w.plotView->cursorTrack(), -1) << speed;
        EXPECT_FALSE(cursorInColumn(w.plotView->grab().toImage(), x, int(l.pitch.top()) + 2, int(l.pitch.bottom()) - 2));
    }
}

TEST_F(PitchPlotWindowTest, NamesAndProblemsCanBeRead)
{
    const QString broken = disk.path("broken.wav");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RIFF but no sound");
    }
    const QStringList files = {write("a_Front_open_vowel.wav", level(200)),
                               write("a_Front_close_vowel.wav", glide(180, 240, 0.4)), broken,
                               disk.path("gone.wav")};
    PitchPlotWindow w(files);
    w.show();
    // Each file's state in the word box, with the reason as its tooltip.
    const QStringList captions = {"a_Front_open_vowel", "a_Front_close_vowel", "broken (unreadable)", "gone (missing)"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w.wordCombo->itemText(i), captions[i]);
    EXPECT_TRUE(w.wordCombo->itemData(2, Qt::ToolTipRole).toString().contains("not a sound file"));
    EXPECT_TRUE(w.wordCombo->itemData(3, Qt::ToolTipRole).toString().contains("not found"));
    EXPECT_FALSE(w.playTrack(2));
    EXPECT_TRUE(w.statusLabel->text().contains("not a sound file")) << w.statusLabel->text().toStdString();

    // Beside the lanes the names are whole at the window's first size; in a
    // narrow window a cut name shows whole in its tooltip.
    for (int width : {w.width(), 420}) {
        w.resize(width, w.height());
        QCoreApplication::processEvents();
        const PitchPlotPainter painter = w.plotView->painter();
        const auto l = painter.arrange(w.plotView->rect());
        for (int i = 0; i < 4; ++i) {
            const QString word = w.model().tracks()[i].word;
            const QPoint label(int(l.lanes.left()) - 20, int(l.lanes.top() + (i + 0.5) * l.laneHeight));
            const QString shown = painter.laneLabel(i, w.plotView->rect());
            const QString tip = w.plotView->toolTipAt(label);
            if (width > 700)
                EXPECT_EQ(shown, word) << width;
            if (shown != word)
                EXPECT_TRUE(tip.startsWith(word)) << width << " " << tip.toStdString();
        }
        EXPECT_NE(painter.laneLabel(0, w.plotView->rect()), painter.laneLabel(1, w.plotView->rect())) << width;
        const QPoint brokenLabel(int(l.lanes.left()) - 20, int(l.lanes.top() + 2.5 * l.laneHeight));
        EXPECT_TRUE(w.plotView->toolTipAt(brokenLabel).contains("not a sound file"));
    }
}
