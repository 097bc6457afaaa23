// Comparing the learner's contour with the model's: the same tune said
// slower, later or in another voice is close; another tone is not.
#include "analysis/companion/basContourAlignment.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A contour of n voiced frames, framed by unvoiced ones, from a shape on 0..1.
clsPitchContour Make(int n, double dBaseHz, const std::function<double(double)> &shapeSt, int iLead = 5)
{
    clsPitchContour c;
    const int total = iLead + n + 5;
    for (int i = 0; i < total; ++i) {
        c.times.push_back(0.01 * i);
        const int k = i - iLead;
        c.hz.push_back(k >= 0 && k < n ? dBaseHz * std::exp2(shapeSt(double(k) / (n - 1)) / 12.0) : 0.0);
    }
    c.confidence.assign(c.hz.size(), 1.0);
    return c;
}

const auto kRise = [](double x) { return 6.0 * x; };
const auto kFall = [](double x) { return 6.0 * (1 - x); };
const auto kDip = [](double x) { return 8.0 * (x - 0.5) * (x - 0.5) * 4 - 4; };

} // namespace

TEST(ContourAlignment, CloseForTheSameTuneFarForAnother)
{
    const clsPitchContour model = Make(40, 110, kRise);
    struct Case {
        const char *name;
        clsPitchContour learner;
        double lo, hi; // the closeness figure expected, semitones
    } cases[] = {
        {"the same", Make(40, 110, kRise), 0.0, 0.01},
        {"slower, later and a fifth higher", Make(65, 165, kRise, 20), 0.0, 0.25},
        {"faster", Make(25, 110, kRise), 0.0, 0.3},
        {"rising twice as far", Make(40, 110, [](double x) { return 12.0 * x; }), 0.9, 2.0},
        {"level instead of rising", Make(40, 110, [](double) { return 0.0; }), 1.0, 2.0},
        {"falling instead of rising", Make(40, 110, kFall), 2.0, 99},
        {"dipping instead of rising", Make(40, 110, kDip), 1.0, 99},
    };
    for (const Case &c : cases) {
        const ContourAlignment a = AlignContours(model, c.learner);
        EXPECT_EQ(a.times.size(), 40u) << c.name;
        EXPECT_EQ(a.learnerSt.size(), 40u) << c.name;
        EXPECT_GE(a.meanAbsSt, c.lo) << c.name << " " << a.meanAbsSt;
        EXPECT_LE(a.meanAbsSt, c.hi) << c.name;
    }
}

TEST(ContourAlignment, NothingVoicedGivesNoFigure)
{
    const clsPitchContour model = Make(40, 110, kRise);
    clsPitchContour silent = Make(40, 110, kRise);
    std::fill(silent.hz.begin(), silent.hz.end(), 0.0);
    EXPECT_LT(AlignContours(model, silent).meanAbsSt, 0);
    EXPECT_LT(AlignContours(silent, model).meanAbsSt, 0);
    EXPECT_LT(AlignContours(clsPitchContour{}, clsPitchContour{}).meanAbsSt, 0);
}

TEST(ContourAlignment, GapsInsideTheVoicedPartAreBridged)
{
    clsPitchContour c = Make(10, 100, [](double x) { return 12.0 * x; });
    c.hz[9] = 0; // frame 4 of the voiced part
    std::vector<double> t, st;
    VoicedPart(c, 100, &t, &st);
    ASSERT_EQ(st.size(), 10u);
    EXPECT_NEAR(st[4], 12.0 * 4 / 9, 1e-9);
    EXPECT_DOUBLE_EQ(t.front(), 0.05);
}

TEST(ContourAlignment, WarpingMatchesAStretchedCopy)
{
    std::vector<double> a, b;
    for (int i = 0; i < 30; ++i)
        a.push_back(i < 15 ? i : 30 - i);
    for (int i = 0; i < 60; ++i)
        b.push_back(i < 30 ? i / 2.0 : (60 - i) / 2.0);
    const std::vector<double> w = WarpOnto(a, b);
    ASSERT_EQ(w.size(), a.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(w[i], a[i], 0.51) << i;
    EXPECT_TRUE(WarpOnto({}, b).empty());
    EXPECT_EQ(WarpOnto({1.0}, b).size(), 1u);
}
