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
// The trailing slash lets each tone file's name be appended directly, as in the windows built
// below.
const QString kTones = QStringLiteral(QUILLET_PROGRAM_DIR "/WordLists/mandarin-tones/");

// A rising tone said by a deeper voice, a little late and slow:
// 95 Hz to 140 Hz over 0.5 s, with a vowel-like spectrum.
std::vector<float> risingAttempt()
{
    // At 22050 samples a second, the 0.4 s lead-in is 8820 silent samples before the tone starts.
    const int rate = 22050;
    std::vector<float> v(size_t(0.4 * rate), 0.0f);
    double phase = 0;
    // The voiced part is 11025 samples, so it ends at sample 8820 + 11025 = 19845, or 0.9 s into
    // the buffer.
    const int n = int(0.5 * rate);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        // The phase grows by 2π·f/rate each sample, where f = 95·(140/95)^(t/0.5) sweeps from 95
        // Hz at t = 0 to 140 Hz at t = 0.5.
        phase += 2 * M_PI * 95 * std::pow(140.0 / 95, t / 0.5) / rate;
        double s = 0;
        // Twenty harmonics, each weighted by 1/k and by a bump centred where k·110 is near 700: k
        // = 1 gets 1/(1·3.18) ≈ 0.31 and k = 6 gets 1/(6·1.01) ≈ 0.165, which shapes the spectrum
        // like a vowel.
        for (int k = 1; k <= 20; ++k)
            s += std::sin(k * phase) / (k * (1 + std::pow((k * 110 - 700) / 400.0, 2)));
        // The gain ramps linearly over the first and last 20 ms (at t = 0.01 it is 0.5), so the
        // tone has no click at either edge, and 0.3 keeps the sum at a moderate level.
        v.push_back(float(0.3 * s * std::min({1.0, t / 0.02, (0.5 - t) / 0.02})));
    }
    // This pads the buffer with trailing silence to 3 s (66150 samples), so the attempt ends well
    // before the input runs out.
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
    saveScreenshot(&w, QStringLiteral("companion-pitch-ma1-ma2-ma3"));
    // Each reference word must give a contour with more than 10 voiced frames, so the picture
    // cannot pass with empty tracks.
    for (const auto &t : w.model().tracks())
        EXPECT_GT(t.contour.voicedCount(), 10u) << t.word.toStdString();
}

TEST(Screenshots, PitchWindowWithLearnersAttempt)
{
    audiotest::DiskAudio disk;
    // The disk driver waits this delay between buffers, so a small value lets the 3 s file be read
    // quickly.
    disk.env.set("SDL_DISKAUDIODELAY", "2");
    // The attempt's samples become the raw float data the disk driver hands to the recording
    // device.
    audiotest::writeRawFloat(disk.inFile(), risingAttempt());
    PitchPlotWindow w({kTones + "ma2.wav", kTones + "ma4.wav"});
    w.resize(820, 520);
    w.show();
    // Index 0 is ma2, the rising tone, which the recording is compared with.
    w.wordCombo->setCurrentIndex(0);
    QTest::mouseClick(w.recordButton, Qt::LeftButton);
    EXPECT_TRUE(w.isRecording());
    // This waits up to 20 s for the recording to finish by itself before the picture is taken.
    ASSERT_TRUE(audiotest::waitUntil([&] { return !w.isRecording(); }, 20000));
    QTest::qWait(100);
    saveScreenshot(&w, QStringLiteral("companion-pitch-learner-overlay"));
    ASSERT_TRUE(w.model().learner());
    EXPECT_EQ(w.model().learner()->track, 0);
    EXPECT_FALSE(w.closenessLabel->text().isEmpty());
    // A rising attempt is nearer the rising tone than the falling one would be.
    const double rising = w.model().learner()->closenessSt;
    // Index 1 is ma4; changing the word drops the learner's overlay, as the next check requires.
    w.wordCombo->setCurrentIndex(1);
    EXPECT_FALSE(w.model().learner()) << "the attempt belongs to the word it was compared with";
    SoundData attempt;
    // The same samples are fed directly at the rate they were built with, bypassing the recorder,
    // so only the compared word differs.
    attempt.assign(risingAttempt(), 22050);
    w.showLearner(attempt);
    ASSERT_TRUE(w.model().learner());
    // A smaller closenessSt means a nearer match, so the rising reference must score below the
    // falling one.
    EXPECT_LT(rising, w.model().learner()->closenessSt);
}

