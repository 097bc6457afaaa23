// Pitch tracking on sounds of known pitch, and each clean-up step on a
// contour built to show the fault it removes.
#include "CompanionTestSupport.h"

#include "analysis/companion/basPitchPostProcess.h"
#include "analysis/companion/clsPitchTracker.h"

#include <random>
#include <gtest/gtest.h>

using namespace companiontest;

namespace {

clsPitchContour Contour(std::vector<double> hz)
{
    clsPitchContour c;
    for (size_t i = 0; i < hz.size(); ++i)
        c.times.push_back(0.01 * double(i));
    c.hz = std::move(hz);
    c.confidence.assign(c.hz.size(), 1.0);
    return c;
}

} // namespace

TEST(PitchTracker, FollowsKnownContoursAtCommonRates)
{
    struct Case {
        const char *name;
        std::function<double(double)> f0;
        int rate;
    } cases[] = {
        {"low level", Level(85), 22050},       {"male level", Level(120), 44100},
        {"female level", Level(230), 16000},    {"rising", Glide(110, 190, 0.5), 22050},
        {"falling", Glide(380, 200, 0.5), 48000}, {"high", Level(395), 22050},
    };
    const double pad = 0.15, len = 0.5;
    for (const Case &c : cases) {
        const std::vector<float> v = Vowel(len, c.rate, c.f0, pad);
        const clsPitchContour p = clsPitchTracker().Track(v, c.rate);
        int voicedInside = 0, inside = 0, voicedOutside = 0, gross = 0;
        std::vector<double> errors;
        for (size_t i = 0; i < p.Size(); ++i) {
            const double t = p.times[i] - pad;
            // Frames whose window reaches past the vowel's ends are left out.
            if (t > 0.03 && t < len - 0.03) {
                ++inside;
                if (!p.Voiced(i))
                    continue;
                ++voicedInside;
                const double e = std::abs(Semitones(p.hz[i], c.f0(t)));
                gross += e > 3.2; // 20 %
                errors.push_back(e);
            } else if (t < -0.04 || t > len + 0.04) {
                voicedOutside += p.Voiced(i);
            }
        }
        ASSERT_GT(inside, 30) << c.name;
        EXPECT_EQ(voicedInside, inside) << c.name;
        EXPECT_EQ(voicedOutside, 0) << c.name;
        EXPECT_EQ(gross, 0) << c.name;
        std::sort(errors.begin(), errors.end());
        EXPECT_LT(errors[errors.size() / 2], 0.1) << c.name;
        EXPECT_LT(errors.back(), 0.5) << c.name;
    }
}

TEST(PitchTracker, NoiseAndSilenceAreUnvoiced)
{
    std::mt19937 rng(7);
    std::normal_distribution<float> n(0.f, 0.1f);
    std::vector<float> noise(22050);
    for (float &x : noise)
        x = n(rng);
    EXPECT_EQ(clsPitchTracker().Track(noise, 22050).VoicedCount(), 0u);
    EXPECT_EQ(clsPitchTracker().Track(std::vector<float>(22050, 0.0f), 22050).VoicedCount(), 0u);
    EXPECT_EQ(clsPitchTracker().Track({}, 22050).Size(), 0u);
    // Frames a hundredth of a second apart, over the whole sound.
    const clsPitchContour c = clsPitchTracker().Track(noise, 22050);
    EXPECT_NEAR(c.times.back(), 1.0, 0.011);
    EXPECT_NEAR(c.times[1] - c.times[0], 0.01, 0.0002);
}

TEST(PitchPostProcess, OctaveJumpsComeBack)
{
    struct Case {
        const char *name;
        std::vector<double> in, out;
    } cases[] = {
        {"a lone frame an octave up", {120, 121, 244, 123, 124}, {120, 121, 122, 123, 124}},
        {"two frames an octave down", {200, 202, 102, 103, 208, 210}, {200, 202, 204, 206, 208, 210}},
        {"a steady glide stays", {100, 110, 120, 130, 140, 150}, {100, 110, 120, 130, 140, 150}},
        {"a jump left where the octave is out of range", {80, 80, 160, 80}, {80, 80, 80, 80}},
    };
    for (const Case &c : cases) {
        clsPitchContour p = Contour(c.in);
        CorrectOctaveJumps(p, 75, 500);
        ASSERT_EQ(p.hz.size(), c.out.size());
        for (size_t i = 0; i < c.out.size(); ++i)
            EXPECT_NEAR(p.hz[i], c.out[i], c.out[i] * 0.03) << c.name << " frame " << i;
    }
    // A short stretch an octave below the rest moves up as a whole.
    clsPitchContour p = Contour({200, 200, 200, 200, 200, 200, 200, 0, 0, 101, 101, 0, 0, 200, 200, 200, 200});
    CorrectStretchOctaves(p, 75, 500);
    EXPECT_DOUBLE_EQ(p.hz[9], 202);
    EXPECT_DOUBLE_EQ(p.hz[0], 200);
}

TEST(PitchPostProcess, GapsIslandsAndSpikes)
{
    clsPitchContour gaps = Contour({100, 100, 0, 0, 121, 121, 0, 0, 0, 0, 121, 0, 200});
    FillShortGaps(gaps, 3);
    EXPECT_NEAR(gaps.hz[2], 100 * std::pow(1.21, 1 / 3.0), 0.01);
    EXPECT_NEAR(gaps.hz[3], 100 * std::pow(1.21, 2 / 3.0), 0.01);
    EXPECT_EQ(gaps.hz[7], 0.0) << "a gap of four frames stays";
    EXPECT_EQ(gaps.hz[11], 0.0) << "no bridge across a jump of nine semitones";

    clsPitchContour islands = Contour({0, 150, 150, 0, 150, 150, 150, 150, 0, 150});
    RemoveShortIslands(islands, 3);
    EXPECT_EQ(islands.hz, (std::vector<double>{0, 0, 0, 0, 150, 150, 150, 150, 0, 0}));

    clsPitchContour spikes = Contour({100, 100, 140, 100, 100, 0, 90});
    MedianSmooth(spikes);
    EXPECT_EQ(spikes.hz, (std::vector<double>{100, 100, 100, 100, 100, 0, 90}));
}
