// The vowel chart's samples measured: each vowel's F1 and F2 near the
// reference values of its cell, the relations the chart itself shows
// (higher F1 for more open vowels, lower F2 further back and with rounding),
// a long steady vowel and a gently falling male voice.
#include <QString>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

#include "SampleRecipes.h"
#include "SampleWave.h"

namespace {

// Heights are listed from close to open and backness from front to back, which is the order the
// chart-ordering test walks them in.
enum Height { Close, NearClose, CloseMid, Mid, OpenMid, NearOpen, Open };
enum Backness { Front, NearFront, Central, NearBack, Back };

// One cell of the vowel chart: the number of its sample file, its symbol, its place on the chart
// and the formants its sample is measured against.
struct Vowel {
    int cell;
    const char *symbol;
    Height height;
    Backness backness;
    bool rounded;
    double f1, f2;  // reference, Hz (cardinal vowels; the others placed between them)
};

// No height, backness and rounding triple appears twice, so find returns one cell; some places are
// empty (Open Central has no cell, since ɐ is NearOpen), and find returns null for them.
const Vowel kVowels[] = {
    {0, "i", Close, Front, false, 240, 2400},       {1, "y", Close, Front, true, 235, 2100},
    {2, "ɨ", Close, Central, false, 270, 1829},     {3, "ʉ", Close, Central, true, 242, 1176},
    {4, "ɯ", Close, Back, false, 300, 1390},        {5, "u", Close, Back, true, 250, 595},
    {6, "ɪ", NearClose, NearFront, false, 323, 2143}, {7, "ʏ", NearClose, NearFront, true, 301, 1673},
    {8, "ʊ", NearClose, NearBack, true, 303, 776},  {9, "e", CloseMid, Front, false, 390, 2300},
    {10, "ø", CloseMid, Front, true, 370, 1900},    {11, "ɘ", CloseMid, Central, false, 424, 1740},
    {12, "ɵ", CloseMid, Central, true, 365, 1147},  {13, "ɤ", CloseMid, Back, false, 460, 1310},
    {14, "o", CloseMid, Back, true, 360, 640},      {15, "ə", Mid, Central, false, 511, 1614},
    {16, "ɛ", OpenMid, Front, false, 610, 1900},    {17, "œ", OpenMid, Front, true, 585, 1710},
    {18, "ɜ", OpenMid, Central, false, 605, 1497},  {19, "ɞ", OpenMid, Central, true, 542, 1124},
    {20, "ʌ", OpenMid, Back, false, 600, 1170},     {21, "ɔ", OpenMid, Back, true, 500, 700},
    {22, "æ", NearOpen, Front, false, 725, 1749},   {23, "ɐ", NearOpen, Central, false, 698, 1364},
    {24, "a", Open, Front, false, 850, 1610},       {25, "ɶ", Open, Front, true, 820, 1530},
    {26, "ɑ", Open, Back, false, 750, 940},         {27, "ɒ", Open, Back, true, 700, 760},
};

// Pads the cell to two digits: cell 3 gives "Vow-03W", cell 27 "Vow-27W".
QString vowelFile(int cell) { return QStringLiteral("Vow-%1W").arg(cell, 2, 10, QLatin1Char('0')); }

// One sample's results; any field stays 0 when its sample had no loud span or fewer than ten pitch
// values.
struct Measured {
    double f1 = 0, f2 = 0;
    double steady = 0;  // s within 6 dB of the loudest frame
    // startHz and endHz are medians of the first and last five pitch values, medianHz the median
    // of all of them.
    double startHz = 0, endHz = 0, medianHz = 0;
};

// Every vowel measured once for all tests of this file.
const std::map<int, Measured> &measurements()
{
    // A function-local static, so the lambda runs on the first call only; every test then reads
    // the same map and each sample is decoded once.
    static const std::map<int, Measured> all = [] {
        std::map<int, Measured> m;
        for (const Vowel &v : kVowels) {
            const SampleWave w(samplePath(vowelFile(v.cell)));
            // An unreadable sample gets no entry, which the formant test reports through count.
            if (!w.ok())
                continue;
            Measured r;
            // steady is the longest single loud span, not the sum of all of them.
            const std::vector<Span> loud = w.loudSpans(6.0, 0.02);
            for (const Span &s : loud)
                r.steady = std::max(r.steady, s.length());
            if (!loud.empty()) {
                // Formants are taken from 50 ms after the first loud span starts to 50 ms before
                // the last one ends, leaving out onset and release; elements 0 and 1 are read as
                // F1 and F2.
                const std::vector<double> f = w.formants(loud.front().from + 0.05, loud.back().to - 0.05);
                r.f1 = f[0];
                r.f2 = f[1];
            }
            const std::vector<double> hzValue = hz(w.pitch());
            // Ten values keep the first five and last five apart: with 12 values, start uses 0 to
            // 4 and end uses 7 to 11.
            if (hzValue.size() >= 10) {
                r.startHz = median({hzValue.begin(), hzValue.begin() + 5});
                r.endHz = median({hzValue.end() - 5, hzValue.end()});
                r.medianHz = median(hzValue);
            }
            // Stored even when fields stayed 0, so a silent sample fails the checks instead of
            // vanishing.
            m[v.cell] = r;
        }
        return m;
    }();
    return all;
}

// Linear search; returns null where the chart has no cell, e.g. (Open, Central, unrounded).
const Vowel *find(Height h, Backness b, bool rounded)
{
    for (const Vowel &v : kVowels)
        if (v.height == h && v.backness == b && v.rounded == rounded)
            return &v;
    return nullptr;
}

} // namespace

