// The consonant chart's samples measured: the defining property of each
// rarer consonant (click transients, implosives' growing voiced closure, the
// trill's flaps, nasal murmur, lateral hiss) and sustained sounds long enough
// to hear alone.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

#include "SampleRecipes.h"
#include "SampleSegments.h"

TEST(ConsonantSamples, ClicksAreShortTransientsPeakedWhereThePlaceSays)
{
    struct Case {
        int cell;
        double lo, hi;     // Hz, where the transient's spectrum peaks
        bool noisy;        // dental and lateral clicks last longer
    } const cases[] = {
        {58, 500, 1300, false},  // ʘ
        {59, 3500, 7000, true},  // ǀ
        {60, 1000, 2000, false}, // ǃ
        {61, 2500, 3600, false}, // ǂ
        {62, 1800, 3500, true},  // ǁ
    };
    double alveolar = 0, palatal = 0;
    for (const Case &c : cases) {
        const QString file = cellFile("Con", c.cell, 'a');
        SCOPED_TRACE(file.toStdString());
        const SampleWave w(samplePath(file));
        // The transient: the loudest 2.5 ms frame before the vowel.
        double vowelFrom = 0;
        for (const Span &s : w.loudSpans(20.0, 0.0))
            if (s.length() >= 0.12)
                vowelFrom = s.from;
        ASSERT_GT(vowelFrom, 0.0);
        double best = -200, at = 0;
        for (double t = 0; t + 0.0025 < vowelFrom - 0.01; t += 0.0025) {
            const double l = w.level(t, t + 0.0025);
            if (l > best) {
                best = l;
                at = t;
            }
        }
        // Its length: 2.5 ms frames within 12 dB of its peak, and silence before it.
        double length = 0;
        for (double t = at - 0.03; t < at + 0.04; t += 0.0025)
            if (w.level(t, t + 0.0025) > best - 12)
                length += 0.0025;
        const double peak = w.peakFrequency(at - 0.002, at + std::max(0.008, length), 300, 8000);
        std::printf("  %s: transient %.1f ms, peak at %.0f Hz, %.0f dB above the 50 ms before it\n", qPrintable(file),
                    length * 1000, peak, best - w.level(at - 0.06, at - 0.01));
        EXPECT_GE(peak, c.lo);
        EXPECT_LE(peak, c.hi);
        EXPECT_GT(best - w.level(at - 0.06, at - 0.01), 30.0) << "not a transient out of silence";
        if (c.noisy)
            EXPECT_GE(length, 0.010);
        else
            EXPECT_LE(length, 0.008);
        if (c.cell == 60)
            alveolar = peak;
        if (c.cell == 61)
            palatal = peak;
    }
    EXPECT_LT(alveolar, palatal) << "the alveolar click must peak lower than the palatal one";
}

TEST(ConsonantSamples, ImplosivesAndVoicedUvularStopVoiceThroughTheClosure)
{
    struct Case {
        int cell;
        bool implosive;  // voicing grows louder through the closure
    } const cases[] = {{63, true}, {64, true}, {65, true}, {66, true}, {67, true}, {11, false}};
    for (const Case &c : cases) {
        const QString file = cellFile("Con", c.cell, 'b');
        SCOPED_TRACE(file.toStdString());
        const SampleWave w(samplePath(file));
        const VowelFrame f = findVowelFrame(w);
        ASSERT_TRUE(f.ok);
        const Span closure{f.gap.from + 0.01, f.gap.to - 0.015};
        ASSERT_GT(closure.length(), 0.05);
        const double voiced = voicedShare(w, closure);
        const double rise = w.level(closure.to - 0.03, closure.to) - w.level(closure.from, closure.from + 0.03);
        std::printf("  %s: closure %.0f ms, voiced %.0f %%, level %+.1f dB over it\n", qPrintable(file),
                    f.gap.length() * 1000, voiced * 100, rise);
        EXPECT_GT(voiced, 0.7);
        if (c.implosive)
            EXPECT_GE(rise, 4.0) << "the voicing does not grow through the closure";
    }
    // The uvular release peaks low.
    const SampleWave g(samplePath(cellFile("Con", 11, 'b')));
    const VowelFrame f = findVowelFrame(g);
    const double burst = g.peakFrequency(f.gap.to - 0.012, f.gap.to + 0.005, 500, 5000);
    std::printf("  Con-11b: release peaks at %.0f Hz\n", burst);
    EXPECT_GT(burst, 800);
    EXPECT_LT(burst, 1800);
}

