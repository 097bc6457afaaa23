/*
 * Maps formants to chart places and back through a speaker's four corner vowels. The corners come
 * either from the reference scaled for pitch (byDefault) or from measurements (calibrated); in the
 * latter, missing corners are derived from measured neighbours or from an overall scale. place and
 * formantsAt both convert the corners to Bark, with F2 as x and F1 as y, in the Corner enum's
 * order, and hand them to the quadrilateral functions.
 */
#include "analysis/VowelSpace.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

double bark(double hz) { return 26.81 * hz / (1960.0 + hz) - 0.53; }
// This is the exact inverse of bark: solving z = 26.81h/(1960 + h) - 0.53 for h gives h = 1960(z +
// 0.53)/(26.28 - z).
double hertz(double z) { return 1960.0 * (z + 0.53) / (26.28 - z); }

// Which corner shares the height, which the backness.
VowelSpace::Corner sameHeight(VowelSpace::Corner c)
{
    switch (c) {
    case VowelSpace::CloseFront: return VowelSpace::CloseBack;
    case VowelSpace::CloseBack: return VowelSpace::CloseFront;
    case VowelSpace::OpenFront: return VowelSpace::OpenBack;
    default: return VowelSpace::OpenFront;
    }
}

VowelSpace::Corner sameBackness(VowelSpace::Corner c)
{
    switch (c) {
    case VowelSpace::CloseFront: return VowelSpace::OpenFront;
    case VowelSpace::OpenFront: return VowelSpace::CloseFront;
    case VowelSpace::CloseBack: return VowelSpace::OpenBack;
    default: return VowelSpace::CloseBack;
    }
}

} // namespace

FormantPair VowelSpace::referenceCorner(Corner c)
{
    switch (c) {
    case CloseFront: return {240, 2400};
    case CloseBack: return {250, 595};
    case OpenFront: return {850, 1610};
    default: return {750, 940};
    }
}

double VowelSpace::voiceScale(double f0)
{
    // Below 165 Hz, or with no pitch, a man's scale of 1 applies; 165 to under 250 Hz gives 1.17,
    // and 250 Hz and up gives 1.32. At 200 Hz, [i]'s F2 of 2400 Hz becomes 2808 Hz.
    if (f0 <= 0 || f0 < 165)
        return 1.0;
    return f0 < 250 ? 1.17 : 1.32;
}

VowelSpace VowelSpace::byDefault(double f0)
{
    VowelSpace s;
    const double k = voiceScale(f0);
    for (Corner c : {CloseFront, CloseBack, OpenFront, OpenBack})
        s.m_corners[c] = {referenceCorner(c).f1 * k, referenceCorner(c).f2 * k};
    return s;
}

VowelSpace VowelSpace::calibrated(const Corners &measured, bool *ok)
{
    const bool close = measured.count(CloseFront) || measured.count(CloseBack);
    const bool open = measured.count(OpenFront) || measured.count(OpenBack);
    *ok = close && open;
    if (!*ok)
        return byDefault(0);
    // The speaker's overall scale against the reference (mean of the log
    // ratios), for a corner that has no measured neighbour.
    double logSum = 0;
    int n = 0;
    for (const auto &[c, f] : measured) {
        logSum += std::log(f.f1 / referenceCorner(c).f1) + std::log(f.f2 / referenceCorner(c).f2);
        n += 2;
    }
    // The geometric mean of every measured ratio. If each measured formant is 1.2 times its
    // reference, scale is 1.2.
    const double scale = std::exp(logSum / n);
    VowelSpace s;
    for (Corner c : {CloseFront, CloseBack, OpenFront, OpenBack}) {
        if (auto it = measured.find(c); it != measured.end()) {
            s.m_corners[c] = it->second;
            continue;
        }
        const FormantPair ref = referenceCorner(c);
        FormantPair f{ref.f1 * scale, ref.f2 * scale};
        // Only measured corners serve as neighbours, never derived ones, so the loop's order does
        // not matter. For a missing OpenBack with OpenFront measured at F1 1020 Hz, F1 is 1020 ×
        // 750 / 850 = 900 Hz. With CloseBack measured at F2 700 Hz, F2 is 700 × 940 / 595 ≈ 1106
        // Hz.
        if (auto h = measured.find(sameHeight(c)); h != measured.end())
            f.f1 = h->second.f1 * ref.f1 / referenceCorner(sameHeight(c)).f1;
        if (auto b = measured.find(sameBackness(c)); b != measured.end())
            f.f2 = b->second.f2 * ref.f2 / referenceCorner(sameBackness(c)).f2;
        s.m_corners[c] = f;
    }
    return s;
}

QPointF VowelSpace::place(double f1, double f2) const
{
    std::array<QPointF, 4> q;
    for (int c = 0; c < 4; ++c)
        q[size_t(c)] = QPointF(bark(m_corners[size_t(c)].f2), bark(m_corners[size_t(c)].f1));
    return quadrilateralPlace(q, QPointF(bark(f2), bark(f1)));
}

FormantPair VowelSpace::formantsAt(QPointF place) const
{
    std::array<QPointF, 4> q;
    for (int c = 0; c < 4; ++c)
        q[size_t(c)] = QPointF(bark(m_corners[size_t(c)].f2), bark(m_corners[size_t(c)].f1));
    const QPointF z = quadrilateralPoint(q, place);
    // The point's y carries F1 and x carries F2, as place built them.
    return {hertz(z.y()), hertz(z.x())};
}
