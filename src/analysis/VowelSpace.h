#pragma once
// A speaker's vowel space and the place of a vowel on the chart.
//
// Normalisation by the corner vowels: the speaker's own close front [i],
// close back [u], open front [a] and open back [ɑ], on the Bark scale
// (Traunmüller 1990), are the corners of the chart's quadrilateral; a vowel
// is placed by the bilinear map between them (height from F1, backness from
// F2, the front edge sloping as the chart's does), so a child's, a woman's
// and a man's vowels land on the same chart. The reference corners are the
// cardinal vowels' values the chart's samples are made with (male voice:
// i 240/2400, u 250/595, a 850/1610, ɑ 750/940 Hz).
//
// A calibration need not hold all four corners: a missing one takes its F1
// from the measured corner of the same height and its F2 from the one of the
// same backness, in the reference's proportions (so [i], [a] and [u] are
// enough). Without a calibration the reference is scaled for the voice's
// pitch: formants of women's voices lie about 17 % above men's and those of
// children about 32 % (vocal-tract length; Peterson and Barney 1952,
// Hillenbrand et al. 1995).
#include <QPointF>

#include "charts/VowelQuadrilateral.h"
#include <array>
#include <map>

struct FormantPair {
    double f1 = 0;
    double f2 = 0;
};

class VowelSpace {
public:
    enum Corner { CloseFront, CloseBack, OpenFront, OpenBack };
    using Corners = std::map<Corner, FormantPair>;

    static FormantPair referenceCorner(Corner c);
    // The reference's scale for a voice of this pitch (1 for a man's).
    static double voiceScale(double f0);

    static VowelSpace byDefault(double f0);
    // From the corners measured; a space needs at least two of them, one
    // close and one open. Otherwise *ok is false and the result is the
    // default for a man's voice.
    static VowelSpace calibrated(const Corners &measured, bool *ok);

    FormantPair corner(Corner c) const { return m_corners[c]; }

    // x: backness (0 the front edge, 1 the back one), y: height (0 close, 1
    // open), both relative to the quadrilateral: a vowel outside the space
    // lies below 0 or above 1.
    QPointF place(double f1, double f2) const;
    // The formants of a place (the inverse of place).
    FormantPair formantsAt(QPointF place) const;

private:
    std::array<FormantPair, 4> m_corners{};
};