TEST(ConsonantSamples, SonorantsAndFricativesShowTheirManner)
{
    // Bilabial trill: the level flaps 20 to 35 times a second, the strongest
    // repetition of its 10 ms level in 2 ms steps.
    {
        const SampleWave w(samplePath(cellFile("Con", 20, 'a')));
        std::vector<double> l;
        for (double t = 0.08; t < 0.42; t += 0.002)
            l.push_back(w.level(t, t + 0.010));
        double mean = 0;
        for (double v : l)
            mean += v / l.size();
        double best = -1;
        int bestLag = 0;
        for (int lag = 10; lag <= 40; ++lag) {  // 20 to 80 ms
            double c = 0, e = 0;
            for (size_t i = 0; i + lag < l.size(); ++i) {
                c += (l[i] - mean) * (l[i + lag] - mean);
                e += (l[i] - mean) * (l[i] - mean);
            }
            if (c / e > best) {
                best = c / e;
                bestLag = lag;
            }
        }
        const double rate = 1.0 / (bestLag * 0.002);
        EXPECT_GT(best, 0.3) << "no regular flapping";
        std::printf("  Con-20a: %.0f flaps a second\n", rate);
        EXPECT_GE(rate, 20.0);
        EXPECT_LE(rate, 35.0);
    }
    // Labiodental nasal: a voiced murmur, quieter than the vowel, its energy low.
    {
        const SampleWave w(samplePath(cellFile("Con", 14, 'a')));
        const Span murmur{0.10, 0.40}, vowel{0.50, 0.65};
        EXPECT_GT(voicedShare(w, murmur), 0.9);
        const double lowOverMid = w.bandLevel(murmur.from, murmur.to, 50, 500) - w.bandLevel(murmur.from, murmur.to, 1000, 3000);
        std::printf("  Con-14a: murmur %.1f dB below the vowel, 0-0.5 kHz %.1f dB over 1-3 kHz\n",
                    w.level(vowel.from, vowel.to) - w.level(murmur.from, murmur.to), lowOverMid);
        EXPECT_GT(w.level(vowel.from, vowel.to) - w.level(murmur.from, murmur.to), 3.0);
        EXPECT_GT(lowOverMid, 20.0);
    }
    // Voiced lateral fricative and voiced glottal fricative: voicing with noise.
    {
        const SampleWave l(samplePath(cellFile("Con", 48, 'a')));
        EXPECT_GT(voicedShare(l, {0.1, 0.4}), 0.8);
        const double hiss = bandPeak(l, {0.1, 0.4}, 3000, 8000) - bandPeak(l, {0.5, 0.65}, 3000, 8000);
        std::printf("  Con-48a: hiss %.1f dB over the vowel at 3-8 kHz\n", hiss);
        EXPECT_GT(hiss, 10.0);
        const SampleWave h(samplePath(cellFile("Con", 46, 'a')));
        const Harmonics breathy = harmonicsAt(h, 0.3), vowel = harmonicsAt(h, 0.62);
        std::printf("  Con-46a: H1-H2 %.1f dB against %.1f dB in the vowel\n", breathy.h1h2, vowel.h1h2);
        EXPECT_GT(voicedShare(h, {0.1, 0.4}), 0.5);
        EXPECT_GT(breathy.h1h2, vowel.h1h2 + 5.0);
    }
    // Approximants: vowel-like, no hiss, formants of their place.
    struct Glide {
        int cell;
        double f1Max, f2Lo, f2Hi, f3Max;
    } const glides[] = {{53, 400, 1100, 1500, 3000}, {74, 350, 1700, 2100, 2400}};
    for (const Glide &g : glides) {
        const QString file = cellFile("Con", g.cell, 'a');
        SCOPED_TRACE(file.toStdString());
        const SampleWave w(samplePath(file));
        const std::vector<double> f = w.formants(0.12, 0.36);
        std::printf("  %s: F1 %.0f F2 %.0f F3 %.0f\n", qPrintable(file), f[0], f[1], f[2]);
        EXPECT_LT(f[0], g.f1Max);
        EXPECT_GE(f[1], g.f2Lo);
        EXPECT_LE(f[1], g.f2Hi);
        EXPECT_LT(f[2], g.f3Max);
        EXPECT_LT(bandPeak(w, {0.12, 0.36}, 3000, 8000), w.level(0.12, 0.36) - 20.0) << "hiss in an approximant";
    }
    // Lateral flap: one brief dip between the vowels, voiced through.
    {
        const SampleWave w(samplePath(cellFile("Con", 80, 'b')));
        const std::vector<double> levels = w.frameLevels();
        // Between the middles of the two vowels around the flap.
        const std::vector<Span> loud = w.loudSpans(12.0, 0.0);
        ASSERT_FALSE(loud.empty());
        const double vowel = w.level(loud.front().from + 0.05, loud.front().from + 0.2);
        int dipFrames = 0;
        for (size_t i = size_t(loud.front().from * 100 + 12); i + 1 < size_t(loud.back().to * 100 - 12); ++i)
            if (levels[i] < vowel - 6.0 && levels[i] > vowel - 30.0)
                ++dipFrames;
        std::printf("  Con-80b: dip of %d ms\n", dipFrames * 10);
        EXPECT_GE(dipFrames, 1);
        EXPECT_LE(dipFrames, 4);
    }
}

TEST(ConsonantSamples, SustainedSoundsAloneLastLongEnough)
{
    // Alone, a fricative is the whole sample; it must last 0.35 s.
    int checked = 0;
    for (const SampleRecipe &r : readSampleRecipes()) {
        if (!r.file.startsWith(QLatin1String("Con-")) || !r.file.endsWith(QLatin1Char('a')) || r.maker != QLatin1String("espeak-ng"))
            continue;
        if (!r.sound.contains(QLatin1String("fricative")))
            continue;
        SCOPED_TRACE(r.file.toStdString());
        const SampleWave w(samplePath(r.file));
        const std::vector<Span> sound = w.loudSpans(30.0, 0.05);
        ASSERT_FALSE(sound.empty());
        EXPECT_GE(sound.back().to - sound.front().from, 0.35);
        ++checked;
    }
    EXPECT_GT(checked, 15);
    // The Praat consonants hold the sound 0.35 s before the vowel.
    for (int cell : {14, 20, 46, 48, 53, 74}) {
        SCOPED_TRACE(cell);
        const SampleWave w(samplePath(cellFile("Con", cell, 'a')));
        const std::vector<Span> sound = w.loudSpans(30.0, 0.05);
        ASSERT_FALSE(sound.empty());
        EXPECT_GE(sound.back().to - sound.front().from, 0.35 + 0.2);
    }
}
