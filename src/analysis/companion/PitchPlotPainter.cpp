#include "analysis/companion/PitchPlotPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {
constexpr double kLeft = 58, kRight = 14, kBottom = 34, kLegendH = 26;
constexpr double kHitPixels = 9;

double NiceStep(double span, int wanted)
{
    const double raw = span / std::max(1, wanted);
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * mag)
            return m * mag;
    return 10 * mag;
}
} // namespace

PitchPlotPainter::Layout PitchPlotPainter::Arrange(const QRectF &area) const
{
    Layout l;
    const double w = area.width() - kLeft - kRight;
    l.legend = QRectF(area.left() + kLeft, area.top() + 4, w, kLegendH);
    const int n = std::max<int>(1, m_model.Tracks().size());
    l.laneHeight = std::clamp((area.height() * 0.3) / n, 14.0, 44.0);
    l.lanes = QRectF(area.left() + kLeft, l.legend.bottom() + 4, w, l.laneHeight * n);
    const double top = l.lanes.bottom() + 10;
    l.pitch = QRectF(area.left() + kLeft, top, w, std::max(20.0, area.bottom() - kBottom - top));
    return l;
}

double PitchPlotPainter::X(double t, const Layout &l) const
{
    const double span = std::max(0.1, m_model.LongestSeconds());
    return l.pitch.left() + t / span * l.pitch.width();
}

std::pair<double, double> PitchPlotPainter::ValueRange() const
{
    auto [lo, hi] = m_model.HzRange();
    const double median = m_model.SpeakerMedianHz();
    if (m_hz) {
        if (lo <= 0)
            return {50.0, 300.0};
        const double pad = std::max(10.0, (hi - lo) * 0.1);
        return {std::max(0.0, lo - pad), hi + pad};
    }
    double a = -6, b = 6;
    if (lo > 0 && median > 0) {
        a = std::min(a, std::floor(Semitones(lo, median)) - 1);
        b = std::max(b, std::ceil(Semitones(hi, median)) + 1);
    }
    if (const auto &learner = m_model.Learner())
        for (double s : learner->alignedSt) {
            a = std::min(a, std::floor(s) - 1);
            b = std::max(b, std::ceil(s) + 1);
        }
    return {a, b};
}

double PitchPlotPainter::YSt(double v, const Layout &l) const
{
    const auto [a, b] = ValueRange();
    return l.pitch.bottom() - (v - a) / (b - a) * l.pitch.height();
}

double PitchPlotPainter::Y(double dHz, const Layout &l) const
{
    return YSt(m_hz ? dHz : Semitones(dHz, m_model.SpeakerMedianHz()), l);
}

void PitchPlotPainter::Paint(QPainter &p, const QRectF &area) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(area, Qt::white);
    const Layout l = Arrange(area);
    PaintLegend(p, l);
    PaintLanes(p, l);
    PaintAxes(p, l);
    PaintContours(p, l);
    p.restore();
}

void PitchPlotPainter::PaintLegend(QPainter &p, const Layout &l) const
{
    const QFontMetricsF fm(p.font());
    double x = l.legend.left();
    const double cy = l.legend.center().y();
    auto entry = [&](const QString &text, const QColor &c, Qt::PenStyle style, bool greyed) {
        p.setPen(QPen(c, 3, style, Qt::FlatCap));
        p.drawLine(QPointF(x, cy), QPointF(x + 22, cy));
        x += 28;
        p.setPen(greyed ? QColor(140, 140, 140) : QColor(30, 30, 30));
        p.drawText(QPointF(x, cy + fm.ascent() / 2 - 1), text);
        x += fm.horizontalAdvance(text) + 18;
    };
    for (const PitchPlotTrack &t : m_model.Tracks())
        entry(t.missing ? t.word + QStringLiteral(" (missing)") : t.word, t.colour, Qt::SolidLine, t.missing);
    if (m_model.Learner())
        entry(QStringLiteral("your recording"), QColor(20, 20, 20), Qt::DashLine, false);
}

