#pragma once
// Lines the learner's pitch contour up with the model's: each is cut to its
// voiced part (first to last voiced frame, short unvoiced stretches inside
// bridged, pauses left open), put in semitones from its own median so that a
// deeper or higher voice compares fairly, and aligned by dynamic time warping.
// Only frames voiced in both are scored.
#include "analysis/companion/PitchContour.h"

#include <QString>
#include <vector>

// Unvoiced stretches up to this long inside a voiced part are a consonant
// and are bridged; longer ones are pauses and stay open.
constexpr double kBridgeSeconds = 0.15;

struct ContourAlignment {
    // Per model frame of the model's voiced part: its time, the model's value
    // and the learner's value aligned to it (semitones from each one's
    // median). NaN in a pause of either side.
    std::vector<double> times, modelSt, learnerSt;
    // Mean absolute difference over the frames voiced in both (bridged frames
    // are drawn, not scored); < 0 when there is none.
    double meanAbsSt = -1;
    size_t comparedFrames = 0;    // frames that went into the figure
    size_t modelVoicedFrames = 0; // the model's voiced frames
    double comparedSeconds = 0;
    // Share of the model's voiced frames that were compared, 0..1.
    double coverage() const { return modelVoicedFrames ? double(comparedFrames) / double(modelVoicedFrames) : 0.0; }
};

// The voiced part of a contour in semitones from referenceHz, with the
// times of its frames: short unvoiced stretches inside are interpolated,
// pauses are NaN. Returns the index of the part's first frame in the contour.
size_t voicedPart(const PitchContour &c, double referenceHz, std::vector<double> *times,
                  std::vector<double> *st);

// For each element of a, the first and last element of b matched to it by
// dynamic time warping (absolute difference, steps of one frame on either
// side or both, the path kept within a twentieth of the length of the
// straight stretch, holding one side still costing a little, a pause against
// a voiced frame costing more than any likely difference). NaN is a pause.
std::vector<std::pair<size_t, size_t>> warpPath(const std::vector<double> &a, const std::vector<double> &b);
// For each element of a, the mean of the non-NaN elements of b matched to
// it; NaN where all are NaN.
std::vector<double> warpOnto(const std::vector<double> &a, const std::vector<double> &b);

ContourAlignment alignContours(const PitchContour &model, const PitchContour &learner);

// A word for the figure: "close", "somewhat different", "another tune", or
// that too little was voiced in both to tell.
QString closenessVerdict(const ContourAlignment &a);
