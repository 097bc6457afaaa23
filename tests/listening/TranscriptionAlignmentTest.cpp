// A learner's transcription set against the correct one symbol by symbol:
// what counts as one symbol, and the alignment of the two as a table.
#include "listening/PhoneticFeatures.h"
#include "listening/TranscriptionAlignment.h"
#include "listening/TranscriptionSymbols.h"

#include <gtest/gtest.h>

namespace {

using K = AlignedSymbol::Kind;

// The alignment written as one letter per symbol: = match, ~ substitution,
// - missing, + extra.
std::string pattern(const TranscriptionAlignment &a)
{
    std::string s;
    for (const AlignedSymbol &x : a.symbols())
        s += x.kind == K::Match ? '=' : x.kind == K::Substitution ? '~' : x.kind == K::Missing ? '-' : '+';
    return s;
}

TEST(TranscriptionSymbols, SplitKeepsDiacriticsOnTheirLetterAndTieBarsAndLengthApart)
{
    const struct {
        const char *text;
        QStringList symbols;
    } cases[] = {
        {"pɪt", {"p", "ɪ", "t"}},
        // Aspiration is a modifier letter: a symbol of its own.
        {"pʰɪt", {"p", "ʰ", "ɪ", "t"}},
        // Nasalised vowel: the tilde stays on its letter.
        {"ɑ̃", {"ɑ̃"}},
        // Two marks on one letter, whatever order they were typed in.
        {"a\u0303\u0330", {"a\u0330\u0303"}},
        {"a\u0330\u0303", {"a\u0330\u0303"}},
        // The tie bar above and below are symbols between their letters.
        {"t͡ʃa", {"t", "\u0361", "ʃ", "a"}},
        {"k͜p", {"k", "\u035C", "p"}},
        // A tie bar after a letter with its own diacritic.
        {"t̪͡θ", {"t̪", "\u0361", "θ"}},
        // Length marks and stress marks.
        {"ˈaːˑ", {"ˈ", "a", "ː", "ˑ"}},
        // Tone letters in a row draw one contour.
        {"ma˨˩˦", {"m", "a", "˨˩˦"}},
        {"˥ma˩", {"˥", "m", "a", "˩"}},
        // Precomposed and combining forms become the same symbol.
        {"e\u0301", {"é"}},
        // A letter beyond the basic plane is one symbol.
        {"\U0001DF04a", {"\U0001DF04", "a"}},
        {"", {}},
    };
    for (const auto &c : cases) {
        // Expected in composed form, as the symbols come.
        QStringList expected;
        for (const QString &s : c.symbols)
            expected << s.normalized(QString::NormalizationForm_C);
        EXPECT_EQ(TranscriptionSymbols::split(QString::fromUtf8(c.text)), expected) << c.text;
    }
}

TEST(TranscriptionSymbols, PaletteOffersEachNonAsciiSymbolOnceInCodeOrder)
{
    const QStringList palette = TranscriptionSymbols::paletteSymbols(
        {QStringLiteral("pʰɪt"), QStringLiteral("t͡ʃɪ̃ː"), QStringLiteral("ʃe\u0301 ɪ"), QStringLiteral("˥˩\r\nma")});
    // ASCII letters, blanks and line breaks are left out; ɪ̃ gives ɪ and the
    // tilde; é, precomposed, is offered as it is.
    const QStringList expected{QStringLiteral("é"),      QStringLiteral("ɪ"),      QStringLiteral("ʃ"),
                               QStringLiteral("ʰ"),      QStringLiteral("ː"),      QStringLiteral("˥"),
                               QStringLiteral("˩"),      QStringLiteral("\u0303"), QStringLiteral("\u0361")};
    EXPECT_EQ(palette, expected);
    EXPECT_TRUE(TranscriptionSymbols::isCombining(QStringLiteral("\u0361")));
    EXPECT_FALSE(TranscriptionSymbols::isCombining(QStringLiteral("ː")));
}

TEST(TranscriptionAlignment, AlignsTypedWithCorrectSymbolBySymbol)
{
    const struct {
        const char *correct;
        const char *typed;
        const char *pattern;
        int differences;
    } cases[] = {
        {"pɪt", "pɪt", "===", 0},
        {"pɪt", "pit", "=~=", 1},
        {"ʃɪp", "sip", "~~=", 2},
        {"pʰɪt", "pɪt", "=-==", 1},   // aspiration missing
        {"pɪt", "pɪtə", "===+", 1},   // extra schwa
        {"t͡ʃa", "tʃa", "=-==", 1},   // the tie bar counts
        {"aː", "a", "=-", 1},         // the length mark counts
        {"ɑ̃", "ɑ", "~", 1},           // a missing tilde changes the vowel, one symbol
        {"é", "e\u0301", "=", 0},     // the same letter typed two ways
        {"a\u0303\u0330", "a\u0330\u0303", "=", 0},
        {"pɪt", "", "---", 3},
        {"", "pɪt", "+++", 3},
        {"", "", "", 0},
        {"[pʰɪt]", "pʰɪt", "====", 0}, // brackets say what kind of transcription
        {"/pɪt/", "  pɪt ", "===", 0},
        {"ma pa", "ma  pa", "=====", 0}, // runs of blanks count as one
        {"kæt", "kat", "=~=", 1},
        {"strɛŋkθ", "strɛŋθ", "=====-=", 1},
        {"ɡɹæs", "gɹæs", "====", 0}, // the keyboard's g is the IPA's ɡ
        {"gɪv", "ɡɪv", "===", 0},
        {"ɡ̊", "g", "~", 1}, // but a diacritic still counts
    };
    for (const auto &c : cases) {
        const TranscriptionAlignment a(QString::fromUtf8(c.correct), QString::fromUtf8(c.typed));
        EXPECT_EQ(pattern(a), c.pattern) << c.correct << " / " << c.typed;
        EXPECT_EQ(a.differences(), c.differences) << c.correct << " / " << c.typed;
        EXPECT_EQ(a.exact(), c.differences == 0);
    }
}

// Where two alignments take as many changes, the one that pairs similar
// sounds is shown: the pairs of each case, heard:written, and - or + for a
// symbol missing or extra.
TEST(TranscriptionAlignment, AmongEquallyShortAlignmentsSimilarSoundsArePaired)
{
    const struct {
        const char *correct;
        const char *typed;
        const char *pairs;
        int differences;
    } cases[] = {
        // Voicing and a lax vowel for a tense one, not p for i and ɪ for h.
        {"pɪn", "bihn", "p:b ɪ:i +h n:n", 3},
        // Place: the alveolar for the postalveolar, not the labiodental.
        {"ʃa", "sfa", "ʃ:s +f a:a", 2},
        // Manner: the fricative for the fricative, not the plosive.
        {"θɪn", "stin", "θ:s +t ɪ:i n:n", 3},
        // Height, backness and rounding: u for ʊ, not a.
        {"kʊk", "kuak", "k:k ʊ:u +a k:k", 2},
        // A glide is nearest its vowel.
        {"ja", "ipa", "j:i +p a:a", 2},
        // A tone for a tone, however long the contour.
        {"ma˧˥", "ma˥˩", "m:m a:a ˧˥:˥˩", 1},
        {"i˥˩", "i", "i:i -˥˩", 1},
    };
    for (const auto &c : cases) {
        const TranscriptionAlignment a(QString::fromUtf8(c.correct), QString::fromUtf8(c.typed));
        QStringList pairs;
        for (const AlignedSymbol &x : a.symbols())
            pairs << (x.kind == K::Missing ? QLatin1Char('-') + x.correct
                      : x.kind == K::Extra ? QLatin1Char('+') + x.typed
                                           : x.correct + QLatin1Char(':') + x.typed);
        EXPECT_EQ(pairs.join(QLatin1Char(' ')).toStdString(), c.pairs) << c.correct << " / " << c.typed;
        EXPECT_EQ(a.differences(), c.differences) << c.correct << " / " << c.typed;
    }
}

TEST(PhoneticFeatures, NearerSoundsAreNearer)
{
    const struct {
        const char *a, *b;   // nearer to each other
        const char *c, *d;   // than these
    } cases[] = {
        {"p", "b", "p", "i"},   // voicing alone against consonant and vowel
        {"p", "b", "p", "ɡ"},   // voicing against voicing and place
        {"t", "d", "t", "n"},   // voicing against manner
        {"ɪ", "i", "ɪ", "h"},
        {"i", "ɪ", "i", "u"},   // one height step against backness and rounding
        {"u", "o", "u", "a"},   // height
        {"o", "ɔ", "o", "e"},   // height against backness
        {"ʃ", "s", "ʃ", "k"},   // a near place against a far one
        {"j", "i", "p", "i"},   // a glide is nearer its vowel
        {"t", "t̪", "t", "d"},   // a diacritic counts less than a feature
        {"˥", "˩", "˥", "a"},   // a tone for a tone
    };
    for (const auto &c : cases)
        EXPECT_LT(PhoneticFeatures::distance(QString::fromUtf8(c.a), QString::fromUtf8(c.b)),
                  PhoneticFeatures::distance(QString::fromUtf8(c.c), QString::fromUtf8(c.d)))
            << c.a << c.b << " / " << c.c << c.d;
    EXPECT_EQ(PhoneticFeatures::distance(QStringLiteral("ʃ"), QStringLiteral("ʃ")), 0);
    EXPECT_EQ(PhoneticFeatures::distance(QStringLiteral("ˈ"), QStringLiteral("p")), PhoneticFeatures::kUnlike);
}

TEST(TranscriptionAlignment, EachSymbolKeepsWhatWasWrittenOnBothSides)
{
    const TranscriptionAlignment a(QStringLiteral("t͡ʃɪp"), QStringLiteral("tʃipə"));
    ASSERT_EQ(a.symbols().size(), 6);
    const struct {
        K kind;
        const char *correct, *typed;
    } expected[] = {{K::Match, "t", "t"},      {K::Missing, "\u0361", ""}, {K::Match, "ʃ", "ʃ"},
                    {K::Substitution, "ɪ", "i"}, {K::Match, "p", "p"},     {K::Extra, "", "ə"}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(a.symbols()[i].kind, expected[i].kind) << i;
        EXPECT_EQ(a.symbols()[i].correct, QString::fromUtf8(expected[i].correct)) << i;
        EXPECT_EQ(a.symbols()[i].typed, QString::fromUtf8(expected[i].typed)) << i;
    }
}

} // namespace
