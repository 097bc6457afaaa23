#pragma once
// Lines the learner's pitch contour up with the model's: each is cut to its
// voiced part (first to last voiced frame, short unvoiced stretches inside
// bridged), put in semitones from its own median so that a deeper or higher
// voice compares fairly, and aligned by dynamic time warping.
#include "analysis/companion/clsPitchContour.h"

#include <vector>

struct ContourAlignment {
    // Per model frame of the model's voiced part: its time, the model's value
    // and the learner's value aligned to it (semitones from each one's median).
    std::vector<double> times, modelSt, learnerSt;
    // Mean absolute difference over those frames; < 0 when either side has
    // no voiced frame.
    double meanAbsSt = -1;
};

// The voiced part of a contour in semitones from dReferenceHz, with the
// times of its frames; unvoiced frames inside are interpolated.
void VoicedPart(const clsPitchContour &c, double dReferenceHz, std::vector<double> *pTimes,
                std::vector<double> *pSt);

// For each element of a, the mean of the elements of b matched to it by
// dynamic time warping (absolute difference, steps of one frame on either
// side or both, the path kept within a twentieth of the length of the straight
// stretch, holding one side still costing a little).
std::vector<double> WarpOnto(const std::vector<double> &a, const std::vector<double> &b);

ContourAlignment AlignContours(const clsPitchContour &model, const clsPitchContour &learner);
