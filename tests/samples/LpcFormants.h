#pragma once
// Formants of one frame by linear prediction: Burg's method for the
// predictor, the roots of its polynomial for the resonances.
#include <vector>

struct Resonance {
    double hz;
    double bandwidth;
};

// Predictor coefficients a[0..order] (a[0] = 1) of the frame.
std::vector<double> burgCoefficients(const std::vector<double> &frame, int order);

// Resonances of the predictor, lowest first, at the given sampling rate;
// those below 90 Hz or broader than maxBandwidth are left out.
std::vector<Resonance> resonances(const std::vector<double> &coefficients, double rate, double maxBandwidth);
