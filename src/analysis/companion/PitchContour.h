#pragma once
// A pitch contour: one frame every Step seconds, 0 Hz where the frame is
// unvoiced.
#include <cstddef>
#include <vector>

struct PitchContour {
    std::vector<double> times; // frame centres, seconds from the start
    std::vector<double> hz;    // 0 = unvoiced
    std::vector<double> confidence; // the tracker's periodicity, 0..1

    size_t size() const { return hz.size(); }
    bool voiced(size_t i) const { return hz[i] > 0; }
    size_t voicedCount() const;
    // Median of the voiced frames in Hz; 0 when none is voiced.
    double medianHz() const;
    // Hz at time t, linear between voiced frames, 0 outside a voiced stretch.
    double hzAt(double t) const;
};

// Semitones of f relative to the reference; both in Hz and above 0.
double semitones(double f, double referenceHz);
// Median of the voiced frames of several contours together (one speaker).
double speakerMedianHz(const std::vector<const PitchContour *> &contours);
