// Recording the learner: the stopping rule on streams of known shape, and a
// recording fed through SDL's disk driver.
#include "CompanionTestSupport.h"
#include "audio/AudioTestSupport.h"

#include "analysis/companion/LearnerRecorder.h"
#include "analysis/companion/PitchTracker.h"

#include <gtest/gtest.h>

using companiontest::level;
using companiontest::vowel;

namespace {
// Taken from LearnerRecorder so the fed streams match the rate it records at.
constexpr int kRate = LearnerRecorder::rate;

// Silence, a word of word seconds, then silence up to total seconds.
std::vector<float> stream(double lead, double word, double total, float amplitude = 0.4f)
{
    std::vector<float> v(size_t(lead * kRate), 0.0f);
    if (word > 0) {
        const std::vector<float> w = vowel(word, kRate, level(140), 0.0, amplitude);
        v.insert(v.end(), w.begin(), w.end());
    }
    // resize both pads with zeros and cuts off a word running past total. stream(0.1, 5.8, 6)
    // keeps only 5.9 s of the word.
    v.resize(size_t(total * kRate), 0.0f);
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
        {"a short word: at least two seconds", stream(0.2, 0.5, 6), 2.0, 2.02, true},
        {"a word ending late: quiet soon after it", stream(1.5, 1.5, 6), 3.4, 3.45, true},
        {"talking on: five seconds at most", stream(0.1, 5.8, 6), 5.0, 5.0, true},
        {"nothing said: five seconds", stream(6, 0, 6), 5.0, 5.0, false},
        {"a soft word still counts as voice", stream(0.2, 0.5, 6, 0.05f), 2.0, 2.02, true},
        {"still going at a second and a half", stream(0.2, 0.5, 1.5), 0, 0, true},
    };
    for (const Case &c : cases) {
        bool voice = false;
        // endOfRecording returns a sample count, turned into seconds here, and 0 means still
        // recording. A word ending at 3.0 s must stop by 3.45 s, a short word still gets at least
        // 2 s, and nothing longer than 5 s is kept.
        const double kept = double(LearnerRecorder::endOfRecording(c.stream, &voice)) / kRate;
        EXPECT_GE(kept, c.lo) << c.name;
        EXPECT_LE(kept, c.hi) << c.name;
        EXPECT_EQ(voice, c.voice) << c.name;
    }
}

TEST(LearnerRecorder, RecordsAFedInputAndStops)
{
    audiotest::DiskAudio disk;
    // SDL's disk driver reads the microphone from inFile. The delay in milliseconds between
    // buffers is shortened so the test runs quickly.
    disk.env.set("SDL_DISKAUDIODELAY", "2");
    audiotest::writeRawFloat(disk.inFile(), stream(0.3, 0.6, 8));
    LearnerRecorder rec;
    QString err;
    ASSERT_TRUE(rec.start(&err)) << err.toStdString();
    EXPECT_TRUE(rec.isRecording());
    // poll() returns false once recording has stopped, and the wait gives up after 20000 ms.
    ASSERT_TRUE(audiotest::waitUntil([&] { return !rec.poll(); }, 20000));
    EXPECT_FALSE(rec.isRecording());
    EXPECT_TRUE(rec.voiceHeard());
    // The word ends at 0.9 s, well before two seconds, so the two-second minimum decides the
    // length.
    EXPECT_NEAR(rec.seconds(), 2.0, 0.03);
    // The word is in there, at its pitch.
    const PitchContour c = PitchTracker().track(rec.samples(), kRate);
    // Over 40 voiced frames, with a median within 0.2 semitones of 140 Hz, shows the recorded word
    // came through intact.
    EXPECT_GT(c.voicedCount(), 40u);
    EXPECT_NEAR(semitones(c.medianHz(), 140), 0.0, 0.2);
}
