// Pictures of the analysis companion's pitch window: the shipped Mandarin
// tone words, and a word with the learner's attempt drawn over it (the
// attempt fed through SDL's disk driver as the recording device's input),
// files that cannot be shown, a phrase with a pause and the playback cursor.
#include "../companion/CompanionTestSupport.h"
#include "analysis/companion/ui/PitchPlotCanvas.h"
#include "analysis/companion/ui/PitchPlotWindow.h"
#include "audio/AudioTestSupport.h"
#include "support/Screenshot.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
const QString kTones = QStringLiteral(QUILLET_PROGRAM_DIR "/WordLists/mandarin-tones/");

// A rising tone said by a deeper voice, a little late and slow:
// 95 Hz to 140 Hz over 0.5 s, with a vowel-like spectrum.
std::vector<float> RisingAttempt()
{
    const int rate = 22050;
    std::vector<float> v(size_t(0.4 * rate), 0.0f);
    double phase = 0;
    const int n = int(0.5 * rate);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        phase += 2 * M_PI * 95 * std::pow(140.0 / 95, t / 0.5) / rate;
        double s = 0;
        for (int k = 1; k <= 20; ++k)
            s += std::sin(k * phase) / (k * (1 + std::pow((k * 110 - 700) / 400.0, 2)));
        v.push_back(float(0.3 * s * std::min({1.0, t / 0.02, (0.5 - t) / 0.02})));
    }
    v.resize(size_t(3 * rate), 0.0f);
    return v;
}
} // namespace

TEST(Screenshots, PitchWindowMandarinTones)
{
    PitchPlotWindow w({kTones + "ma1.wav", kTones + "ma2.wav", kTones + "ma3.wav"});
    w.resize(820, 520);
    w.show();
    QTest::qWait(150);
    SaveScreenshot(&w, QStringLiteral("companion-pitch-ma1-ma2-ma3"));
    for (const auto &t : w.Model().Tracks())
        EXPECT_GT(t.contour.VoicedCount(), 10u) << t.word.toStdString();
}

TEST(Screenshots, PitchWindowWithLearnersAttempt)
{
    audiotest::DiskAudio disk;
    disk.env.Set("SDL_DISKAUDIODELAY", "2");
    audiotest::WriteRawFloat(disk.InFile(), RisingAttempt());
    PitchPlotWindow w({kTones + "ma2.wav", kTones + "ma4.wav"});
    w.resize(820, 520);
    w.show();
    w.cboWord->setCurrentIndex(0);
    QTest::mouseClick(w.cmdRecord, Qt::LeftButton);
    EXPECT_TRUE(w.IsRecording());
    ASSERT_TRUE(audiotest::WaitUntil([&] { return !w.IsRecording(); }, 20000));
    QTest::qWait(100);
    SaveScreenshot(&w, QStringLiteral("companion-pitch-learner-overlay"));
    ASSERT_TRUE(w.Model().Learner());
    EXPECT_EQ(w.Model().Learner()->track, 0);
    EXPECT_FALSE(w.lblCloseness->text().isEmpty());
    // A rising attempt is nearer the rising tone than the falling one would be.
    const double rising = w.Model().Learner()->closenessSt;
    w.cboWord->setCurrentIndex(1);
    EXPECT_FALSE(w.Model().Learner()) << "the attempt belongs to the word it was compared with";
    SoundData attempt;
    attempt.Assign(RisingAttempt(), 22050);
    w.ShowLearner(attempt);
    ASSERT_TRUE(w.Model().Learner());
    EXPECT_LT(rising, w.Model().Learner()->closenessSt);
}

TEST(Screenshots, PitchWindowFilesThatCannotBeShown)
{
    using namespace companiontest;
    QTemporaryDir dir;
    auto wave = [&](const QString &name, const std::vector<float> &v) {
        audiotest::WriteWave(dir.filePath(name), 22050, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, v);
        return dir.filePath(name);
    };
    const QString broken = dir.filePath("a_Back_vowel_broken.wav");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RIFF but no sound");
    }
    PitchPlotWindow w({wave("a_Front_open_vowel.wav", Vowel(0.4, 22050, Level(210))),
                    wave("a_Front_close_vowel.wav", Vowel(0.4, 22050, Glide(190, 250, 0.4))),
                    wave("whispered.wav", std::vector<float>(11025, 0.0f)), broken, dir.filePath("gone.wav")});
    w.show();
    QTest::qWait(150);
    SaveScreenshot(&w, QStringLiteral("companion-pitch-names-and-problems"));
    PitchPlotWindow none({wave("whispered.wav", std::vector<float>(11025, 0.0f))});
    none.show();
    QTest::qWait(150);
    SaveScreenshot(&none, QStringLiteral("companion-pitch-no-pitch"));
    EXPECT_EQ(none.Model().SpeakerMedianHz(), 0.0);
}

TEST(Screenshots, PitchWindowPhraseWithPauseAndCursor)
{
    using namespace companiontest;
    QTemporaryDir dir;
    const int rate = 22050;
    auto phrase = [&](const std::function<double(double)> &a, const std::function<double(double)> &b) {
        std::vector<float> v = Vowel(0.3, rate, a, 0.05);
        v.resize(v.size() + size_t(0.5 * rate), 0.0f);
        const std::vector<float> second = Vowel(0.3, rate, b, 0.05);
        v.insert(v.end(), second.begin(), second.end());
        return v;
    };
    const QString file = dir.filePath("two_words.wav");
    audiotest::WriteWave(file, rate, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                         phrase(Glide(150, 250, 0.3), Glide(250, 150, 0.3)));
    PitchPlotWindow w({file});
    w.show();
    const auto vee = [](double t) { return 250 * std::pow(150.0 / 250, 1 - std::abs(t / 0.15 - 1)); };
    SoundData attempt;
    attempt.Assign(phrase(vee, vee), rate);
    w.ShowLearner(attempt);
    ASSERT_TRUE(w.Model().Learner());
    // Played at a quarter of the speed, caught mid-way.
    w.sldSpeed->setValue(25);
    ASSERT_TRUE(w.PlayTrack(0));
    ASSERT_TRUE(audiotest::WaitUntil([&] { return w.picPlot->CursorSeconds() > 0.3 || !w.IsPlaying(); }, 20000));
    SaveScreenshot(&w, QStringLiteral("companion-pitch-pause-learner-cursor"));
    EXPECT_FALSE(w.lblCloseness->text().contains(": close "));
}
