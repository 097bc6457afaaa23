#pragma once
// What a speech tool does to a frame-by-frame pitch track before showing it:
// the octave jumps a period detector makes taken out, one-frame spikes
// smoothed, brief gaps in voicing filled and stray voiced frames dropped.
#include "analysis/companion/PitchContour.h"

#include <array>
#include <functional>
#include <vector>

// A reading of a frame's pitch and how periodic the sound is (0..1) at its
// period.
struct PitchCandidate {
    double hz = 0, strength = 0;
};
using FrameCandidates = std::vector<std::vector<PitchCandidate>>;

// Within each voiced stretch, picks one candidate per frame by a path
// search: a frame costs what its reading lacks in periodicity (a higher
// reading is preferred a little, as a period's multiples are periodic too),
// a step what it jumps in octaves. A doubled run thus moves back as a whole,
// however long, where the sound is more periodic an octave down. Candidates
// outside floor..ceiling are not taken; a frame with none keeps its value.
// Given unvoicedStrength (0..1), a frame may also be called unvoiced, as if
// it had a reading that periodic, at a cost for each change of voicing: a
// stretch's weak end whose only readings are far from the voice's pitch is
// then dropped rather than jumped to.
void choosePitchPath(PitchContour &c, double floorHz, double ceilingHz, const FrameCandidates &candidates,
                     double unvoicedStrength = -1);

// Per frame, how periodic the sound is (0..1) at the period of the frame's
// estimate f, of f/2 and of 2f.
using OctaveStrengths = std::vector<std::array<double, 3>>;

// The path search over f, f/2 and 2f of each frame. Without strengths the
// estimate counts as clearly the most periodic, so only short runs move
// (there is nothing better to go by).
void correctOctaveJumps(PitchContour &c, double floorHz, double ceilingHz,
                        const OctaveStrengths &strengths = {});
// A whole voiced stretch an octave away from the rest of the utterance
// (measured against the longer stretches) moves back by that octave. Given
// how periodic the sound is at frame i at a pitch, only where the moved
// stretch is on average at least as periodic as it was: a voice may well
// leap an octave for a word.
void correctStretchOctaves(PitchContour &c, double floorHz, double ceilingHz,
                           const std::function<double(size_t, double)> &strength = {});
// Voiced stretches shorter than minFrames become unvoiced.
void removeShortIslands(PitchContour &c, int minFrames);
// Unvoiced gaps of at most maxFrames between voiced frames are filled by
// interpolating in semitones, when the two sides are within maxJumpSt.
void fillShortGaps(PitchContour &c, int maxFrames, double maxJumpSt = 4.0);
// Three-point median over voiced frames (an end frame keeps its value).
void medianSmooth(PitchContour &c);