void PitchPlotPainter::PaintLanes(QPainter &p, const Layout &l) const
{
    const QFontMetricsF fm(p.font());
    const auto &tracks = m_model.Tracks();
    for (int i = 0; i < tracks.size(); ++i) {
        const PitchPlotTrack &t = tracks[i];
        const QRectF lane(l.lanes.left(), l.lanes.top() + i * l.laneHeight, l.lanes.width(), l.laneHeight);
        p.fillRect(lane.adjusted(0, 1, 0, -1), i % 2 ? QColor(246, 246, 246) : QColor(240, 243, 247));
        p.setPen(QColor(80, 80, 80));
        const QString name = fm.elidedText(t.word, Qt::ElideRight, kLeft - 8);
        p.drawText(QRectF(lane.left() - kLeft, lane.top(), kLeft - 6, lane.height()), Qt::AlignRight | Qt::AlignVCenter,
                   name);
        if (t.missing) {
            p.setPen(QColor(150, 60, 60));
            p.drawText(lane.adjusted(6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, t.problem);
            continue;
        }
        // One vertical stroke per pixel column from the lowest to the highest sample.
        const std::vector<float> &s = t.sound.Samples();
        const double x0 = X(0, l), x1 = X(t.sound.Seconds(), l);
        const int cols = std::max(1, int(x1 - x0));
        const double mid = lane.center().y(), half = lane.height() / 2 - 2;
        float peak = 1e-6f;
        for (float v : s)
            peak = std::max(peak, std::abs(v));
        QPainterPath path;
        for (int c = 0; c < cols; ++c) {
            const size_t b = s.size() * size_t(c) / size_t(cols), e = std::max(b + 1, s.size() * size_t(c + 1) / size_t(cols));
            float lo = 0, hi = 0;
            for (size_t k = b; k < e && k < s.size(); ++k) {
                lo = std::min(lo, s[k]);
                hi = std::max(hi, s[k]);
            }
            path.moveTo(x0 + c + 0.5, mid - hi / peak * half);
            path.lineTo(x0 + c + 0.5, mid - lo / peak * half + 0.5);
        }
        QColor c = t.colour;
        c.setAlpha(170);
        p.setPen(QPen(c, 1));
        p.drawPath(path);
    }
}

void PitchPlotPainter::PaintAxes(QPainter &p, const Layout &l) const
{
    const QFontMetricsF fm(p.font());
    const auto [a, b] = ValueRange();
    p.setPen(QPen(QColor(225, 225, 225), 1));
    const double vstep = m_hz ? NiceStep(b - a, 6) : (b - a > 16 ? 4.0 : 2.0);
    p.setPen(QColor(60, 60, 60));
    for (double v = std::ceil(a / vstep) * vstep; v <= b + 1e-9; v += vstep) {
        const double y = YSt(v, l);
        p.setPen(QPen(std::abs(v) < 1e-9 && !m_hz ? QColor(170, 170, 170) : QColor(228, 228, 228), 1));
        p.drawLine(QPointF(l.pitch.left(), y), QPointF(l.pitch.right(), y));
        p.setPen(QColor(60, 60, 60));
        const QString label = m_hz ? QString::number(v) : (v > 0 ? QStringLiteral("+%1").arg(v) : QString::number(v));
        p.drawText(QRectF(l.pitch.left() - kLeft, y - 9, kLeft - 8, 18), Qt::AlignRight | Qt::AlignVCenter, label);
    }
    const double span = std::max(0.1, m_model.LongestSeconds());
    const double tstep = NiceStep(span, 8);
    for (double t = 0; t <= span + 1e-9; t += tstep) {
        const double x = X(t, l);
        p.setPen(QPen(QColor(235, 235, 235), 1));
        p.drawLine(QPointF(x, l.pitch.top()), QPointF(x, l.pitch.bottom()));
        p.setPen(QColor(60, 60, 60));
        p.drawText(QRectF(x - 30, l.pitch.bottom() + 2, 60, 16), Qt::AlignHCenter | Qt::AlignTop,
                   QString::number(t, 'g', 3));
    }
    p.setPen(QColor(120, 120, 120));
    p.drawRect(l.pitch);
    p.drawText(QRectF(l.pitch.left(), l.pitch.bottom() + 16, l.pitch.width(), 16), Qt::AlignHCenter,
               QStringLiteral("time (s)"));
    p.save();
    p.translate(l.pitch.left() - kLeft + 10, l.pitch.center().y());
    p.rotate(-90);
    const QString unit = m_hz ? QStringLiteral("pitch (Hz)")
                              : QStringLiteral("semitones from %1 Hz").arg(std::lround(m_model.SpeakerMedianHz()));
    p.drawText(QRectF(-l.pitch.height() / 2, -fm.height() / 2 - 2, l.pitch.height(), fm.height()), Qt::AlignCenter,
               unit);
    p.restore();
}

void PitchPlotPainter::PaintContours(QPainter &p, const Layout &l) const
{
    p.save();
    p.setClipRect(l.pitch);
    const auto &tracks = m_model.Tracks();
    for (const PitchPlotTrack &t : tracks) {
        const clsPitchContour &c = t.contour;
        QPainterPath path;
        bool open = false;
        for (size_t i = 0; i < c.Size(); ++i) {
            if (!c.Voiced(i)) {
                open = false;
                continue;
            }
            const QPointF pt(X(c.times[i], l), Y(c.hz[i], l));
            if (open)
                path.lineTo(pt);
            else
                path.moveTo(pt);
            open = true;
        }
        p.setPen(QPen(t.colour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    }
    if (const auto &learner = m_model.Learner()) {
        QPainterPath path;
        const double modelMedian = tracks[learner->track].contour.MedianHz();
        for (size_t k = 0; k < learner->alignedSt.size(); ++k) {
            // alignedSt is on the speaker-median scale; Hz mode shows it at the model word's level.
            const double v = m_hz ? modelMedian * std::exp2((learner->alignedSt[k] -
                                                             Semitones(modelMedian, m_model.SpeakerMedianHz())) /
                                                            12.0)
                                  : learner->alignedSt[k];
            const QPointF pt(X(learner->alignedTimes[k], l), YSt(v, l));
            if (k == 0)
                path.moveTo(pt);
            else
                path.lineTo(pt);
        }
        p.setPen(QPen(QColor(20, 20, 20), 2.5, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    }
    p.restore();
}

int PitchPlotPainter::TrackAt(const QPointF &pt, const QRectF &area) const
{
    const Layout l = Arrange(area);
    const auto &tracks = m_model.Tracks();
    if (l.lanes.contains(pt)) {
        const int i = int((pt.y() - l.lanes.top()) / l.laneHeight);
        return i < tracks.size() && !tracks[i].missing ? i : -1;
    }
    if (!l.pitch.contains(pt))
        return -1;
    const double span = std::max(0.1, m_model.LongestSeconds());
    const double t = (pt.x() - l.pitch.left()) / l.pitch.width() * span;
    const double dt = kHitPixels / l.pitch.width() * span;
    int best = -1;
    double bestDist = kHitPixels;
    for (int i = 0; i < tracks.size(); ++i) {
        // Near the line: look a few pixels either side in time as well.
        for (double probe : {t - dt, t, t + dt}) {
            const double f = tracks[i].contour.HzAt(probe);
            if (f <= 0)
                continue;
            const double d = std::hypot(Y(f, l) - pt.y(), (probe - t) / span * l.pitch.width());
            if (d < bestDist) {
                bestDist = d;
                best = i;
            }
        }
    }
    return best;
}
