// Pictures of the analysis companion's pitch window: the shipped Mandarin
// tone words, and a word with the learner's attempt drawn over it (the
// attempt fed through SDL's disk driver as the recording device's input).
#include "analysis/companion/ui/frmPitchPlot.h"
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
    frmPitchPlot w({kTones + "ma1.wav", kTones + "ma2.wav", kTones + "ma3.wav"});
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
    frmPitchPlot w({kTones + "ma2.wav", kTones + "ma4.wav"});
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
    clsSoundData attempt;
    attempt.Assign(RisingAttempt(), 22050);
    w.ShowLearner(attempt);
    ASSERT_TRUE(w.Model().Learner());
    EXPECT_LT(rising, w.Model().Learner()->closenessSt);
}
