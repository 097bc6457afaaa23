// The shipped word lists' sounds measured against their transcriptions: the
// Southern British vowel of glass and grass, and Mandarin tones with their
// full shapes over a wide range.
#include <QString>
#include <algorithm>
#include <cstdio>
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
