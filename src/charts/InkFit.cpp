#include "charts/InkFit.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double kStep = 0.02;

// A span scaled by s about c.
struct Span {
    double lo, hi;
    Span scaled(double s, double c) const { return {c + (lo - c) * s, c + (hi - c) * s}; }
};

// The move, nearest to none and whole if a whole one will do, that brings
// each span inside its room; nothing when no move does.
std::optional<double> moveInto(std::initializer_list<std::pair<Span, Span>> spansAndRooms)
{
    double lo = -InkFit::kFar, hi = InkFit::kFar;
    for (const auto &[span, room] : spansAndRooms) {
        lo = std::max(lo, room.lo - span.lo);
        hi = std::min(hi, room.hi - span.hi);
    }
    constexpr double slack = 1e-6;
    if (lo > hi + slack)
        return std::nullopt;
    const double best = std::clamp(0.0, lo, hi);
    const double whole = best >= 0 ? std::ceil(best - slack) : std::floor(best + slack);
    return whole >= lo - slack && whole <= hi + slack ? whole : best;
}

// The largest scale from start down at which the spans can be moved into
// their rooms, and that move.
std::pair<double, double> fitAxis(double start, double centre, Span ink, std::optional<Span> marks, Span room,
                                  Span markRoom)
{
    for (double s = start; s >= start * InkFit::kSmallest - 1e-9; s -= kStep) {
        std::optional<double> move = marks ? moveInto({{ink.scaled(s, centre), room}, {marks->scaled(s, centre), markRoom}})
                                           : moveInto({{ink.scaled(s, centre), room}});
        if (move)
            return {s, *move};
    }
    // Nothing fits: the smallest, centred in the room.
    const double s = start * InkFit::kSmallest;
    const Span small = ink.scaled(s, centre);
    return {s, (room.lo + room.hi) / 2 - (small.lo + small.hi) / 2};
}

} // namespace

InkFit InkFit::find(const QRectF &ink, const QRectF &marks, const QRectF &room, const QRectF &markRoom)
{
    InkFit fit;
    fit.m_centre = ink.center();
    const bool hasMarks = !marks.isNull();
    auto across = [](const QRectF &r) { return Span{r.left(), r.right()}; };
    auto down = [](const QRectF &r) { return Span{r.top(), r.bottom()}; };
    // Too tall: smaller all over; then too wide: narrower.
    const auto [s, dy] = fitAxis(1.0, fit.m_centre.y(), down(ink), hasMarks ? std::optional(down(marks)) : std::nullopt,
                                 down(room), down(markRoom));
    const auto [sx, dx] = fitAxis(s, fit.m_centre.x(), across(ink),
                                  hasMarks ? std::optional(across(marks)) : std::nullopt, across(room), across(markRoom));
    fit.m_sy = s;
    fit.m_sx = sx;
    fit.m_shift = QPointF(dx, dy);
    return fit;
}

QTransform InkFit::transform() const
{
    QTransform t;
    t.translate(m_centre.x() + m_shift.x(), m_centre.y() + m_shift.y());
    t.scale(m_sx, m_sy);
    t.translate(-m_centre.x(), -m_centre.y());
    return t;
}