TEST(Screenshots, PitchWindowFilesThatCannotBeShown)
{
    using namespace companiontest;
    QTemporaryDir dir;
    auto wave = [&](const QString &name, const std::vector<float> &v) {
        // Each file is mono 16-bit PCM at 22050 Hz, and the lambda returns its full path for the
        // window's list.
        audiotest::writeWave(dir.filePath(name), 22050, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, v);
        return dir.filePath(name);
    };
    const QString broken = dir.filePath("a_Back_vowel_broken.wav");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file has text bytes and no valid wave data, so it opens but cannot be read as sound;
        // gone.wav is never written at all.
        f.write("RIFF but no sound");
    }
    PitchPlotWindow w({wave("a_Front_open_vowel.wav", vowel(0.4, 22050, level(210))),
                    wave("a_Front_close_vowel.wav", vowel(0.4, 22050, glide(190, 250, 0.4))),
                    wave("whispered.wav", std::vector<float>(11025, 0.0f)), broken, dir.filePath("gone.wav")});
    w.show();
    QTest::qWait(150);
    saveScreenshot(&w, QStringLiteral("companion-pitch-names-and-problems"));
    // A window whose only file is 11025 zero samples (0.5 s of silence) shows the no-pitch case on
    // its own.
    PitchPlotWindow none({wave("whispered.wav", std::vector<float>(11025, 0.0f))});
    none.show();
    QTest::qWait(150);
    saveScreenshot(&none, QStringLiteral("companion-pitch-no-pitch"));
    // With no voiced frame anywhere, the speaker's median pitch comes out as zero.
    EXPECT_EQ(none.model().speakerMedianHz(), 0.0);
}

TEST(Screenshots, PitchWindowPhraseWithPauseAndCursor)
{
    using namespace companiontest;
    QTemporaryDir dir;
    const int rate = 22050;
    // The phrase is a 0.3 s word, 0.5 s of silence (11025 samples) and a second 0.3 s word, 1.1 s
    // in all.
    auto phrase = [&](const std::function<double(double)> &a, const std::function<double(double)> &b) {
        std::vector<float> v = vowel(0.3, rate, a, 0.05);
        v.resize(v.size() + size_t(0.5 * rate), 0.0f);
        const std::vector<float> second = vowel(0.3, rate, b, 0.05);
        v.insert(v.end(), second.begin(), second.end());
        return v;
    };
    const QString file = dir.filePath("two_words.wav");
    audiotest::writeWave(file, rate, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                         phrase(glide(150, 250, 0.3), glide(250, 150, 0.3)));
    PitchPlotWindow w({file});
    w.show();
    // This is a V shape over 0.3 s: 250 Hz at t = 0, 250·0.6 = 150 Hz at t = 0.15, and back to 250
    // Hz at t = 0.3, unlike either reference word.
    const auto vee = [](double t) { return 250 * std::pow(150.0 / 250, 1 - std::abs(t / 0.15 - 1)); };
    SoundData attempt;
    attempt.assign(phrase(vee, vee), rate);
    w.showLearner(attempt);
    ASSERT_TRUE(w.model().learner());
    // Played at a quarter of the speed, caught mid-way.
    w.sldSpeed->setValue(25);
    ASSERT_TRUE(w.playTrack(0));
    // Past 0.3 s the cursor has left the first word and entered the pause; stopped playback also
    // ends the wait, which is capped at 20 s.
    ASSERT_TRUE(audiotest::waitUntil([&] { return w.plotView->cursorSeconds() > 0.3 || !w.isPlaying(); }, 20000));
    saveScreenshot(&w, QStringLiteral("companion-pitch-pause-learner-cursor"));
    // Because the attempt's V shape matches neither the rise nor the fall, the label must not call
    // it close.
    EXPECT_FALSE(w.closenessLabel->text().contains(": close "));
}
