// The diacritic chart's samples measured against their base sound: each
// sample must show the property that the diacritic names, by the amount a
// listener can hear, and its base must not.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

#include "SampleRecipes.h"
#include "SampleSegments.h"

namespace {

// F1, F2, F3 of the steady middle of a vowel sample.
std::vector<double> steadyFormants(const QString &file)
{
    const SampleWave w(samplePath(file));
    const std::vector<Span> loud = w.loudSpans(6.0, 0.02);
    if (loud.empty())
        return {0, 0, 0};
    return w.formants(loud.front().from + 0.05, loud.back().to - 0.05);
}

} // namespace

TEST(DiacriticSamples, VowelDiacriticsMoveTheFormantsTheirWay)
{
    struct Case {
        int cell, baseCell;  // diacritic cell, vowel chart cell of the base vowel
        double f1min, f1max, f2min, f2max;  // allowed change, Hz
    } const cases[] = {
        {6, 21, -60, 10, -200, -50},    // ɔ̹ more rounded: F2 lower
        {7, 21, -10, 60, 80, 250},      // ɔ̜ less rounded: F2 higher
        {8, 5, -30, 40, 200, 500},      // u̟ advanced: F2 higher
        {9, 9, -20, 40, -450, -200},    // e̠ retracted: F2 lower
        {10, 9, -30, 40, -600, -300},   // ë centralized: F2 toward the centre, F1 kept
        {11, 9, 40, 100, -500, -200},   // e̽ mid-centralized: toward ə in both
        {30, 9, -120, -50, -40, 150},   // e̝ raised: F1 lower
        {34, 9, -80, -25, 30, 150},     // e̘ advanced tongue root: F1 lower, F2 higher
        {35, 9, 50, 120, -250, -80},    // e̙ retracted tongue root: F1 higher, F2 lower
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(cellFile("Dia", c.cell, 'a').toStdString());
        const std::vector<double> base = steadyFormants(cellFile("Vow", c.baseCell, 'W'));
        const std::vector<double> changed = steadyFormants(cellFile("Dia", c.cell, 'a'));
        const double d1 = changed[0] - base[0], d2 = changed[1] - base[1];
        std::printf("  Dia-%02da against Vow-%02dW: F1 %+.0f Hz, F2 %+.0f Hz\n", c.cell, c.baseCell, d1, d2);
        EXPECT_GE(d1, c.f1min);
        EXPECT_LE(d1, c.f1max);
        EXPECT_GE(d2, c.f2min);
        EXPECT_LE(d2, c.f2max);
        // The b sample plays the base vowel, then the changed one.
        const SampleWave pair(samplePath(cellFile("Dia", c.cell, 'b')));
        const std::vector<Span> halves = pair.loudSpans(20.0, 0.05);
        ASSERT_EQ(halves.size(), 2u);
        const std::vector<double> first = pair.formants(halves[0].from + 0.08, halves[0].to - 0.08);
        const std::vector<double> second = pair.formants(halves[1].from + 0.08, halves[1].to - 0.08);
        EXPECT_NEAR(first[1], base[1], 60) << "the pair does not start with the base vowel";
        EXPECT_NEAR(second[1] - first[1], d2, 60);
    }
    // Rhoticity lowers F3 far below the plain schwa's.
    const std::vector<double> schwa = steadyFormants(cellFile("Vow", 15, 'W'));
    const std::vector<double> rhotic = steadyFormants(cellFile("Dia", 14, 'a'));
    std::printf("  Dia-14a: F3 %.0f Hz against %.0f Hz for ə\n", rhotic[2], schwa[2]);
    EXPECT_LT(rhotic[2], 2000);
    EXPECT_LT(rhotic[2], schwa[2] - 500);
}

