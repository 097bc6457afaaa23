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

namespace {

// The voiced stretches of a sample (frames with a voice in the speaking
// range), gaps shorter than 20 ms bridged.
std::vector<Span> voicedStretches(const SampleWave &w)
{
    std::vector<Span> out;
    for (const PitchFrame &p : w.pitch(0, w.seconds(), 0.6, true)) {
        if (p.hz < 50 || p.hz > 300)
            continue;
        const Span f{p.time - 0.005, p.time + 0.005};
        if (!out.empty() && f.from - out.back().to < 0.02)
            out.back().to = f.to;
        else
            out.push_back(f);
    }
    return out;
}

struct Syllable {
    Span span;
    double peakDb = -200, topHz = 0;
};

Syllable describe(const SampleWave &w, Span s)
{
    Syllable y{s};
    for (double t = s.from; t + 0.01 <= s.to + 1e-9; t += 0.01)
        y.peakDb = std::max(y.peakDb, w.level(t, t + 0.01));
    // The highest pitch the syllable reaches, on the whole sample's track
    // within half an octave of the speaker's median and smoothed by a median
    // of three, so that a frame an octave off does not decide.
    const std::vector<PitchFrame> all = w.pitch(0, w.seconds(), 0.6, true);
    const double speaker = median(hz(all));
    std::vector<PitchFrame> track;
    for (const PitchFrame &p : all)
        if (std::fabs(semitones(speaker, p.hz)) < 6)
            track.push_back(p);
    for (size_t i = 1; i + 1 < track.size(); ++i)
        if (track[i].time >= s.from && track[i].time <= s.to)
            y.topHz = std::max(y.topHz, median({track[i - 1].hz, track[i].hz, track[i + 1].hz}));
    return y;
}

} // namespace

TEST(StressSamples, PrimaryStressIsLongerLouderAndHigher)
{
    // phonetician: [foʊnə] t [ɪ] ʃ [ən], the voice broken by t and ʃ. The
    // first stretch holds oʊ and ə, parted by the dip of the n.
    const SampleWave w(samplePath(ssegFile(0)));
    const std::vector<Span> voiced = voicedStretches(w);
    ASSERT_EQ(voiced.size(), 3u) << "not the three voiced stretches of phonetician";
    const std::vector<double> levels = w.frameLevels();
    double dipAt = 0, dip = 1e9;
    for (double t = voiced[0].from + 0.06; t < voiced[0].to - 0.03; t += 0.01)
        if (levels[size_t(t * 100)] < dip) {
            dip = levels[size_t(t * 100)];
            dipAt = t;
        }
    const Syllable secondary = describe(w, {voiced[0].from, dipAt}), unstressed = describe(w, {dipAt + 0.01, voiced[0].to}),
                   primary = describe(w, voiced[1]), last = describe(w, voiced[2]);
    auto show = [](const char *name, const Syllable &s) {
        std::printf("  %-10s %3.0f ms, peak %5.1f dB, highest %3.0f Hz\n", name, s.span.length() * 1000, s.peakDb, s.topHz);
    };
    show("foʊ", secondary);
    show("nə", unstressed);
    show("ˈtɪ", primary);
    show("ʃən", last);
    EXPECT_GT(primary.span.length(), unstressed.span.length() * 1.5) << "the stressed vowel is not longer";
    EXPECT_GT(primary.peakDb, unstressed.peakDb + 2.0) << "the stressed vowel is not louder";
    EXPECT_GT(primary.peakDb, last.peakDb + 2.0) << "the stressed vowel is not louder";
    for (const Syllable *other : {&secondary, &unstressed, &last})
        EXPECT_GT(semitones(other->topHz, primary.topHz), 1.0) << "the stressed vowel is not the highest";
    // Secondary stress: longer than the unstressed vowel beside it.
    EXPECT_GT(secondary.span.length(), unstressed.span.length() * 1.5);
}

TEST(SyllableBreakSamples, TheBreakInReactIsHeard)
{
    // ɹi.ækt: the voice stops between i and æ, and the level falls there
    // well below both vowels; without the break the glide runs through.
    const SampleWave w(samplePath(ssegFile(4)));
    // The two syllables' voice: the two longest voiced stretches (the
    // releases of the final kt are short and come after them).
    std::vector<Span> voiced = voicedStretches(w);
    ASSERT_GE(voiced.size(), 2u) << "the voice does not break between the syllables";
    std::sort(voiced.begin(), voiced.end(), [](const Span &a, const Span &b) { return a.length() > b.length(); });
    voiced.resize(2);
    std::sort(voiced.begin(), voiced.end(), [](const Span &a, const Span &b) { return a.from < b.from; });
    const Span gap{voiced[0].to, voiced[1].from};
    double quietest = 0;
    for (double t = gap.from - 0.005; t < gap.to + 0.005; t += 0.005)
        quietest = std::min(quietest, w.level(t, t + 0.005));
    const double before = w.level(voiced[0].from + 0.02, voiced[0].to - 0.02);
    const double after = w.level(voiced[1].from + 0.03, voiced[1].from + 0.13);
    std::printf("  Sseg-04A: voice breaks for %.0f ms; %.1f dB below i, %.1f dB below æ\n", gap.length() * 1000,
                before - quietest, after - quietest);
    EXPECT_GE(gap.length(), 0.015);
    EXPECT_GT(before - quietest, 10.0);
    EXPECT_GT(after - quietest, 10.0);
    EXPECT_GE(voiced[0].length(), 0.08) << "no first syllable before the break";
    EXPECT_GE(voiced[1].length(), 0.1) << "no stressed syllable after the break";
}
