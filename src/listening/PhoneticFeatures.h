#pragma once
// How alike two written symbols sound, from their articulatory features:
// consonants by voicing, place and manner, vowels by height, backness and
// rounding. The dictation feedback uses it to pair a typed symbol with the
// sound it was most likely meant for when several pairings cost the same.
#include <QString>

class PhoneticFeatures {
public:
    static constexpr int kUnlike = 100;

    // 0 for the same symbol, growing with every feature that differs, up to
    // kUnlike for symbols that share nothing (a consonant and a vowel, a
    // letter and a stress mark, a symbol the table does not know). A
    // symbol's diacritics count a little; its letter decides.
    static int distance(const QString &sA, const QString &sB);

    // A tone letter (˥ ˦ ˧ ˨ ˩ and the modifier tone letters): a run of them
    // writes one tone.
    static bool isToneLetter(char32_t c);
};
