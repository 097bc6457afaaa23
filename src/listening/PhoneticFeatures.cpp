/*
 * Scores how far apart two written phonetic symbols sound. A table built once on first use maps
 * each base letter's code point to its articulatory features. distance() reduces each symbol to
 * its first code point after canonical decomposition and looks both up. It then adds a fixed cost
 * for each feature that differs and caps the sum at kUnlike. Runs made only of tone letters are
 * scored without the table, and any code point beyond the base letter adds a small flat cost.
 */
#include "listening/PhoneticFeatures.h"

#include <QHash>
#include <algorithm>
#include <cstdlib>

namespace {

// Places from the lips back, so that neighbours are near in number.
enum Place { Bilabial, Labiodental, Dental, Alveolar, Postalveolar, Retroflex, Palatal, Velar, Uvular, Pharyngeal, Glottal };
// Manners are only compared for equality or against Approximant, so their order carries no weight,
// unlike Place.
enum Manner { Plosive, Nasal, Trill, Tap, Fricative, LateralFricative, Approximant, LateralApproximant, Implosive, Click };

// One record per table letter; kind decides which fields distance() reads, and the others keep
// their zero defaults.
struct Features {
    enum Kind { Consonant, Vowel } kind = Consonant;
    // Consonants.
    bool voiced = false;
    // Holds a Place value as an int so that distance() can subtract two places.
    int place = 0;
    int manner = 0;
    // Vowels: height 0 close to 6 open, backness 0 front to 4 back.
    int height = 0;
    int backness = 0;
    bool rounded = false;
};

// Builds a consonant record; kind keeps its Consonant default and the vowel fields stay zero.
Features c(bool voiced, Place place, Manner manner)
{
    Features f;
    f.voiced = voiced;
    f.place = place;
    f.manner = manner;
    return f;
}

// Builds a vowel record; the consonant fields stay at their defaults and are never read for
// vowels.
Features v(int height, int backness, bool rounded)
{
    Features f;
    f.kind = Features::Vowel;
    f.height = height;
    f.backness = backness;
    f.rounded = rounded;
    return f;
}

// The lambda runs once, on the first call, and every later lookup gets the same hash by reference.
const QHash<char32_t, Features> &table()
{
    static const QHash<char32_t, Features> tableItem = [] {
        QHash<char32_t, Features> t;
        // A string may hold several letters that share one feature set; each code point in it is
        // inserted, so "gɡ" maps both the ASCII g and the script ɡ to the voiced velar plosive.
        auto add = [&t](const char *letters, const Features &f) {
            for (char32_t codePoint : QString::fromUtf8(letters).toUcs4())
                t.insert(codePoint, f);
        };
        // vl and vd only name the voicing argument of c() in the rows below.
        const bool vl = false, vd = true;
        add("p", c(vl, Bilabial, Plosive));          add("b", c(vd, Bilabial, Plosive));
        add("t", c(vl, Alveolar, Plosive));          add("d", c(vd, Alveolar, Plosive));
        add("ʈ", c(vl, Retroflex, Plosive));         add("ɖ", c(vd, Retroflex, Plosive));
        add("c", c(vl, Palatal, Plosive));           add("ɟ", c(vd, Palatal, Plosive));
        add("k", c(vl, Velar, Plosive));             add("gɡ", c(vd, Velar, Plosive));
        add("q", c(vl, Uvular, Plosive));            add("ɢ", c(vd, Uvular, Plosive));
        add("ʔ", c(vl, Glottal, Plosive));
        add("m", c(vd, Bilabial, Nasal));            add("ɱ", c(vd, Labiodental, Nasal));
        add("n", c(vd, Alveolar, Nasal));            add("ɳ", c(vd, Retroflex, Nasal));
        add("ɲ", c(vd, Palatal, Nasal));             add("ŋ", c(vd, Velar, Nasal));
        add("ɴ", c(vd, Uvular, Nasal));
        add("ʙ", c(vd, Bilabial, Trill));            add("r", c(vd, Alveolar, Trill));
        add("ʀ", c(vd, Uvular, Trill));
        add("ⱱ", c(vd, Labiodental, Tap));           add("ɾ", c(vd, Alveolar, Tap));
        add("ɽ", c(vd, Retroflex, Tap));             add("ɺ", c(vd, Alveolar, Tap));
        add("ɸ", c(vl, Bilabial, Fricative));        add("β", c(vd, Bilabial, Fricative));
        add("f", c(vl, Labiodental, Fricative));     add("v", c(vd, Labiodental, Fricative));
        add("θ", c(vl, Dental, Fricative));          add("ð", c(vd, Dental, Fricative));
        add("s", c(vl, Alveolar, Fricative));        add("z", c(vd, Alveolar, Fricative));
        add("ʃ", c(vl, Postalveolar, Fricative));    add("ʒ", c(vd, Postalveolar, Fricative));
        add("ʂ", c(vl, Retroflex, Fricative));       add("ʐ", c(vd, Retroflex, Fricative));
        add("ɕ", c(vl, Palatal, Fricative));         add("ʑ", c(vd, Palatal, Fricative));
        add("ç", c(vl, Palatal, Fricative));         add("ʝ", c(vd, Palatal, Fricative));
        add("xɧ", c(vl, Velar, Fricative));          add("ɣ", c(vd, Velar, Fricative));
        add("χ", c(vl, Uvular, Fricative));          add("ʁ", c(vd, Uvular, Fricative));
        add("ħ", c(vl, Pharyngeal, Fricative));      add("ʕ", c(vd, Pharyngeal, Fricative));
        add("h", c(vl, Glottal, Fricative));         add("ɦ", c(vd, Glottal, Fricative));
        add("ʍ", c(vl, Velar, Fricative));
        add("ɬ", c(vl, Alveolar, LateralFricative)); add("ɮ", c(vd, Alveolar, LateralFricative));
        add("ʋ", c(vd, Labiodental, Approximant));   add("ɹ", c(vd, Alveolar, Approximant));
        add("ɻ", c(vd, Retroflex, Approximant));     add("jɥ", c(vd, Palatal, Approximant));
        add("ɰw", c(vd, Velar, Approximant));
        add("l", c(vd, Alveolar, LateralApproximant)); add("ɭ", c(vd, Retroflex, LateralApproximant));
        add("ʎ", c(vd, Palatal, LateralApproximant));  add("ʟɫ", c(vd, Velar, LateralApproximant));
        add("ɓ", c(vd, Bilabial, Implosive));        add("ɗ", c(vd, Alveolar, Implosive));
        add("ʄ", c(vd, Palatal, Implosive));         add("ɠ", c(vd, Velar, Implosive));
        add("ʛ", c(vd, Uvular, Implosive));
        add("ʘ", c(vl, Bilabial, Click));            add("ǀ", c(vl, Dental, Click));
        add("ǃ", c(vl, Alveolar, Click));            add("ǂ", c(vl, Palatal, Click));
        add("ǁ", c(vl, Alveolar, Click));

        // Vowel rows use the height 0–6 and backness 0–4 scales of Features; for example, i (0,0)
        // and ɛ (4,0) differ only in height.
        add("i", v(0, 0, false)); add("y", v(0, 0, true));
        add("ɨ", v(0, 2, false)); add("ʉ", v(0, 2, true));
        add("ɯ", v(0, 4, false)); add("u", v(0, 4, true));
        add("ɪ", v(1, 1, false)); add("ʏ", v(1, 1, true)); add("ʊ", v(1, 3, true));
        add("e", v(2, 0, false)); add("ø", v(2, 0, true));
        add("ɘ", v(2, 2, false)); add("ɵ", v(2, 2, true));
        add("ɤ", v(2, 4, false)); add("o", v(2, 4, true));
        add("əɚ", v(3, 2, false));
        add("ɛ", v(4, 0, false)); add("œ", v(4, 0, true));
        add("ɜɝ", v(4, 2, false)); add("ɞ", v(4, 2, true));
        add("ʌ", v(4, 4, false)); add("ɔ", v(4, 4, true));
        add("æ", v(5, 0, false)); add("ɐ", v(5, 2, false));
        add("a", v(6, 0, false)); add("ɶ", v(6, 0, true));
        add("ɑ", v(6, 4, false)); add("ɒ", v(6, 4, true));
        return t;
    }();
    return tableItem;
}

// The symbol's letter (the first character that is not a combining mark)
// and whether it carries anything more.
char32_t letter(const QString &symbol, bool *more)
{
    // NFD splits a precomposed letter into its base and combining marks, so é gives e and sets
    // *more. Any second code point, mark or letter, sets it. An empty symbol gives 0, which the
    // table lacks.
    const QList<uint> codes = symbol.normalized(QString::NormalizationForm_D).toUcs4();
    *more = codes.size() > 1;
    return codes.isEmpty() ? 0 : char32_t(codes.first());
}

// True only for a non-empty string whose every code point is a tone letter.
bool isToneRun(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (uint c : s.toUcs4())
        if (!PhoneticFeatures::isToneLetter(char32_t(c)))
            return false;
    return true;
}

} // namespace

