#pragma once
// What a speech tool does to a frame-by-frame pitch track before showing it:
// the octave jumps a period detector makes taken out, one-frame spikes
// smoothed, brief gaps in voicing filled and stray voiced frames dropped.
#include "analysis/companion/clsPitchContour.h"

// Within each voiced stretch, picks for every frame f, f/2 or 2f (inside
// floor..ceiling) so that the path is smoothest, preferring f itself.
void CorrectOctaveJumps(clsPitchContour &c, double dFloorHz, double dCeilingHz);
// A whole voiced stretch an octave away from the rest of the utterance
// (measured against the longer stretches) moves back by that octave.
void CorrectStretchOctaves(clsPitchContour &c, double dFloorHz, double dCeilingHz);
// Voiced stretches shorter than iMinFrames become unvoiced.
void RemoveShortIslands(clsPitchContour &c, int iMinFrames);
// Unvoiced gaps of at most iMaxFrames between voiced frames are filled by
// interpolating in semitones, when the two sides are within dMaxJumpSt.
void FillShortGaps(clsPitchContour &c, int iMaxFrames, double dMaxJumpSt = 4.0);
// Three-point median over voiced frames (an end frame keeps its value).
void MedianSmooth(clsPitchContour &c);
