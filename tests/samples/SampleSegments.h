#pragma once
// Stretches of a sample the consonant and diacritic tests look at, found by
// level alone: the vowels around a consonant, the gap between them, a burst.
#include <QString>

#include "SampleWave.h"

// The first and the last stretch of at least 0.12 s whose level between 100
// Hz and 1 kHz stays within 12 dB of the loudest (the vowels of "a C a"), and
// the stretch between them; not ok when there are not two.
struct VowelFrame {
    Span before, gap, after;
    bool ok = false;
};
VowelFrame findVowelFrame(const SampleWave &w);

// Loudest 5 ms level (dB) between lo and hi Hz within the span.
double bandPeak(const SampleWave &w, Span span, double lo, double hi);

// Share of the 10 ms frames of the span with a voice: periodic below 900 Hz
// at 50 to 200 Hz.
double voicedShare(const SampleWave &w, Span span);

// F0 (Hz) and H1-H2 (dB) over 60 ms around t.
struct Harmonics {
    double f0 = 0, h1h2 = 0;
};
Harmonics harmonicsAt(const SampleWave &w, double t);

QString cellFile(const char *part, int cell, char ending);
