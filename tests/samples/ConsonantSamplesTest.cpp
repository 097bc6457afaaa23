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

namespace {

// Level (dB) of each 1 ms frame between from and to, in the band lo..hi Hz
// when given, else over the whole spectrum.
std::vector<double> msLevels(const SampleWave &w, double from, double to, double lo = 0, double hi = 0)
{
    std::vector<double> l;
    for (double t = from; t + 0.001 <= to + 1e-9; t += 0.001)
        l.push_back(hi > 0 ? w.bandLevel(t, t + 0.002, lo, hi) : w.level(t, t + 0.001));
    return l;
}

// The spectrum's valley between lo and hi Hz: the weakest 200 Hz band
// against the mean of the strongest below and above it (dB, positive).
double valleyDepth(const SampleWave &w, Span span, double lo, double hi, double *where = nullptr)
{
    std::vector<double> band;
    for (double f = lo; f + 200 <= hi; f += 50)
        band.push_back(w.bandLevel(span.from, span.to, f, f + 200));
    const auto low = std::min_element(band.begin() + 1, band.end() - 1);
    const double left = *std::max_element(band.begin(), low), right = *std::max_element(low + 1, band.end());
    if (where)
        *where = lo + (low - band.begin()) * 50 + 100;
    return (left + right) / 2 - *low;
}

// The end of the last silent stretch (10 ms frames 40 dB and more below
// the loudest) before the final sound: where a closure is released.
double releaseAfterSilence(const SampleWave &w)
{
    const std::vector<double> l = w.frameLevels();
    const double top = *std::max_element(l.begin(), l.end());
    size_t last = l.size();
    while (last > 0 && l[last - 1] < top - 40)
        --last;  // the silence after the sound
    size_t i = last;
    while (i > 0 && l[i - 1] >= top - 40)
        --i;
    return i * 0.01;
}

} // namespace

TEST(ConsonantSamples, VelarLateralHasLowF2AndTheLateralZero)
{
    // ʟ against ɰ, the velar approximant without the lateral side channels:
    // both have a low F2, only the lateral a deep valley between F2 and F3.
    const SampleWave lateral(samplePath(cellFile("Con", 57, 'a')));
    const SampleWave central(samplePath(cellFile("Con", 53, 'a')));
    const Span held{0.12, 0.36};
    const std::vector<double> f = lateral.formants(held.from, held.to);
    double zeroAt = 0;
    const double lateralValley = valleyDepth(lateral, held, 1000, 2500, &zeroAt);
    const double centralValley = valleyDepth(central, held, 1000, 2500);
    std::printf("  Con-57a: F1 %.0f F2 %.0f F3 %.0f; valley %.1f dB at %.0f Hz, against %.1f dB for ɰ\n", f[0], f[1],
                f[2], lateralValley, zeroAt, centralValley);
    EXPECT_LT(f[0], 450);
    EXPECT_LT(f[1], 1200) << "F2 not low as a velar's";
    EXPECT_GT(lateralValley, centralValley + 10.0) << "no antiresonance";
    EXPECT_GT(zeroAt, f[1]);
    EXPECT_LT(zeroAt, f[2]);
    EXPECT_GT(voicedShare(lateral, held), 0.9);
    EXPECT_LT(bandPeak(lateral, held, 3000, 8000), lateral.level(held.from, held.to) - 20.0) << "hiss in an approximant";
    // Between vowels the same F2 and the same zero.
    const SampleWave b(samplePath(cellFile("Con", 57, 'b')));
    const Span mid{0.38, 0.44};
    const std::vector<double> fb = b.formants(mid.from, mid.to);
    const double vowelF2 = b.formants(0.12, 0.25)[1];
    std::printf("  Con-57b: F2 %.0f against %.0f in the vowel; valley %.1f dB\n", fb[1], vowelF2,
                valleyDepth(b, mid, 1000, 2500));
    EXPECT_LT(fb[1], vowelF2 - 400);
    EXPECT_GT(valleyDepth(b, mid, 1000, 2500), centralValley + 10.0);
}

