// The shipped word lists' sounds measured against their transcriptions: the
// Southern British vowel of glass and grass, and Mandarin tones with their
// full shapes over a wide range.
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

#include "SampleWave.h"

namespace {

QString wordSound(const char *list, const char *file)
{
    return QStringLiteral(QUILLET_PROGRAM_DIR "/WordLists/%1/%2").arg(QLatin1String(list), QLatin1String(file));
}

// F2 in the middle of the loudest stretch: the word's vowel.
double vowelF2(const SampleWave &w)
{
    Span vowel{0, 0};
    for (const Span &s : w.loudSpans(6.0, 0.02))
        if (s.length() > vowel.length())
            vowel = s;
    const double mid = (vowel.from + vowel.to) / 2;
    return w.formants(mid - 0.04, mid + 0.04)[1];
}

// Every pitch frame of a word's voiced core (within 20 dB of its loudest),
// without the speaking-range filter: a frame the listener hears counts.
std::vector<PitchFrame> corePitch(const SampleWave &w)
{
    const std::vector<Span> loud = w.loudSpans(20.0, 0.05);
    if (loud.empty())
        return {};
    return w.pitch(loud.front().from, loud.back().to, 0.45, true);
}

// Chao level (1 to 5, fractional between) at the fraction u of a tone's
// course: the digits spread evenly over the syllable.
double chaoAt(const char *digits, double u)
{
    const int n = int(std::strlen(digits));
    if (n == 1)
        return digits[0] - '0';
    const double pos = std::clamp(u, 0.0, 1.0) * (n - 1);
    const int i = std::min(int(pos), n - 2);
    return (digits[i] - '0') + ((digits[i + 1] - '0') - (digits[i] - '0')) * (pos - i);
}

} // namespace

TEST(WordListSounds, EnglishVowelsSoundAsTranscribed)
{
    struct Word {
        const char *list, *file;
        bool back;  // ɑː (F2 low) rather than æ (F2 high)
    } const words[] = {
        {"english-consonants", "glass.wav", true}, {"english-consonants", "grass.wav", true},
        {"english-consonants", "cart.wav", true},  {"english-consonants", "bat.wav", false},
        {"english-vowels", "cat.wav", false},      {"english-vowels", "bad.wav", false},
    };
    for (const Word &w : words) {
        SCOPED_TRACE(w.file);
        const SampleWave wave(wordSound(w.list, w.file));
        ASSERT_TRUE(wave.ok());
        const double f2 = vowelF2(wave);
        std::printf("  %s: F2 %.0f Hz\n", w.file, f2);
        if (w.back)
            EXPECT_LT(f2, 1350) << "not the back vowel ɑː";
        else
            EXPECT_GT(f2, 1450) << "not the front vowel æ";
    }
}

TEST(WordListSounds, MandarinTonesHaveTheirShapesOverAWideRange)
{
    double highest = 0, lowest = 1e9;
    for (const char *syllable : {"ma", "tang", "shi", "yi"}) {
        std::vector<double> tone[5];
        for (int t = 1; t <= 4; ++t) {
            const QString file = QStringLiteral("%1%2.wav").arg(QLatin1String(syllable)).arg(t);
            const SampleWave w(wordSound("mandarin-tones", file.toLatin1().constData()));
            ASSERT_TRUE(w.ok()) << file.toStdString();
            // The syllable's voiced core: the hiss of an aspirated onset is
            // quieter, and can look periodic far above the speaking range.
            const std::vector<Span> loud = w.loudSpans(20.0, 0.05);
            ASSERT_FALSE(loud.empty());
            for (double hzValue : hz(w.pitch(loud.front().from, loud.back().to, 0.45, true)))
                if (hzValue >= 60 && hzValue <= 250)
                    tone[t].push_back(hzValue);
            ASSERT_GE(tone[t].size(), 10u) << file.toStdString();
        }
        SCOPED_TRACE(syllable);
        auto head = [](const std::vector<double> &v) { return median({v.begin(), v.begin() + 3}); };
        auto tail = [](const std::vector<double> &v) { return median({v.end() - 3, v.end()}); };
        const double low3 = *std::min_element(tone[3].begin(), tone[3].end());
        std::printf("  %s: 1 %.0f-%.0f  2 %.0f-%.0f  3 %.0f-%.0f-%.0f  4 %.0f-%.0f Hz\n", syllable, head(tone[1]),
                    tail(tone[1]), head(tone[2]), tail(tone[2]), head(tone[3]), low3, tail(tone[3]), head(tone[4]),
                    tail(tone[4]));
        EXPECT_LT(std::fabs(semitones(head(tone[1]), tail(tone[1]))), 1.5) << "tone 1 is not level";
        EXPECT_GT(semitones(head(tone[2]), tail(tone[2])), 5.0) << "tone 2 does not rise";
        EXPECT_GT(semitones(low3, tail(tone[3])), 6.0) << "tone 3 has no final rise";
        EXPECT_GT(semitones(low3, head(tone[3])), 1.5) << "tone 3 does not dip first";
        EXPECT_GT(semitones(tail(tone[4]), head(tone[4])), 8.0) << "tone 4 does not fall";
        highest = std::max(highest, median(tone[1]));
        lowest = std::min(lowest, low3);
    }
    EXPECT_GE(semitones(lowest, highest), 12.0) << "the tones span too narrow a range";
}