TEST(DiacriticSamples, PhonationTypesAgainstModalVoice)
{
    const SampleWave modal(samplePath(cellFile("Vow", 24, 'W')));
    const Harmonics plain = harmonicsAt(modal, 0.4);
    const double plainClarity = median([&] {
        std::vector<double> c;
        for (const PitchFrame &f : modal.pitch(0.2, 0.6, 0.0))
            c.push_back(f.clarity);
        return c;
    }());
    struct Case {
        int cell;
        char ending;
        bool breathy;  // otherwise creaky
    } const cases[] = {{16, 'a', true}, {15, 'a', true}, {18, 'a', false}, {17, 'a', false}};
    for (const Case &c : cases) {
        const QString file = cellFile("Dia", c.cell, c.ending);
        SCOPED_TRACE(file.toStdString());
        const SampleWave w(samplePath(file));
        const std::vector<Span> loud = w.loudSpans(15.0, 0.03);
        ASSERT_FALSE(loud.empty());
        const Span vowel = loud.back();
        const double mid = (vowel.from + vowel.to) / 2;
        if (c.breathy) {
            const Harmonics h = harmonicsAt(w, mid);
            std::printf("  %s: H1-H2 %.1f dB against %.1f dB modal\n", qPrintable(file), h.h1h2, plain.h1h2);
            EXPECT_GE(h.h1h2, plain.h1h2 + 5.0) << "not breathy";
        } else {
            std::vector<double> hz, clarity;
            for (const PitchFrame &f : w.pitch(vowel.from + 0.03, vowel.to - 0.03, 0.0)) {
                hz.push_back(f.hz);
                clarity.push_back(f.clarity);
            }
            const double f0 = median(hz), periodic = median(clarity);
            std::printf("  %s: F0 %.0f Hz, periodicity %.2f against %.0f Hz, %.2f modal\n", qPrintable(file), f0,
                        periodic, plain.f0, plainClarity);
            EXPECT_LT(f0, plain.f0 * 0.75) << "not low enough for creak";
            EXPECT_LT(periodic, plainClarity - 0.1) << "as regular as modal voice";
        }
    }
}

TEST(DiacriticSamples, VoicingAndReleaseBetweenVowels)
{
    struct Case {
        int cell;
        bool voicedGap;  // voicing carries on between the vowels
        bool noise;      // hiss between them (3-8 kHz within 25 dB of the vowel's loudest)
    } const cases[] = {
        {0, false, false},  // n̥: nasal without voicing
        {1, false, false},  // d̥: silent closure
        {2, true, true},    // s̬: hiss with voicing
        {3, true, false},   // t̬: voiced closure
    };
    for (const Case &c : cases) {
        const QString file = cellFile("Dia", c.cell, 'b');
        SCOPED_TRACE(file.toStdString());
        const SampleWave w(samplePath(file));
        const VowelFrame f = findVowelFrame(w);
        ASSERT_TRUE(f.ok);
        const Span inner{f.gap.from + 0.02, f.gap.to - 0.02};
        const double voiced = voicedShare(w, inner);
        std::printf("  %s: gap %.0f ms, voiced %.0f %%\n", qPrintable(file), f.gap.length() * 1000, voiced * 100);
        if (c.voicedGap)
            EXPECT_GT(voiced, 0.7);
        else
            EXPECT_LT(voiced, 0.2);
        const double hiss = bandPeak(w, inner, 3000, 8000) - w.level(f.before.from, f.before.to);
        if (c.noise)
            EXPECT_GT(hiss, -25.0);
    }
    // n̥ is heard (breath through the nose), not silence.
    const SampleWave n(samplePath(cellFile("Dia", 0, 'b')));
    const VowelFrame f = findVowelFrame(n);
    EXPECT_GT(n.level(f.gap.from, f.gap.to), n.level(f.before.from, f.before.to) - 35.0);
}