TEST(VowelSamples, FormantsAreNearTheReferenceOfTheirCell)
{
    for (const Vowel &v : kVowels) {
        SCOPED_TRACE(v.symbol);
        // ASSERT ends the test at the first missing sample, before at() on the next line.
        ASSERT_EQ(measurements().count(v.cell), 1u) << "no readable sample";
        const Measured &m = measurements().at(v.cell);
        std::printf("  %-3s Vow-%02dW  F1 %4.0f (ref %4.0f)  F2 %4.0f (ref %4.0f)\n", v.symbol, v.cell, m.f1, v.f1, m.f2, v.f2);
        // F1 may be off by 10% of its reference, but never less than 40 Hz: i (240) gets 40 Hz, a
        // (850) 85 Hz. F2 allows 8%, at least 80 Hz: u (595) gets 80 Hz, i (2400) 192 Hz.
        EXPECT_NEAR(m.f1, v.f1, std::max(40.0, 0.10 * v.f1));
        EXPECT_NEAR(m.f2, v.f2, std::max(80.0, 0.08 * v.f2));
    }
}

TEST(VowelSamples, OrderedAsTheChartPlacesThem)
{
    // Only the four rows and three columns the comparisons walk; near-close, mid and near-open
    // cells are covered by the tolerance test and the single checks below.
    const Height heights[] = {Close, CloseMid, OpenMid, Open};
    const Backness columns[] = {Front, Central, Back};
    auto f = [](const Vowel *v) { return measurements().at(v->cell); };
    // F1 rises from close to open in each column.
    for (Backness b : columns)
        for (bool rounded : {false, true}) {
            // above holds the last cell found in this column, so an empty row is skipped and the
            // next cell is compared with the one before the gap.
            const Vowel *above = nullptr;
            for (Height h : heights) {
                const Vowel *v = find(h, b, rounded);
                if (!v)
                    continue;
                if (above)
                    EXPECT_LT(f(above).f1, f(v).f1) << above->symbol << " is not closer than " << v->symbol;
                above = v;
            }
        }
    // F2 falls from front to back at each height, and with rounding.
    for (Height h : heights) {
        for (bool rounded : {false, true}) {
            const Vowel *before = nullptr;
            for (Backness b : columns) {
                const Vowel *v = find(h, b, rounded);
                if (!v)
                    continue;
                if (before)
                    EXPECT_GT(f(before).f2, f(v).f2) << before->symbol << " is not further front than " << v->symbol;
                before = v;
            }
        }
        // Within a column the rounded cell must have the lower F2, e.g. u below ɯ at Close Back.
        for (Backness b : columns) {
            const Vowel *plain = find(h, b, false), *round = find(h, b, true);
            if (plain && round)
                EXPECT_LT(f(round).f2, f(plain).f2) << round->symbol << " is not below " << plain->symbol;
        }
    }
    // The cells the issue found swapped or misplaced.
    auto at = [&](const char *s) {
        // Symbols are compared as decoded UTF-8 text; an unknown symbol yields a zero Measured.
        for (const Vowel &v : kVowels)
            if (QString::fromUtf8(v.symbol) == QString::fromUtf8(s))
                return f(&v);
        return Measured{};
    };
    // Pairs that must differ clearly in F2: ɑ from ɒ by over 100 Hz, ɵ from ʊ by over 200 Hz.
    EXPECT_GT(at("ɑ").f2 - at("ɒ").f2, 100) << "ɑ and ɒ sound alike";
    EXPECT_GT(at("ɵ").f2 - at("ʊ").f2, 200) << "ɵ and ʊ sound alike";
    EXPECT_LT(at("ɯ").f1, at("ɤ").f1);
    EXPECT_LT(at("ɨ").f1, 320) << "ɨ is not close";
    EXPECT_LT(at("ɨ").f2, at("i").f2 - 300) << "ɨ is not central";
    for (const Vowel &v : kVowels)
        if (v.height == Close)
            EXPECT_LT(f(&v).f1, 400) << v.symbol;
}

TEST(VowelSamples, LongSteadyVowelInAGentlyFallingMaleVoice)
{
    for (const Vowel &v : kVowels) {
        SCOPED_TRACE(v.symbol);
        const Measured &m = measurements().at(v.cell);
        EXPECT_GE(m.steady, 0.45);
        EXPECT_GT(m.medianHz, 85);
        EXPECT_LT(m.medianHz, 160);
        // End first and start second make a falling pitch positive: 130 Hz down to 110 Hz is
        // 12·log2(130/110) ≈ 2.9 semitones, inside the 1 to 6 allowed.
        const double fall = semitones(m.endHz, m.startHz);
        EXPECT_GT(fall, 1.0) << "the pitch does not fall";
        EXPECT_LT(fall, 6.0) << "the pitch falls too far";
    }
}