TEST(WordListSounds, EveryMandarinWordFollowsItsToneInTheSpeakersRange)
{
    // Standard Mandarin in isolation (Chao's letters): 1 high level 55,
    // 2 rising 35, 3 dipping 214, 4 falling 51.
    const char *const chao[5] = {nullptr, "55", "35", "214", "51"};
    const char *const syllables[] = {"ma", "tang", "shi", "yi"};
    std::vector<PitchFrame> track[4][5];
    std::vector<double> high, low;
    for (int s = 0; s < 4; ++s)
        for (int t = 1; t <= 4; ++t) {
            const QString file = QStringLiteral("%1%2.wav").arg(QLatin1String(syllables[s])).arg(t);
            const SampleWave w(wordSound("mandarin-tones", file.toLatin1().constData()));
            ASSERT_TRUE(w.ok()) << file.toStdString();
            track[s][t] = corePitch(w);
            ASSERT_GE(track[s][t].size(), 20u) << file.toStdString() << ": less than 0.2 s voiced";
            if (t == 1)
                high.push_back(median(hz(track[s][t])));
            if (t == 3) {
                const std::vector<double> dip = hz(track[s][t]);
                low.push_back(*std::min_element(dip.begin(), dip.end()));
            }
        }
    // The speaker's range: from the high level tone (5) down to the bottom
    // of the dipping tone (1), the four steps between even in semitones.
    const double top = median(high), bottom = median(low);
    const double step = semitones(bottom, top) / 4;
    std::printf("  speaker's range %.0f-%.0f Hz, %.1f semitones a Chao step\n", bottom, top, step);
    EXPECT_GE(step * 4, 10.0) << "too narrow a range to tell the tones apart";
    EXPECT_GT(bottom, 70.0);
    EXPECT_LT(top, 250.0);
    for (int s = 0; s < 4; ++s)
        for (int t = 1; t <= 4; ++t) {
            const std::vector<PitchFrame> &p = track[s][t];
            SCOPED_TRACE(QStringLiteral("%1%2").arg(QLatin1String(syllables[s])).arg(t).toStdString());
            // Each frame against the contour at its place in the voiced core.
            const double from = p.front().time, to = p.back().time;
            double worst = 0, worstAt = 0;
            for (const PitchFrame &f : p) {
                const double u = (f.time - from) / (to - from);
                const double off = semitones(bottom, f.hz) - (chaoAt(chao[t], u) - 1) * step;
                if (std::fabs(off) > std::fabs(worst)) {
                    worst = off;
                    worstAt = f.time;
                }
            }
            std::printf("  %s%d: %.0f Hz -> %.0f Hz, at most %+.1f semitones off the contour (%.2f s)\n",
                        syllables[s], t, p.front().hz, p.back().hz, worst, worstAt);
            EXPECT_LT(std::fabs(worst), step) << "leaves its tone at " << worstAt << " s";
        }
}
