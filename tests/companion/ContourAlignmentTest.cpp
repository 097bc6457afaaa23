// Comparing the learner's contour with the model's: the same tune said
// slower, later or in another voice is close; another tone is not; pauses
// are neither bridged nor scored.
#include "analysis/companion/ContourAlignment.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

// A contour of n voiced frames, framed by unvoiced ones, from a shape on 0..1.
PitchContour make(int n, double baseHz, const std::function<double(double)> &shapeSt, int lead = 5)
{
    PitchContour c;
    const int total = lead + n + 5;
    for (int i = 0; i < total; ++i) {
        c.times.push_back(0.01 * i);
        const int k = i - lead;
        c.hz.push_back(k >= 0 && k < n ? baseHz * std::exp2(shapeSt(double(k) / (n - 1)) / 12.0) : 0.0);
    }
    c.confidence.assign(c.hz.size(), 1.0);
    return c;
}

// Voiced stretches (a shape over so many frames) and pauses (no shape), one
// after another, with five unvoiced frames either side.
struct Piece {
    int frames;
    std::optional<std::function<double(double)>> shapeSt;
};
PitchContour phrase(double baseHz, const std::vector<Piece> &pieces)
{
    PitchContour c;
    auto add = [&](double hz) {
        c.times.push_back(0.01 * double(c.times.size()));
        c.hz.push_back(hz);
    };
    for (int i = 0; i < 5; ++i)
        add(0);
    for (const Piece &p : pieces)
        for (int k = 0; k < p.frames; ++k)
            add(p.shapeSt ? baseHz * std::exp2((*p.shapeSt)(double(k) / (p.frames - 1)) / 12.0) : 0.0);
    for (int i = 0; i < 5; ++i)
        add(0);
    c.confidence.assign(c.hz.size(), 1.0);
    return c;
}

const auto kRise = [](double x) { return 6.0 * x; };
const auto kFall = [](double x) { return 6.0 * (1 - x); };
const auto kDip = [](double x) { return 8.0 * (x - 0.5) * (x - 0.5) * 4 - 4; };

} // namespace

TEST(ContourAlignment, CloseForTheSameTuneFarForAnother)
{
    const PitchContour model = make(40, 110, kRise);
    struct Case {
        const char *name;
        PitchContour learner;
        double lo, hi; // the closeness figure expected, semitones
    } cases[] = {
        {"the same", make(40, 110, kRise), 0.0, 0.01},
        {"slower, later and a fifth higher", make(65, 165, kRise, 20), 0.0, 0.25},
        {"faster", make(25, 110, kRise), 0.0, 0.3},
        {"rising twice as far", make(40, 110, [](double x) { return 12.0 * x; }), 0.9, 2.0},
        {"level instead of rising", make(40, 110, [](double) { return 0.0; }), 1.0, 2.0},
        {"falling instead of rising", make(40, 110, kFall), 2.0, 99},
        {"dipping instead of rising", make(40, 110, kDip), 1.0, 99},
    };
    for (const Case &c : cases) {
        const ContourAlignment a = alignContours(model, c.learner);
        EXPECT_EQ(a.times.size(), 40u) << c.name;
        EXPECT_EQ(a.learnerSt.size(), 40u) << c.name;
        EXPECT_GE(a.meanAbsSt, c.lo) << c.name << " " << a.meanAbsSt;
        EXPECT_LE(a.meanAbsSt, c.hi) << c.name;
    }
}

TEST(ContourAlignment, NothingVoicedGivesNoFigure)
{
    const PitchContour model = make(40, 110, kRise);
    PitchContour silent = make(40, 110, kRise);
    std::fill(silent.hz.begin(), silent.hz.end(), 0.0);
    EXPECT_LT(alignContours(model, silent).meanAbsSt, 0);
    EXPECT_LT(alignContours(silent, model).meanAbsSt, 0);
    EXPECT_LT(alignContours(PitchContour{}, PitchContour{}).meanAbsSt, 0);
}

