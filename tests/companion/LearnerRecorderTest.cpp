// Recording the learner: the stopping rule on streams of known shape, and a
// recording fed through SDL's disk driver.
#include "CompanionTestSupport.h"
#include "audio/AudioTestSupport.h"

#include "analysis/companion/LearnerRecorder.h"
#include "analysis/companion/PitchTracker.h"

#include <gtest/gtest.h>

using companiontest::Level;
using companiontest::Vowel;

namespace {
constexpr int kRate = LearnerRecorder::Rate;

// Silence, a word of dWord seconds, then silence up to dTotal seconds.
std::vector<float> Stream(double dLead, double dWord, double dTotal, float fAmplitude = 0.4f)
{
    std::vector<float> v(size_t(dLead * kRate), 0.0f);
    if (dWord > 0) {
        const std::vector<float> w = Vowel(dWord, kRate, Level(140), 0.0, fAmplitude);
        v.insert(v.end(), w.begin(), w.end());
    }
    v.resize(size_t(dTotal * kRate), 0.0f);
    return v;
}
} // namespace

TEST(LearnerRecorder, StopsOnQuietAfterTheVoiceWithinTwoToFiveSeconds)
{
    struct Case {
        const char *name;
        std::vector<float> stream;
        double lo, hi; // seconds kept; 0,0: still recording
        bool voice;
    } cases[] = {
        {"a short word: at least two seconds", Stream(0.2, 0.5, 6), 2.0, 2.02, true},
        {"a word ending late: quiet soon after it", Stream(1.5, 1.5, 6), 3.4, 3.45, true},
        {"talking on: five seconds at most", Stream(0.1, 5.8, 6), 5.0, 5.0, true},
        {"nothing said: five seconds", Stream(6, 0, 6), 5.0, 5.0, false},
        {"a soft word still counts as voice", Stream(0.2, 0.5, 6, 0.05f), 2.0, 2.02, true},
        {"still going at a second and a half", Stream(0.2, 0.5, 1.5), 0, 0, true},
    };
    for (const Case &c : cases) {
        bool voice = false;
        const double kept = double(LearnerRecorder::EndOfRecording(c.stream, &voice)) / kRate;
        EXPECT_GE(kept, c.lo) << c.name;
        EXPECT_LE(kept, c.hi) << c.name;
        EXPECT_EQ(voice, c.voice) << c.name;
    }
}

TEST(LearnerRecorder, RecordsAFedInputAndStops)
{
    audiotest::DiskAudio disk;
    disk.env.Set("SDL_DISKAUDIODELAY", "2");
    audiotest::WriteRawFloat(disk.InFile(), Stream(0.3, 0.6, 8));
    LearnerRecorder rec;
    QString err;
    ASSERT_TRUE(rec.Start(&err)) << err.toStdString();
    EXPECT_TRUE(rec.IsRecording());
    ASSERT_TRUE(audiotest::WaitUntil([&] { return !rec.Poll(); }, 20000));
    EXPECT_FALSE(rec.IsRecording());
    EXPECT_TRUE(rec.VoiceHeard());
    EXPECT_NEAR(rec.Seconds(), 2.0, 0.03);
    // The word is in there, at its pitch.
    const PitchContour c = PitchTracker().Track(rec.Samples(), kRate);
    EXPECT_GT(c.VoicedCount(), 40u);
    EXPECT_NEAR(Semitones(c.MedianHz(), 140), 0.0, 0.2);
}
