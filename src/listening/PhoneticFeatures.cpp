#include "listening/PhoneticFeatures.h"

#include <QHash>
#include <algorithm>
#include <cstdlib>

namespace {

// Places from the lips back, so that neighbours are near in number.
enum Place { Bilabial, Labiodental, Dental, Alveolar, Postalveolar, Retroflex, Palatal, Velar, Uvular, Pharyngeal, Glottal };
enum Manner { Plosive, Nasal, Trill, Tap, Fricative, LateralFricative, Approximant, LateralApproximant, Implosive, Click };

struct Features {
    enum Kind { Consonant, Vowel } kind = Consonant;
    // Consonants.
    bool voiced = false;
    int place = 0;
    int manner = 0;
    // Vowels: height 0 close to 6 open, backness 0 front to 4 back.
    int height = 0;
    int backness = 0;
    bool rounded = false;
};

Features C(bool voiced, Place place, Manner manner)
{
    Features f;
    f.voiced = voiced;
    f.place = place;
    f.manner = manner;
    return f;
}

Features V(int height, int backness, bool rounded)
{
    Features f;
    f.kind = Features::Vowel;
    f.height = height;
    f.backness = backness;
    f.rounded = rounded;
    return f;
}

const QHash<char32_t, Features> &Table()
{
    static const QHash<char32_t, Features> table = [] {
        QHash<char32_t, Features> t;
        auto add = [&t](const char *letters, const Features &f) {
            for (char32_t c : QString::fromUtf8(letters).toUcs4())
                t.insert(c, f);
        };
        const bool vl = false, vd = true;
        add("p", C(vl, Bilabial, Plosive));          add("b", C(vd, Bilabial, Plosive));
        add("t", C(vl, Alveolar, Plosive));          add("d", C(vd, Alveolar, Plosive));
        add("ʈ", C(vl, Retroflex, Plosive));         add("ɖ", C(vd, Retroflex, Plosive));
        add("c", C(vl, Palatal, Plosive));           add("ɟ", C(vd, Palatal, Plosive));
        add("k", C(vl, Velar, Plosive));             add("gɡ", C(vd, Velar, Plosive));
        add("q", C(vl, Uvular, Plosive));            add("ɢ", C(vd, Uvular, Plosive));
        add("ʔ", C(vl, Glottal, Plosive));
        add("m", C(vd, Bilabial, Nasal));            add("ɱ", C(vd, Labiodental, Nasal));
        add("n", C(vd, Alveolar, Nasal));            add("ɳ", C(vd, Retroflex, Nasal));
        add("ɲ", C(vd, Palatal, Nasal));             add("ŋ", C(vd, Velar, Nasal));
        add("ɴ", C(vd, Uvular, Nasal));
        add("ʙ", C(vd, Bilabial, Trill));            add("r", C(vd, Alveolar, Trill));
        add("ʀ", C(vd, Uvular, Trill));
        add("ⱱ", C(vd, Labiodental, Tap));           add("ɾ", C(vd, Alveolar, Tap));
        add("ɽ", C(vd, Retroflex, Tap));             add("ɺ", C(vd, Alveolar, Tap));
        add("ɸ", C(vl, Bilabial, Fricative));        add("β", C(vd, Bilabial, Fricative));
        add("f", C(vl, Labiodental, Fricative));     add("v", C(vd, Labiodental, Fricative));
        add("θ", C(vl, Dental, Fricative));          add("ð", C(vd, Dental, Fricative));
        add("s", C(vl, Alveolar, Fricative));        add("z", C(vd, Alveolar, Fricative));
        add("ʃ", C(vl, Postalveolar, Fricative));    add("ʒ", C(vd, Postalveolar, Fricative));
        add("ʂ", C(vl, Retroflex, Fricative));       add("ʐ", C(vd, Retroflex, Fricative));
        add("ɕ", C(vl, Palatal, Fricative));         add("ʑ", C(vd, Palatal, Fricative));
        add("ç", C(vl, Palatal, Fricative));         add("ʝ", C(vd, Palatal, Fricative));
        add("xɧ", C(vl, Velar, Fricative));          add("ɣ", C(vd, Velar, Fricative));
        add("χ", C(vl, Uvular, Fricative));          add("ʁ", C(vd, Uvular, Fricative));
        add("ħ", C(vl, Pharyngeal, Fricative));      add("ʕ", C(vd, Pharyngeal, Fricative));
        add("h", C(vl, Glottal, Fricative));         add("ɦ", C(vd, Glottal, Fricative));
        add("ʍ", C(vl, Velar, Fricative));
        add("ɬ", C(vl, Alveolar, LateralFricative)); add("ɮ", C(vd, Alveolar, LateralFricative));
        add("ʋ", C(vd, Labiodental, Approximant));   add("ɹ", C(vd, Alveolar, Approximant));
        add("ɻ", C(vd, Retroflex, Approximant));     add("jɥ", C(vd, Palatal, Approximant));
        add("ɰw", C(vd, Velar, Approximant));
        add("l", C(vd, Alveolar, LateralApproximant)); add("ɭ", C(vd, Retroflex, LateralApproximant));
        add("ʎ", C(vd, Palatal, LateralApproximant));  add("ʟɫ", C(vd, Velar, LateralApproximant));
        add("ɓ", C(vd, Bilabial, Implosive));        add("ɗ", C(vd, Alveolar, Implosive));
        add("ʄ", C(vd, Palatal, Implosive));         add("ɠ", C(vd, Velar, Implosive));
        add("ʛ", C(vd, Uvular, Implosive));
        add("ʘ", C(vl, Bilabial, Click));            add("ǀ", C(vl, Dental, Click));
        add("ǃ", C(vl, Alveolar, Click));            add("ǂ", C(vl, Palatal, Click));
        add("ǁ", C(vl, Alveolar, Click));

        add("i", V(0, 0, false)); add("y", V(0, 0, true));
        add("ɨ", V(0, 2, false)); add("ʉ", V(0, 2, true));
        add("ɯ", V(0, 4, false)); add("u", V(0, 4, true));
        add("ɪ", V(1, 1, false)); add("ʏ", V(1, 1, true)); add("ʊ", V(1, 3, true));
        add("e", V(2, 0, false)); add("ø", V(2, 0, true));
        add("ɘ", V(2, 2, false)); add("ɵ", V(2, 2, true));
        add("ɤ", V(2, 4, false)); add("o", V(2, 4, true));
        add("əɚ", V(3, 2, false));
        add("ɛ", V(4, 0, false)); add("œ", V(4, 0, true));
        add("ɜɝ", V(4, 2, false)); add("ɞ", V(4, 2, true));
        add("ʌ", V(4, 4, false)); add("ɔ", V(4, 4, true));
        add("æ", V(5, 0, false)); add("ɐ", V(5, 2, false));
        add("a", V(6, 0, false)); add("ɶ", V(6, 0, true));
        add("ɑ", V(6, 4, false)); add("ɒ", V(6, 4, true));
        return t;
    }();
    return table;
}

// The symbol's letter (the first character that is not a combining mark)
// and whether it carries anything more.
char32_t Letter(const QString &sSymbol, bool *pbMore)
{
    const QList<uint> codes = sSymbol.normalized(QString::NormalizationForm_D).toUcs4();
    *pbMore = codes.size() > 1;
    return codes.isEmpty() ? 0 : char32_t(codes.first());
}

bool IsToneRun(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (uint c : s.toUcs4())
        if (!PhoneticFeatures::IsToneLetter(char32_t(c)))
            return false;
    return true;
}

} // namespace