TEST(ConsonantSamples, EpiglottalsRaiseF1AndLowerF2AgainstTheVowel)
{
    struct Case {
        int cell;
        bool voiced;
    } const cases[] = {{75, false}, {76, true}};
    for (const Case &c : cases) {
        // Alone, held before ə: the constriction against the vowel after it.
        {
            const QString file = cellFile("Con", c.cell, 'a');
            SCOPED_TRACE(file.toStdString());
            const SampleWave w(samplePath(file));
            const std::vector<Span> loud = w.loudSpans(30.0, 0.05);
            ASSERT_FALSE(loud.empty());
            const Span held{0.12, 0.40}, vowel{loud.back().to - 0.2, loud.back().to - 0.06};
            const std::vector<double> f = w.formants(held.from, held.to), v = w.formants(vowel.from, vowel.to);
            std::printf("  %s: F1 %.0f F2 %.0f against %.0f %.0f in ə; voiced %.0f %%\n", qPrintable(file), f[0], f[1],
                        v[0], v[1], voicedShare(w, held) * 100);
            EXPECT_GE(f[0], v[0] + 250) << "F1 not raised";
            EXPECT_LE(f[1], v[1] - 300) << "F2 not lowered";
            if (c.voiced)
                EXPECT_GT(voicedShare(w, held), 0.6);
            else
                EXPECT_LT(voicedShare(w, held), 0.2);
            EXPECT_GE(held.to - loud.front().from, 0.35) << "too short to hear alone";
        }
        // Between vowels: F1 no lower and F2 well below the a around it.
        {
            const QString file = cellFile("Con", c.cell, 'b');
            SCOPED_TRACE(file.toStdString());
            const SampleWave w(samplePath(file));
            const Span held{0.36, 0.47};
            const std::vector<double> f = w.formants(held.from, held.to), before = w.formants(0.12, 0.26),
                                      after = w.formants(0.58, 0.72);
            std::printf("  %s: F1 %.0f F2 %.0f against %.0f %.0f before and %.0f %.0f after\n", qPrintable(file), f[0],
                        f[1], before[0], before[1], after[0], after[1]);
            for (const std::vector<double> &v : {before, after}) {
                EXPECT_GE(f[0], v[0] + 50) << "F1 not raised";
                EXPECT_LE(f[1], v[1] - 300) << "F2 not lowered";
            }
        }
    }
}

TEST(ConsonantSamples, EpiglottalPlosiveClosesSilentlyAndOpensIntoARaisedF1)
{
    for (char ending : {'a', 'b'}) {
        const QString file = cellFile("Con", 77, ending);
        SCOPED_TRACE(file.toStdString());
        const SampleWave w(samplePath(file));
        const double release = releaseAfterSilence(w);
        ASSERT_GT(release, 0.1);
        const double closure = w.level(release - 0.05, release - 0.01);
        const double vowelLevel = w.level(release + 0.15, release + 0.25);
        // Past the 12 ms release noise, against the vowel's middle.
        const std::vector<double> onset = w.formants(release + 0.015, release + 0.050);
        const std::vector<double> steady = w.formants(release + 0.15, release + 0.25);
        std::printf("  %s: closure %.0f dB below the vowel; onset F1 %.0f F2 %.0f, vowel F1 %.0f F2 %.0f\n",
                    qPrintable(file), vowelLevel - closure, onset[0], onset[1], steady[0], steady[1]);
        EXPECT_GT(vowelLevel - closure, 40.0) << "the closure is not silent";
        // Against the open a F1 can rise less than against ə.
        EXPECT_GE(onset[0], steady[0] + (ending == 'a' ? 150 : 50)) << "F1 not raised at the release";
        EXPECT_LE(onset[1], steady[1] - 150) << "F2 not lowered at the release";
        if (ending == 'b') {
            // The vowel before it already moves toward the closure.
            const std::vector<double> before = w.formants(0.12, 0.2), edge = w.formants(release - 0.12, release - 0.085);
            std::printf("  %s: F1 %.0f F2 %.0f going into the closure, %.0f %.0f in the vowel before\n", qPrintable(file),
                        edge[0], edge[1], before[0], before[1]);
            EXPECT_LE(edge[1], before[1] - 150);
        }
    }
}

TEST(ConsonantSamples, LabialVelarReleasesBothClosuresWithinAFewMilliseconds)
{
    for (char ending : {'a', 'b'}) {
        const QString file = cellFile("Con", 83, ending);
        SCOPED_TRACE(file.toStdString());
        const SampleWave w(samplePath(file));
        const double release = releaseAfterSilence(w);
        ASSERT_GT(release, 0.1);
        // The releases are the two transients out of the silent closure.
        const double from = release - 0.04;
        const std::vector<double> l = msLevels(w, from, release + 0.02);
        const double closure = w.level(from, from + 0.03);
        std::vector<int> peaks;
        for (size_t i = 1; i + 1 < l.size(); ++i)
            if (l[i] > closure + 30 && l[i] >= l[i - 1] && l[i] > l[i + 1] && (peaks.empty() || int(i) - peaks.back() >= 3))
                peaks.push_back(int(i));
        ASSERT_GE(peaks.size(), 2u) << "fewer than two releases";
        const double first = from + peaks[0] * 0.001, second = from + peaks[1] * 0.001;
        // Each release's spectral centre: the velar's compact in the middle,
        // the labial's low and diffuse.
        auto centre = [&w](double a, double b) {
            double sum = 0, weighted = 0;
            for (double f = 300; f < 5000; f += 100) {
                const double p = std::pow(10.0, w.bandLevel(a, b, f, f + 100) / 10);
                sum += p;
                weighted += p * (f + 50);
            }
            return weighted / sum;
        };
        const double velar = centre(first - 0.002, second - 0.002), labial = centre(second - 0.002, second + 0.004);
        std::printf("  %s: closure %.0f dB below the releases; releases %.1f ms apart, centred at %.0f Hz and %.0f Hz\n",
                    qPrintable(file), l[size_t(peaks[0])] - closure, (second - first) * 1000, velar, labial);
        EXPECT_GE(second - first, 0.003);
        EXPECT_LE(second - first, 0.015) << "the releases are not together";
        EXPECT_GT(velar, 1300) << "the first release is not velar";
        EXPECT_LT(velar, 2600) << "the first release is not velar";
        EXPECT_LT(labial, velar - 300) << "the second release is not labial";
        EXPECT_LT(voicedShare(w, {from, from + 0.03}), 0.2) << "voicing in a voiceless closure";
    }
}