TEST(DiacriticSamples, SecondaryArticulationsShapeTheVowelOnset)
{
    struct Case {
        int cell;
        double f2Drop;       // at least this much lower at the release than in the vowel
        double f1Low, f1High;  // F1 at the release, Hz
    } const cases[] = {
        {21, 400, 0, 600},    // tʷ: rounded lips
        {22, 400, 0, 600},    // dʷ
        {25, 250, 0, 650},    // tˠ: back of the tongue raised, F1 low
        {26, 250, 0, 650},    // dˠ
        {27, 250, 700, 1000}, // tˤ: root drawn back, F1 high
    };
    for (const Case &c : cases) {
        const QString file = cellFile("Dia", c.cell, 'b');
        SCOPED_TRACE(file.toStdString());
        const SampleWave w(samplePath(file));
        const VowelFrame f = findVowelFrame(w);
        ASSERT_TRUE(f.ok);
        // The release: the loudest 5 ms of hiss between the vowels' middles.
        double release = 0, loudest = -200;
        for (double t = f.before.to; t < f.after.from + 0.05; t += 0.0025) {
            const double l = w.bandLevel(t, t + 0.005, 3000, 8000);
            if (l > loudest) {
                loudest = l;
                release = t;
            }
        }
        const std::vector<double> onset = w.formants(release + 0.012, release + 0.057);
        const std::vector<double> steady = w.formants(release + 0.15, release + 0.25);
        std::printf("  %s: onset F1 %.0f F2 %.0f, vowel F1 %.0f F2 %.0f\n", qPrintable(file), onset[0], onset[1],
                    steady[0], steady[1]);
        EXPECT_LE(onset[1], steady[1] - c.f2Drop);
        EXPECT_GE(onset[0], c.f1Low);
        EXPECT_LE(onset[0], c.f1High);
    }
}

TEST(DiacriticSamples, ReleasedOnlyWhereTheMarkSaysSo)
{
    // A released d gives a burst of hiss at 3-8 kHz well above the vowel's own
    // energy there; nasal, lateral and unreleased stops give none.
    struct Case {
        int cell;
        char ending;
        bool burst;
    } const cases[] = {{3, 'a', true}, {43, 'a', false}, {44, 'a', false}, {45, 'a', false}, {45, 'b', false}};
    for (const Case &c : cases) {
        const QString file = cellFile("Dia", c.cell, c.ending);
        SCOPED_TRACE(file.toStdString());
        const SampleWave w(samplePath(file));
        const std::vector<Span> loud = w.loudSpans(6.0, 0.02);
        ASSERT_FALSE(loud.empty());
        // The vowel's own high band, then the loudest 5 ms of it anywhere.
        Span vowel = loud.front();
        for (const Span &s : loud)
            if (s.length() > vowel.length())
                vowel = s;
        const double own = bandPeak(w, {vowel.from + 0.05, vowel.to - 0.05}, 3000, 8000);
        const double all = bandPeak(w, {0.0, w.seconds()}, 3000, 8000);
        std::printf("  %s: loudest 3-8 kHz %.1f dB over the vowel's %.1f dB\n", qPrintable(file), all - own, own);
        if (c.burst)
            EXPECT_GT(all, own + 10.0);
        else
            EXPECT_LT(all, own + 6.0);
    }
}

TEST(DiacriticSamples, BilabialApproximantDipsWithoutClosingOrHiss)
{
    const SampleWave w(samplePath(cellFile("Dia", 33, 'b')));
    const std::vector<double> levels = w.frameLevels();
    const std::vector<Span> loud = w.loudSpans(30.0, 0.05);
    ASSERT_EQ(loud.size(), 1u) << "the lips close or the voice stops";
    // The quietest stretch in the middle against the vowels.
    const double vowel = w.level(loud.front().from + 0.05, loud.front().from + 0.2);
    double dip = 0, dipAt = 0;
    for (size_t i = size_t((loud.front().from + 0.25) * 100); i < size_t((loud.front().to - 0.2) * 100) && i < levels.size(); ++i)
        if (vowel - levels[i] > dip) {
            dip = vowel - levels[i];
            dipAt = i * 0.01;
        }
    std::printf("  Dia-33b: dip %.1f dB\n", dip);
    EXPECT_GT(dip, 3.0);
    EXPECT_LT(dip, 25.0);
    EXPECT_GT(voicedShare(w, {dipAt - 0.02, dipAt + 0.02}), 0.9);
    EXPECT_LT(bandPeak(w, {dipAt - 0.03, dipAt + 0.03}, 3000, 8000), bandPeak(w, {loud.front().from + 0.05, loud.front().from + 0.2}, 3000, 8000) + 3.0);
}