bool PhoneticFeatures::isToneLetter(char32_t c)
{
    // Two code point ranges, both bounds inclusive.
    return (c >= 0x02E5 && c <= 0x02E9) || (c >= 0xA700 && c <= 0xA71F);
}

int PhoneticFeatures::distance(const QString &sA, const QString &sB)
{
    // Equal strings cost 0 before any lookup, so even symbols the table lacks match themselves.
    if (sA == sB)
        return 0;
    // One tone for another is a near miss, as is one contour for another.
    if (isToneRun(sA) && isToneRun(sB))
        return 20;
    bool moreA = false, moreB = false;
    const char32_t a = letter(sA, &moreA), b = letter(sB, &moreB);
    const auto fa = table().constFind(a), fb = table().constFind(b);
    // A letter the table lacks on either side, such as a stress mark or an empty symbol, costs the
    // full kUnlike.
    if (fa == table().constEnd() || fb == table().constEnd())
        return kUnlike;
    // The same letter with other diacritics: a small slip.
    const int marks = (moreA || moreB) ? 5 : 0;
    // The same base letter costs only the flat 5 for marks; for example, a against ã costs 5.
    if (a == b)
        return marks;
    const Features &x = *fa, &y = *fb;
    int d = marks;
    // Example: p against d costs 20 for voicing, min(8·|0−3|, 40) = 24 for place and 0 for manner,
    // 44 in all. Places five or more steps apart reach the cap of 40.
    if (x.kind == Features::Consonant && y.kind == Features::Consonant) {
        d += x.voiced != y.voiced ? 20 : 0;
        d += std::min(8 * std::abs(x.place - y.place), 40);
        d += x.manner != y.manner ? 25 : 0;
    } else if (x.kind == Features::Vowel && y.kind == Features::Vowel) {
        // Example: i against u costs 0 for height, 6·4 = 24 for backness and 15 for rounding, 39
        // in all.
        d += 8 * std::abs(x.height - y.height);
        d += 6 * std::abs(x.backness - y.backness);
        d += x.rounded != y.rounded ? 15 : 0;
    } else {
        // A glide is half a vowel: j and i, w and u are nearer than p and i.
        const Features &c = x.kind == Features::Consonant ? x : y;
        d += c.manner == Approximant ? 60 : kUnlike;
    }
    // Keeps every result within 0..kUnlike; for example, a marked stop against a vowel gives 105
    // and returns 100.
    return std::min(d, int(kUnlike));
}