TEST(ConsonantSamples, EjectiveFricativeIsAnAbruptHissBetweenSilences)
{
    for (char ending : {'a', 'b'}) {
        const QString file = cellFile("Con", 71, ending);
        SCOPED_TRACE(file.toStdString());
        const SampleWave w(samplePath(file));
        // The hiss: 5 ms frames at 3-8 kHz within 10 dB of the loudest.
        std::vector<double> hiss;
        for (double t = 0; t + 0.005 <= w.seconds(); t += 0.005)
            hiss.push_back(w.bandLevel(t, t + 0.005, 3000, 8000));
        const double top = *std::max_element(hiss.begin(), hiss.end());
        size_t on = 0, off = 0;
        for (size_t i = 0; i < hiss.size(); ++i)
            if (hiss[i] > top - 10) {
                if (!on)
                    on = i;
                off = i + 1;
            }
        const Span noise{on * 0.005, off * 0.005};
        // Its rise: from 30 dB below its top to within 6 dB of it.
        size_t quiet = on;
        while (quiet > 0 && hiss[quiet] > top - 30)
            --quiet;
        const double rise = (on - quiet) * 0.005;
        // The vowel: the first voiced frame after the hiss.
        double voiceAt = 0;
        for (const PitchFrame &p : w.pitch(noise.to, w.seconds(), 0.6, true))
            if (p.hz >= 50 && p.hz <= 200) {
                voiceAt = p.time - 0.015;
                break;
            }
        const double vowel = w.level(voiceAt + 0.05, voiceAt + 0.15);
        const double before = w.level(noise.from - 0.05, noise.from - 0.005);
        const double between = w.level(noise.to + 0.005, voiceAt - 0.005);
        std::printf("  %s: hiss %.0f ms rising in %.0f ms; %.0f dB of silence before it, voice %.0f ms after it "
                    "with %.0f dB of silence between\n",
                    qPrintable(file), noise.length() * 1000, rise * 1000, vowel - before, (voiceAt - noise.to) * 1000,
                    vowel - between);
        EXPECT_GE(noise.length(), 0.06);
        EXPECT_LE(noise.length(), 0.2);
        EXPECT_LE(rise, 0.010) << "no sharp release";
        EXPECT_GT(vowel - before, 40.0) << "no silent closure before the hiss";
        EXPECT_GE(voiceAt - noise.to, 0.04) << "the vowel is not delayed";
        EXPECT_GT(vowel - between, 40.0) << "the gap before the vowel is not silent";
    }
}

TEST(ConsonantSamples, LabiodentalFlapIsOneBriefVoicedDipWithALowF2)
{
    const SampleWave w(samplePath(cellFile("Con", 84, 'b')));
    const std::vector<double> levels = w.frameLevels();
    const std::vector<Span> loud = w.loudSpans(12.0, 0.0);
    ASSERT_FALSE(loud.empty());
    const double vowel = w.level(loud.front().from + 0.05, loud.front().from + 0.2);
    double deepest = 0, at = 0;
    int dipFrames = 0;
    for (size_t i = size_t(loud.front().from * 100 + 12); i + 1 < size_t(loud.back().to * 100 - 12); ++i) {
        if (levels[i] < vowel - 4.0)
            ++dipFrames;
        if (vowel - levels[i] > deepest) {
            deepest = vowel - levels[i];
            at = i * 0.01 + 0.005;
        }
    }
    const double f2 = w.formants(at - 0.02, at + 0.02)[1], vowelF2 = w.formants(0.12, 0.25)[1];
    std::printf("  Con-84b: dip of %d ms, %.1f dB; F2 %.0f Hz there against %.0f Hz in the vowel\n", dipFrames * 10,
                deepest, f2, vowelF2);
    EXPECT_GE(dipFrames, 1);
    EXPECT_LE(dipFrames, 4) << "longer than a flap";
    EXPECT_LT(deepest, 25.0) << "a closure, not a flap";
    EXPECT_LT(f2, vowelF2 - 250) << "F2 does not dip toward the lips";
    // Voiced through: the voice's own band keeps up with the vowel's.
    EXPECT_GT(w.bandLevel(at - 0.01, at + 0.01, 50, 300), w.bandLevel(0.12, 0.14, 50, 300) - 12.0);
    EXPECT_LT(bandPeak(w, {at - 0.03, at + 0.03}, 3000, 8000), bandPeak(w, {0.12, 0.25}, 3000, 8000) + 3.0)
        << "friction";
}
