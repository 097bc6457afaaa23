#pragma once
// The vowel of a recording: the steadiest part of the longest stretch that
// is voiced and loud (within a margin of the loudest frame), and the median
// formants over it. A stretch shorter than minimumS is no vowel.
#include <QString>
#include <vector>

#include "analysis/FormantAnalysis.h"

struct VowelMeasurement {
    bool found = false;
    QString why;        // when not found, in the learner's words
    double f0 = 0;      // Hz, median over the stretch
    double f1 = 0, f2 = 0, f3 = 0;
    double start = 0, end = 0; // seconds: the stretch measured
};

class VowelFinder {
public:
    double loudnessMarginDb = 15;
    double minimumS = 0.1; // the window spreads a vowel over some 50 ms more than it lasts
    double steadyS = 0.3; // the part of a longer stretch that is measured

    VowelMeasurement find(const std::vector<FormantFrame> &frames) const;

    // Reads and measures a wave file: pitch first, which sets the formant
    // ceiling, then the formants.
    static VowelMeasurement measureFile(const QString &path);
    static VowelMeasurement measure(const std::vector<float> &samples, double rate);
};