TEST(DiacriticSamples, NonSyllabicVowelAndFrictionOfRaisedR)
{
    // ae̯: one syllable, no dip between a and e, F2 rising to e's.
    for (char ending : {'a', 'b'}) {
        const QString file = cellFile("Dia", 13, ending);
        SCOPED_TRACE(file.toStdString());
        const SampleWave w(samplePath(file));
        const std::vector<Span> syllables = w.loudSpans(15.0, 0.03);
        ASSERT_EQ(syllables.size(), ending == 'a' ? 1u : 2u);
        const Span last = syllables.back();
        const double start = w.formants(last.from + 0.05, last.from + 0.15)[1];
        const double end = w.formants(last.to - 0.07, last.to - 0.02)[1];
        std::printf("  %s: F2 %.0f Hz in a, %.0f Hz at the end\n", qPrintable(file), start, end);
        EXPECT_GT(end - start, 400) << "no glide to e";
    }
    // ɹ̝: the low F3 of ɹ with voicing and hiss.
    // The hiss upsets linear prediction; F3 is the strongest peak between 1.5
    // and 2.8 kHz, where a plain vowel has it near 2.5 kHz.
    const SampleWave w(samplePath(cellFile("Dia", 31, 'a')));
    const double f3 = w.peakFrequency(0.12, 0.36, 1500, 2800);
    const double hiss = bandPeak(w, {0.12, 0.36}, 3000, 8000) - bandPeak(w, {0.48, 0.60}, 3000, 8000);
    std::printf("  Dia-31a: F3 %.0f Hz, hiss %.1f dB over the vowel\n", f3, hiss);
    EXPECT_LT(f3, 2000);
    EXPECT_GT(hiss, 10.0);
    EXPECT_GT(voicedShare(w, {0.12, 0.36}), 0.7);
}

