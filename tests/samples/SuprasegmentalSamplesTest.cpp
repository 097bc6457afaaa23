// The suprasegmental chart's samples measured: level tones at Chao levels
// over a wide male range, contour tones with their shapes, and the length
// marks as duration ratios against the plain vowel played first.
#include <QString>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "SampleRecipes.h"
#include "SampleWave.h"

namespace {

QString ssegFile(int cell) { return QStringLiteral("Sseg-%1A").arg(cell, 2, 10, QLatin1Char('0')); }

// Pitch of the audible vowel (within 20 dB of its loudest frame).
std::vector<double> tonePitch(int cell)
{
    const SampleWave w(samplePath(ssegFile(cell)));
    const std::vector<Span> loud = w.loudSpans(20.0, 0.05);
    if (loud.empty())
        return {};
    return hz(w.pitch(loud.front().from, loud.back().to));
}

double head(const std::vector<double> &hz) { return median({hz.begin(), hz.begin() + std::min<size_t>(3, hz.size())}); }
double tail(const std::vector<double> &hz) { return median({hz.end() - std::min<size_t>(3, hz.size()), hz.end()}); }

// Median pitch of the five level tones, Chao 1 (extra low) to 5 (extra high).
std::vector<double> levelMedians()
{
    std::vector<double> levels(6, 0.0);
    for (int chao = 1; chao <= 5; ++chao)
        levels[chao] = median(tonePitch(10 - chao));  // cells 5 (Chao 5) to 9 (Chao 1)
    return levels;
}

} // namespace

TEST(ToneSamples, LevelTonesAreFlatAndSpreadOverTwelveSemitones)
{
    const std::vector<double> level = levelMedians();
    for (int chao = 5; chao >= 1; --chao) {
        const std::vector<double> hz = tonePitch(10 - chao);
        SCOPED_TRACE(chao);
        ASSERT_GE(hz.size(), 40u) << "less than 0.4 s of voiced vowel";
        std::printf("  Chao %d (Sseg-%02dA): median %.1f Hz over %.2f s\n", chao, 10 - chao, level[chao], hz.size() * 0.01);
        // Flat: the middle 80 % of the frames stay within a semitone.
        std::vector<double> sorted = hz;
        std::sort(sorted.begin(), sorted.end());
        const double lo = sorted[sorted.size() / 10], hi = sorted[sorted.size() * 9 / 10];
        EXPECT_LT(semitones(lo, hi), 1.0);
        if (chao < 5)
            EXPECT_GE(semitones(level[chao], level[chao + 1]), 2.5) << "too close to the tone above";
    }
    EXPECT_GE(semitones(level[1], level[5]), 12.0);
    EXPECT_GT(level[1], 70) << "below a male speaking voice";
    EXPECT_LT(level[5], 220) << "above a male speaking voice";
}

TEST(ToneSamples, ContoursStartEndAndPeakAtTheirChaoLevels)
{
    const std::vector<double> level = levelMedians();
    struct Contour {
        int cell;
        int start, peak, end;  // Chao levels; peak 0: no peak between
    };
    const Contour contours[] = {
        {10, 1, 0, 5},  // rising
        {11, 5, 0, 1},  // falling
        {12, 4, 0, 5},  // high rising
        {13, 1, 0, 2},  // low rising
        {14, 3, 4, 3},  // rising-falling
    };
    for (const Contour &c : contours) {
        SCOPED_TRACE(ssegFile(c.cell).toStdString());
        const std::vector<double> hz = tonePitch(c.cell);
        ASSERT_GE(hz.size(), 40u) << "less than 0.4 s of voiced vowel";
        std::printf("  Sseg-%02dA: %.1f Hz -> %.1f Hz, highest %.1f Hz\n", c.cell, head(hz), tail(hz),
                    *std::max_element(hz.begin(), hz.end()));
        EXPECT_LT(std::fabs(semitones(level[c.start], head(hz))), 1.2);
        EXPECT_LT(std::fabs(semitones(level[c.end], tail(hz))), 1.2);
        const auto top = std::max_element(hz.begin(), hz.end());
        if (c.peak) {
            EXPECT_LT(std::fabs(semitones(level[c.peak], *top)), 1.0);
            const double where = double(top - hz.begin()) / hz.size();
            EXPECT_GT(where, 0.3);
            EXPECT_LT(where, 0.7);
        } else {
            // A plain rise or fall: every tenth of the vowel moves the same way.
            const double sign = c.end > c.start ? 1 : -1;
            const size_t step = hz.size() / 10;
            for (size_t i = step; i + step < hz.size(); i += step)
                EXPECT_GT(sign * semitones(hz[i - step], hz[i + step]), 0.0) << "turns at frame " << i;
        }
    }
}

TEST(LengthSamples, MarkedVowelAgainstThePlainOneBeforeIt)
{
    struct Case {
        int cell;
        double low, high;  // allowed ratio of the marked to the plain vowel
    } const cases[] = {
        {1, 1.8, 2.3},   // long
        {2, 1.3, 1.7},   // half-long
        {3, 0.25, 0.5},  // extra-short
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(ssegFile(c.cell).toStdString());
        const SampleWave w(samplePath(ssegFile(c.cell)));
        const std::vector<Span> vowels = w.loudSpans(15.0, 0.05);
        ASSERT_EQ(vowels.size(), 2u) << "not a plain and a marked vowel";
        const double ratio = vowels[1].length() / vowels[0].length();
        std::printf("  Sseg-%02dA: %.2f s then %.2f s, ratio %.2f\n", c.cell, vowels[0].length(), vowels[1].length(), ratio);
        EXPECT_GE(ratio, c.low);
        EXPECT_LE(ratio, c.high);
        EXPECT_GE(vowels[1].from - vowels[0].to, 0.2) << "the two vowels run together";
    }
}