bool PhoneticFeatures::IsToneLetter(char32_t c)
{
    return (c >= 0x02E5 && c <= 0x02E9) || (c >= 0xA700 && c <= 0xA71F);
}

int PhoneticFeatures::Distance(const QString &sA, const QString &sB)
{
    if (sA == sB)
        return 0;
    // One tone for another is a near miss, as is one contour for another.
    if (IsToneRun(sA) && IsToneRun(sB))
        return 20;
    bool moreA = false, moreB = false;
    const char32_t a = Letter(sA, &moreA), b = Letter(sB, &moreB);
    const auto fa = Table().constFind(a), fb = Table().constFind(b);
    if (fa == Table().constEnd() || fb == Table().constEnd())
        return kUnlike;
    // The same letter with other diacritics: a small slip.
    const int marks = (moreA || moreB) ? 5 : 0;
    if (a == b)
        return marks;
    const Features &x = *fa, &y = *fb;
    int d = marks;
    if (x.kind == Features::Consonant && y.kind == Features::Consonant) {
        d += x.voiced != y.voiced ? 20 : 0;
        d += std::min(8 * std::abs(x.place - y.place), 40);
        d += x.manner != y.manner ? 25 : 0;
    } else if (x.kind == Features::Vowel && y.kind == Features::Vowel) {
        d += 8 * std::abs(x.height - y.height);
        d += 6 * std::abs(x.backness - y.backness);
        d += x.rounded != y.rounded ? 15 : 0;
    } else {
        // A glide is half a vowel: j and i, w and u are nearer than p and i.
        const Features &c = x.kind == Features::Consonant ? x : y;
        d += c.manner == Approximant ? 60 : kUnlike;
    }
    return std::min(d, int(kUnlike));
}