TEST(DiacriticSamples, TipBladeAndLipReleasesOfTAndD)
{
    // The release of each: its burst's length and spectral centre, and F2
    // as the vowel starts. Apical: a short burst, energy lower; laminal: a
    // longer, noisier burst spread higher and F2 higher at the onset;
    // linguolabial: a low burst and F2 rising from low, as after a labial.
    struct Release {
        double burst = 0, centre = 0, onsetF2 = 0, vowelF2 = 0;
    };
    auto measure = [](const QString &file) {
        const SampleWave w(samplePath(file));
        Release r;
        const std::vector<Span> loud = w.loudSpans(20.0, 0.0);
        if (loud.empty())
            return r;
        const Span vowel{loud.back().from + 0.08, loud.back().from + 0.2};
        // 2 ms frames against the same frames of the vowel: its median above
        // 1 kHz and its loudest pulse above 4 kHz.
        auto frames = [&w](double from, double to, double lo, double hi) {
            std::vector<double> l;
            for (double t = from; t + 0.002 <= to; t += 0.001)
                l.push_back(w.bandLevel(t, t + 0.002, lo, hi));
            return l;
        };
        const double vowelMid = median(frames(vowel.from, vowel.to, 1000, 8000));
        const std::vector<double> vowelHigh = frames(vowel.from, vowel.to, 4000, 8000);
        const double vowelTop = *std::max_element(vowelHigh.begin(), vowelHigh.end());
        // The release: the first frame, out of the closure, that reaches the
        // vowel's level above 1 kHz within 15 dB.
        const double searchFrom = loud.back().from - 0.08;
        const std::vector<double> above1k = frames(searchFrom, loud.back().from + 0.03, 1000, 8000);
        const auto onset = std::find_if(above1k.begin(), above1k.end(), [&](double l) { return l > vowelMid - 15; });
        if (onset == above1k.end())
            return r;
        const double release = searchFrom + (onset - above1k.begin()) * 0.001;
        // The burst: frames over the next 30 ms with hiss above 4 kHz well
        // over anything the voice has there.
        for (double l : frames(release, release + 0.03, 4000, 8000))
            if (l > vowelTop + 6)
                r.burst += 0.001;
        double sum = 0, weighted = 0;
        for (double f = 300; f < 8000; f += 100) {
            const double p = std::pow(10.0, w.bandLevel(release - 0.001, release + std::max(0.004, r.burst), f, f + 100) / 10);
            sum += p;
            weighted += p * (f + 50);
        }
        r.centre = weighted / sum;
        r.onsetF2 = w.formants(release + 0.005, release + 0.045)[1];
        r.vowelF2 = w.formants(release + 0.15, release + 0.25)[1];
        return r;
    };
    for (char ending : {'a', 'b'}) {
        struct Pair {
            int t, d;
        } const places[] = {{19, 20}, {38, 39}, {40, 41}};  // linguolabial, apical, laminal
        Release r[3][2];
        for (int p = 0; p < 3; ++p)
            for (int voiced = 0; voiced < 2; ++voiced) {
                const QString file = cellFile("Dia", voiced ? places[p].d : places[p].t, ending);
                r[p][voiced] = measure(file);
                const Release &m = r[p][voiced];
                std::printf("  %s: burst %.0f ms centred at %.0f Hz; F2 %.0f Hz at the onset, %.0f Hz in the vowel\n",
                            qPrintable(file), m.burst * 1000, m.centre, m.onsetF2, m.vowelF2);
            }
        for (int voiced = 0; voiced < 2; ++voiced) {
            SCOPED_TRACE(std::string(voiced ? "d" : "t") + ending);
            const Release &lip = r[0][voiced], &tip = r[1][voiced], &blade = r[2][voiced];
            for (const Release *m : {&lip, &tip, &blade})
                ASSERT_GT(m->vowelF2, 0.0) << "no release found";
            EXPECT_GT(tip.burst, 0.0) << "no apical burst";
            EXPECT_LE(tip.burst, 0.008) << "the apical burst is not short";
            EXPECT_GE(blade.burst, tip.burst + 0.006) << "the laminal release is not longer";
            EXPECT_GT(blade.centre, tip.centre + 500) << "the laminal burst is not spread higher";
            EXPECT_LT(lip.centre, tip.centre - 500) << "the linguolabial burst is not low";
            EXPECT_GT(blade.onsetF2, tip.onsetF2 + 80) << "F2 not higher after the blade";
            EXPECT_LT(lip.onsetF2, tip.onsetF2 - 200) << "F2 not low after the lip";
            EXPECT_LT(lip.onsetF2, lip.vowelF2 - 200) << "F2 does not rise from the lip";
        }
    }
    // The d's voice through their closure, the t's do not.
    for (int cell : {19, 20, 38, 39, 40, 41}) {
        const QString file = cellFile("Dia", cell, 'b');
        SCOPED_TRACE(file.toStdString());
        const SampleWave w(samplePath(file));
        const VowelFrame f = findVowelFrame(w);
        ASSERT_TRUE(f.ok);
        const double voiced = voicedShare(w, {f.gap.from + 0.02, f.gap.to - 0.02});
        if (cell == 20 || cell == 39 || cell == 41)
            EXPECT_GT(voiced, 0.7);
        else
            EXPECT_LT(voiced, 0.2);
    }
}