TEST(ContourAlignment, ShortGapsAreBridgedPausesAreNot)
{
    // 40 frames rising 0.3 semitones a frame, a gap of so many frames from frame 10.
    const int maxBridged = int(std::lround(kBridgeSeconds / 0.01));
    for (int gap : {1, 5, maxBridged, maxBridged + 1, 25}) {
        PitchContour c = make(40, 100, [](double x) { return 0.3 * 39 * x; });
        for (int k = 10; k < 10 + gap; ++k)
            c.hz[size_t(5 + k)] = 0;
        std::vector<double> t, st;
        EXPECT_EQ(voicedPart(c, 100, &t, &st), 5u);
        ASSERT_EQ(st.size(), 40u) << gap;
        EXPECT_DOUBLE_EQ(t.front(), 0.05);
        for (int k = 10; k < 10 + gap; ++k) {
            if (gap <= maxBridged)
                EXPECT_NEAR(st[size_t(k)], 0.3 * k, 1e-9) << gap << " frame " << k;
            else
                EXPECT_TRUE(std::isnan(st[size_t(k)])) << gap << " frame " << k;
        }
        EXPECT_NEAR(st[size_t(10 + gap)], 0.3 * (10 + gap), 1e-9);
    }
}

TEST(ContourAlignment, PausesAreNotScored)
{
    // The model: a rise, a pause of 0.6 s, a fall.
    const auto rise = [](double x) { return 6.0 * x - 3; };
    const auto fall = [](double x) { return 3 - 6.0 * x; };
    const auto vee = [](double x) { return 12.0 * std::abs(x - 0.5) - 3; };
    const PitchContour model = phrase(120, {{20, rise}, {60, {}}, {20, fall}});
    struct Case {
        const char *name;
        PitchContour learner;
        bool close;
        double coverageLo, coverageHi; // share of the model's voiced frames compared
    } cases[] = {
        {"the same phrase", phrase(120, {{20, rise}, {60, {}}, {20, fall}}), true, 0.95, 1.0},
        {"the same phrase, slower and higher", phrase(180, {{26, rise}, {78, {}}, {26, fall}}), true, 0.9, 1.0},
        // Bridged straight across both pauses the two would agree on most
        // frames; on the frames voiced in both they are far apart.
        {"another phrase with the same pause", phrase(120, {{20, vee}, {60, {}}, {20, vee}}), false, 0.9, 1.0},
    };
    for (const Case &c : cases) {
        const ContourAlignment a = alignContours(model, c.learner);
        ASSERT_EQ(a.learnerSt.size(), a.times.size()) << c.name;
        EXPECT_EQ(a.modelVoicedFrames, 40u) << c.name;
        EXPECT_GE(a.coverage(), c.coverageLo) << c.name;
        EXPECT_LE(a.coverage(), c.coverageHi) << c.name;
        EXPECT_NEAR(a.comparedSeconds, 0.01 * double(a.comparedFrames), 1e-9) << c.name;
        EXPECT_EQ(closenessVerdict(a) == QStringLiteral("close"), c.close)
            << c.name << ": " << a.meanAbsSt << " " << closenessVerdict(a).toStdString();
    }
    // The other phrase is scored on what was voiced; with the straight line
    // across the pause counted it came to under half a semitone.
    EXPECT_GT(alignContours(model, cases[2].learner).meanAbsSt, 1.0);
}

TEST(ContourAlignment, TheLearnersPauseLeavesAGapInTheAlignedLine)
{
    // The model voiced throughout; the learner stops for 0.3 s in the middle.
    const PitchContour model = phrase(120, {{90, kRise}});
    const PitchContour learner = phrase(120, {{30, [](double x) { return 2.0 * x; }}, {30, {}},
                                                 {30, [](double x) { return 4.0 + 2.0 * x; }}});
    const ContourAlignment a = alignContours(model, learner);
    ASSERT_EQ(a.learnerSt.size(), 90u);
    int gaps = 0;
    for (double v : a.learnerSt)
        gaps += std::isnan(v);
    EXPECT_GE(gaps, 20);
    EXPECT_TRUE(std::isnan(a.learnerSt[45]));
    EXPECT_FALSE(std::isnan(a.learnerSt[5]));
    EXPECT_FALSE(std::isnan(a.learnerSt[85]));
    // Only the frames voiced in both count.
    EXPECT_EQ(a.comparedFrames, size_t(90 - gaps));
}

TEST(ContourAlignment, WarpingMatchesAStretchedCopy)
{
    std::vector<double> a, b;
    for (int i = 0; i < 30; ++i)
        a.push_back(i < 15 ? i : 30 - i);
    for (int i = 0; i < 60; ++i)
        b.push_back(i < 30 ? i / 2.0 : (60 - i) / 2.0);
    const std::vector<double> w = warpOnto(a, b);
    ASSERT_EQ(w.size(), a.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(w[i], a[i], 0.51) << i;
    EXPECT_TRUE(warpOnto({}, b).empty());
    EXPECT_EQ(warpOnto({1.0}, b).size(), 1u);
}
