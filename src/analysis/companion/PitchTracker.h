#pragma once
// Pitch of speech: aubio's YIN (computed through the FFT) frame by frame on
// a copy brought down to about 11 kHz, then the voicing decision and the
// clean-up of PitchPostProcess.
#include "analysis/companion/PitchContour.h"

#include <vector>

struct PitchSettings {
    double floorHz = 75.0;
    double ceilingHz = 500.0;
    double stepSeconds = 0.01;
    // A frame is voiced when YIN's periodicity reaches this (the tracker
    // then checks the period itself is periodic enough)...
    double minConfidence = 0.7;
    // ...and it is no more than this far below the loudest frame.
    double silenceDb = 30.0;
    bool postProcess = true;
};

class PitchTracker {
public:
    explicit PitchTracker(PitchSettings settings = {}) : m_settings(settings) {}
    PitchContour track(const std::vector<float> &samples, int rate) const;
    const PitchSettings &settings() const { return m_settings; }

private:
    PitchSettings m_settings;
};

// Low-pass filters and keeps every factor-th sample (factor 1: a copy).
std::vector<float> decimate(const std::vector<float> &samples, int factor);
