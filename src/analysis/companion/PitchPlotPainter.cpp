/*
 * Draws the pitch window from a PitchPlotModel with QPainter: a legend row, one lane per file with
 * its waveform, and a plot of every contour plus the learner's aligned attempt. The plot's
 * vertical axis is either Hz or semitones from the speaker median. arrange recomputes the layout
 * from the area and font on each call, so paint and the hit tests laneLabel, labelAt and trackAt
 * agree for the same area. The vertical range is fixed once in the constructor from the model as
 * it is then. x and timeAt map seconds to pixels over the longest duration in the model.
 */
#include "analysis/companion/PitchPlotPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {
constexpr double kLeft = 58, kRight = 14, kBottom = 34, kLegendH = 26;
// The names left of the lanes take what they need, up to this share of the width.
constexpr double kMaxMarginShare = 0.3;
constexpr double kHitPixels = 9;

// Rounds span/wanted up to 1, 2 or 5 times a power of ten; for example, a span of 3.7 s in 8 steps
// gives a raw step of 0.4625, and that rounds to 0.5.
double niceStep(double span, int wanted)
{
    const double raw = span / std::max(1, wanted);
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * mag)
            return m * mag;
    return 10 * mag;
}

// Filled rectangles, unsmoothed: the dense parts of the picture.
void drawBands(QPainter &p, const QVector<QRect> &bands, const QColor &colour)
{
    if (bands.isEmpty())
        return;
    p.save();
    // Antialiasing is off so one-pixel rectangles stay sharp and neighbouring ones leave no seams.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRects(bands);
    p.restore();
}
} // namespace

PitchPlotPainter::PitchPlotPainter(const PitchPlotModel &model, bool showHz, const QFont &font)
    : m_model(model), m_hz(showHz), m_font(font)
{
    m_range = computeRange();
}

PitchPlotPainter::Layout PitchPlotPainter::arrange(const QRectF &area) const
{
    Layout l;
    const QFontMetricsF fm(m_font);
    double names = 0;
    for (const PitchPlotTrack &t : m_model.tracks())
        names = std::max(names, fm.horizontalAdvance(t.word));
    // The margin is at least 58 px and grows to the longest name plus 14 px. It stops at 30% of
    // the width, except that the 58 px minimum still wins in a narrow area.
    l.margin = std::max(kLeft, std::min(names + 14, area.width() * kMaxMarginShare));
    const double w = area.width() - l.margin - kRight;
    l.legend = QRectF(area.left() + l.margin, area.top() + 4, w, kLegendH);
    const int n = std::max<int>(1, m_model.tracks().size());
    // The lanes share 30% of the height, with each lane between 14 and 44 px; for example, 300 px
    // with 3 files gives 30 px each.
    l.laneHeight = std::clamp((area.height() * 0.3) / n, 14.0, 44.0);
    l.lanes = QRectF(area.left() + l.margin, l.legend.bottom() + 4, w, l.laneHeight * n);
    const double top = l.lanes.bottom() + 10;
    // The plot takes what remains above the time labels, but never less than 20 px.
    l.pitch = QRectF(area.left() + l.margin, top, w, std::max(20.0, area.bottom() - kBottom - top));
    return l;
}

double PitchPlotPainter::x(double t, const Layout &l) const
{
    // A floor of 0.1 s keeps the division finite when nothing is loaded; timeAt, paintAxes and
    // trackAt use the same floor so all mappings agree.
    const double span = std::max(0.1, m_model.longestSeconds());
    return l.pitch.left() + t / span * l.pitch.width();
}

double PitchPlotPainter::timeAt(double x, const Layout &l) const
{
    const double span = std::max(0.1, m_model.longestSeconds());
    return (x - l.pitch.left()) / l.pitch.width() * span;
}

std::pair<double, double> PitchPlotPainter::computeRange() const
{
    auto [lo, hi] = m_model.hzRange();
    const double median = m_model.speakerMedianHz();
    if (m_hz) {
        // With nothing voiced, a fixed 50 to 300 Hz frame is shown.
        if (lo <= 0)
            return {50.0, 300.0};
        // The padding is 10% of the span but at least 10 Hz; for example, 100 to 250 Hz pads by 15
        // to give 85 to 265.
        const double pad = std::max(10.0, (hi - lo) * 0.1);
        return {std::max(0.0, lo - pad), hi + pad};
    }
    // The semitone axis covers at least -6 to +6. It widens to whole semitones plus one beyond the
    // data, so a low of -7.3 gives -9.
    double a = -6, b = 6;
    if (lo > 0 && median > 0) {
        a = std::min(a, std::floor(semitones(lo, median)) - 1);
        b = std::max(b, std::ceil(semitones(hi, median)) + 1);
    }
    // The learner's values count only on the semitone axis; in Hz mode the early return skips
    // them, and the clip rectangle in paintContours cuts off anything outside.
    if (m_model.learner()) {
        const auto [slo, shi] = m_model.learnerStRange();
        a = std::min(a, std::floor(slo) - 1);
        b = std::max(b, std::ceil(shi) + 1);
    }
    return {a, b};
}

double PitchPlotPainter::ySt(double v, const Layout &l) const
{
    const auto [a, b] = m_range;
    // The first value of the range maps to the bottom edge and the second to the top edge.
    return l.pitch.bottom() - (v - a) / (b - a) * l.pitch.height();
}

double PitchPlotPainter::y(double hz, const Layout &l) const
{
    // In semitone mode hz must be above 0 for the logarithm.
    return ySt(m_hz ? hz : semitones(hz, m_model.speakerMedianHz()), l);
}

void PitchPlotPainter::paint(QPainter &p, const QRectF &area) const
{
    p.save();
    p.setFont(m_font);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(area, Qt::white);
    // Layers in order: the contours come after the grid so they lie over it, and the cursor comes
    // last so nothing covers it.
    const Layout l = arrange(area);
    paintLegend(p, l);
    paintLanes(p, l);
    paintAxes(p, l);
    paintContours(p, l);
    paintCursor(p, l);
    p.restore();
}

void PitchPlotPainter::paintLegend(QPainter &p, const Layout &l) const
{
    const QFontMetricsF fm(p.font());
    double x = l.legend.left();
    const double cy = l.legend.center().y();
    auto entry = [&](QString text, const QColor &c, Qt::PenStyle style, bool greyed) {
        // What does not fit is cut short; the lanes name every file whole.
        const double room = l.legend.right() - x - 28;
        // Once less than an elided two-letter text would fit, this entry and every later one is
        // left out.
        if (room < fm.horizontalAdvance(QStringLiteral("ab…")))
            return;
        text = fm.elidedText(text, Qt::ElideRight, room);
        p.setPen(QPen(c, 3, style, Qt::FlatCap));
        p.drawLine(QPointF(x, cy), QPointF(x + 22, cy));
        x += 28;
        p.setPen(greyed ? QColor(140, 140, 140) : QColor(30, 30, 30));
        p.drawText(QPointF(x, cy + fm.ascent() / 2 - 1), text);
        x += fm.horizontalAdvance(text) + 18;
    };
    for (const PitchPlotTrack &t : m_model.tracks())
        entry(t.caption(), t.colour, Qt::SolidLine, t.missing);
    if (m_model.learner())
        entry(QStringLiteral("your recording"), QColor(20, 20, 20), Qt::DashLine, false);
}

QString PitchPlotPainter::laneLabel(int track, const QRectF &area) const
{
    const Layout l = arrange(area);
    // Elided to the same width that paintLanes uses, so for the same area this returns the name
    // exactly as drawn.
    return QFontMetricsF(m_font).elidedText(m_model.tracks()[track].word, Qt::ElideRight, l.margin - 8);
}

int PitchPlotPainter::labelAt(const QPointF &pt, const QRectF &area) const
{
    const Layout l = arrange(area);
    // Only the name margin to the left of the lanes counts as a label.
    if (pt.x() >= l.lanes.left() || pt.y() < l.lanes.top() || pt.y() >= l.lanes.bottom())
        return -1;
    const int i = int((pt.y() - l.lanes.top()) / l.laneHeight);
    return i < m_model.tracks().size() ? i : -1;
}

void PitchPlotPainter::paintLanes(QPainter &p, const Layout &l) const
{
    const QFontMetricsF fm(p.font());
    const auto &tracks = m_model.tracks();
    for (int i = 0; i < tracks.size(); ++i) {
        const PitchPlotTrack &t = tracks[i];
        const QRectF lane(l.lanes.left(), l.lanes.top() + i * l.laneHeight, l.lanes.width(), l.laneHeight);
        p.fillRect(lane.adjusted(0, 1, 0, -1), i % 2 ? QColor(246, 246, 246) : QColor(240, 243, 247));
        p.setPen(QColor(80, 80, 80));
        const QString name = fm.elidedText(t.word, Qt::ElideRight, l.margin - 8);
        p.drawText(QRectF(lane.left() - l.margin, lane.top(), l.margin - 6, lane.height()),
                   Qt::AlignRight | Qt::AlignVCenter, name);
        if (t.missing) {
            p.setPen(QColor(150, 60, 60));
            p.drawText(lane.adjusted(6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       fm.elidedText(t.problem, Qt::ElideMiddle, lane.width() - 12));
            continue;
        }
        // One vertical stroke per pixel column from the lowest to the highest sample.
        const std::vector<float> &s = t.sound.samples();
        // Time uses the plot's scale, so a file half as long as the longest fills half the lane
        // width.
        const double x0 = x(0, l), x1 = x(t.sound.seconds(), l);
        const int cols = std::max(1, int(x1 - x0));
        const double mid = lane.center().y(), half = lane.height() / 2 - 2;
        // Each lane is scaled to its own peak; the tiny floor avoids dividing by zero on silence.
        const float peak = std::max(1e-6f, t.peak);
        QVector<QRect> bands;
        bands.reserve(cols);
        for (int c = 0; c < cols; ++c) {
            // Column c covers samples [b, e), always at least one sample; for example, 22050
            // samples over 441 columns gives 50 per column.
            const size_t b = s.size() * size_t(c) / size_t(cols), e = std::max(b + 1, s.size() * size_t(c + 1) / size_t(cols));
            MinMaxPyramid::Range r = t.waveLevels.query(s, b, e);
            // Including 0 makes every band reach the centre line, even for a column whose samples
            // are all positive.
            r.add(0.0f);
            const double top = mid - r.hi / peak * half, bottom = mid - r.lo / peak * half;
            // Each band is at least 1 px tall, so even silence shows a line.
            bands.append(QRect(int(x0) + c, int(std::floor(top)), 1, std::max(1, int(std::ceil(bottom) - std::floor(top)))));
        }
        QColor c = t.colour;
        c.setAlpha(170);
        drawBands(p, bands, c);
        if (t.pitchLevels.all().empty()) {
            // On the lane's own ground, so the waveform does not strike it through.
            const QString note = QStringLiteral("no pitch found");
            const QRectF box = fm.boundingRect(lane.adjusted(6, 0, -6, 0), Qt::AlignRight | Qt::AlignVCenter, note);
            // A box in the lane's own shade is painted first, then the note is written on it.
            p.fillRect(box.adjusted(-4, 0, 2, 0), i % 2 ? QColor(246, 246, 246) : QColor(240, 243, 247));
            p.setPen(QColor(110, 110, 110));
            p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, note);
        }
    }
}

void PitchPlotPainter::paintAxes(QPainter &p, const Layout &l) const
{
    const QFontMetricsF fm(p.font());
    const auto [a, b] = m_range;
    // Semitone gridlines are every 2, or every 4 once the range spans more than 16.
    const double vstep = m_hz ? niceStep(b - a, 6) : (b - a > 16 ? 4.0 : 2.0);
    // The small tolerance keeps the top gridline when the step sum lands just past b.
    for (double v = std::ceil(a / vstep) * vstep; v <= b + 1e-9; v += vstep) {
        const double y = ySt(v, l);
        // On the semitone axis the 0 line is the speaker median and is drawn darker.
        p.setPen(QPen(std::abs(v) < 1e-9 && !m_hz ? QColor(170, 170, 170) : QColor(228, 228, 228), 1));
        p.drawLine(QPointF(l.pitch.left(), y), QPointF(l.pitch.right(), y));
        p.setPen(QColor(60, 60, 60));
        // Values above the median get a plus sign, such as "+2".
        const QString label = m_hz ? QString::number(v) : (v > 0 ? QStringLiteral("+%1").arg(v) : QString::number(v));
        p.drawText(QRectF(l.pitch.left() - l.margin, y - 9, l.margin - 8, 18), Qt::AlignRight | Qt::AlignVCenter, label);
    }
    const double span = std::max(0.1, m_model.longestSeconds());
    const double tstep = niceStep(span, 8);
    // Time ticks start at 0 s; the tolerance lets the final tick at the full span be drawn despite
    // rounding.
    for (double t = 0; t <= span + 1e-9; t += tstep) {
        const double xValue = x(t, l);
        p.setPen(QPen(QColor(235, 235, 235), 1));
        p.drawLine(QPointF(xValue, l.pitch.top()), QPointF(xValue, l.pitch.bottom()));
        p.setPen(QColor(60, 60, 60));
        p.drawText(QRectF(xValue - 30, l.pitch.bottom() + 2, 60, 16), Qt::AlignHCenter | Qt::AlignTop,
                   QString::number(t, 'g', 3));
    }
    p.setPen(QColor(120, 120, 120));
    p.drawRect(l.pitch);
    p.drawText(QRectF(l.pitch.left(), l.pitch.bottom() + 16, l.pitch.width(), 16), Qt::AlignHCenter,
               QStringLiteral("time (s)"));
    // The model leaves its low end at 0 only when no file has a voiced frame.
    const bool anyPitch = m_model.hzRange().first > 0;
    if (!anyPitch) {
        p.setPen(QColor(110, 110, 110));
        p.drawText(l.pitch.adjusted(0, 0, 0, -l.pitch.height() / 2), Qt::AlignCenter,
                   QStringLiteral("No pitch found: nothing voiced in these files."));
    }
    p.save();
    // The axis title is drawn rotated a quarter turn into the left margin, centred on the plot.
    p.translate(l.pitch.left() - l.margin + 10, l.pitch.center().y());
    p.rotate(-90);
    // Without pitch there is no median to count from.
    const QString unit = m_hz      ? QStringLiteral("pitch (Hz)")
                         : anyPitch ? QStringLiteral("semitones from %1 Hz").arg(std::lround(m_model.speakerMedianHz()))
                                    : QStringLiteral("semitones");
    p.drawText(QRectF(-l.pitch.height() / 2, -fm.height() / 2 - 2, l.pitch.height(), fm.height()), Qt::AlignCenter,
               unit);
    p.restore();
}

// Adds one series either as a polyline or as per-column bands; both go to the caller, who strokes
// the path and fills the bands in the series' colour.
template <class T, class ToY>
void PitchPlotPainter::addSeries(QPainterPath &path, QVector<QRect> &bands, const std::vector<double> &times,
                                 const std::vector<T> &v, const MinMaxPyramid &levels, bool zeroIsGap, ToY toY,
                                 const Layout &l) const
{
    const size_t n = std::min(times.size(), v.size());
    if (n == 0)
        return;
    auto gap = [&](size_t i) { return std::isnan(double(v[i])) || (zeroIsGap && v[i] == 0); };
    const double x0 = x(times.front(), l), x1 = x(times.back(), l);
    // A polyline is drawn at up to about two frames per pixel; for example, a 200 px stretch takes
    // up to 402 frames.
    if (double(n) <= 2 * (x1 - x0) + 2) {
        // Few enough frames: every one is drawn.
        bool open = false;
        for (size_t i = 0; i < n; ++i) {
            if (gap(i)) {
                // A gap ends the current subpath, so the next voiced frame starts a new one with
                // moveTo.
                open = false;
                continue;
            }
            const QPointF pt(x(times[i], l), toY(double(v[i])));
            if (open)
                path.lineTo(pt);
            else
                path.moveTo(pt);
            open = true;
        }
        return;
    }
    // More frames than pixels: a stroked line would zigzag over itself and
    // cost the rasteriser dearly. Per pixel column a band as wide as the line
    // from the lowest to the highest value, reaching to the previous band
    // where no gap lies between.
    bool joined = false;
    double lastTop = 0, lastBottom = 0;
    size_t b = 0;
    // Walks pixel columns from the series' first pixel. Each column takes the frames whose time
    // falls before the next column's left edge; frame times must ascend for lower_bound.
    for (double xValue = std::floor(x0); b < n; xValue += 1) {
        const size_t e = size_t(std::lower_bound(times.begin() + long(b), times.begin() + long(n), timeAt(xValue + 1, l)) -
                                times.begin());
        // A column with no frames is skipped without moving b.
        if (e <= b)
            continue;
        const MinMaxPyramid::Range r = levels.query(v, b, e);
        // A column of only gaps draws nothing and breaks the join to the next band.
        if (r.empty()) {
            joined = false;
            b = e;
            continue;
        }
        double top = toY(r.hi), bottom = toY(r.lo);
        if (top > bottom)
            std::swap(top, bottom);
        // Stretches the band to overlap the previous one so a steep line stays unbroken. For
        // example, a previous band at 100 to 102 px and a current one at 110 to 112 become 102 to
        // 112.
        if (joined && !gap(b) && !gap(b - 1)) {
            top = std::min(top, lastBottom);
            bottom = std::max(bottom, lastTop);
        }
        // The band is 3 px wide and grows by 3 px in height around the column, close to the 3 px
        // pen of the polyline case.
        bands.append(QRect(int(xValue) - 1, int(std::floor(top)) - 1, 3, int(std::ceil(bottom) - std::floor(top)) + 3));
        lastTop = top;
        lastBottom = bottom;
        // The next band joins this one only if this column's last frame is not a gap.
        joined = !gap(e - 1);
        b = e;
    }
}


void PitchPlotPainter::paintContours(QPainter &p, const Layout &l) const
{
    p.save();
    // Clipped to the plot so values outside the range do not spill into the lanes or the legend.
    p.setClipRect(l.pitch);
    const auto &tracks = m_model.tracks();
    for (const PitchPlotTrack &t : tracks) {
        QPainterPath path;
        QVector<QRect> bands;
        addSeries(path, bands, t.contour.times, t.contour.hz, t.pitchLevels, true, [&](double f) { return y(f, l); },
                  l);
        p.setPen(QPen(t.colour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
        drawBands(p, bands, t.colour);
    }
    if (const auto &learner = m_model.learner()) {
        // alignedSt is on the speaker-median scale; Hz mode shows it at the model word's level.
        const double modelMedian = tracks[learner->track].contour.medianHz();
        const double modelLevel = semitones(modelMedian, m_model.speakerMedianHz());
        // In Hz mode this undoes the shift applied in setLearner. A value equal to modelLevel maps
        // to the word's own median Hz, and every 12 semitones above doubles it.
        auto toY = [&](double st) { return m_hz ? ySt(modelMedian * std::exp2((st - modelLevel) / 12.0), l) : ySt(st, l); };
        QPainterPath path;
        QVector<QRect> bands;
        // Zero is a real semitone value here, so only NaN pauses break the line.
        addSeries(path, bands, learner->alignedTimes, learner->alignedSt, learner->alignedLevels, false, toY, l);
        p.setPen(QPen(QColor(20, 20, 20), 2.5, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
        drawBands(p, bands, QColor(20, 20, 20, 150));
    }
    p.restore();
}

void PitchPlotPainter::paintCursor(QPainter &p, const Layout &l) const
{
    if (m_cursorTrack < 0 || m_cursorTrack >= m_model.tracks().size() || m_cursorSeconds < 0)
        return;
    // Rounding and adding half a pixel places the unsmoothed 1 px line on a pixel centre.
    const double xValue = std::round(x(m_cursorSeconds, l)) + 0.5;
    // The cursor marks the lane of m_cursorTrack and runs through the whole plot.
    const double top = l.lanes.top() + m_cursorTrack * l.laneHeight;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(cursorColour(), 1));
    p.drawLine(QPointF(xValue, top + 1), QPointF(xValue, top + l.laneHeight - 1));
    p.drawLine(QPointF(xValue, l.pitch.top() + 1), QPointF(xValue, l.pitch.bottom() - 1));
    p.restore();
}

int PitchPlotPainter::trackAt(const QPointF &pt, const QRectF &area) const
{
    const Layout l = arrange(area);
    const auto &tracks = m_model.tracks();
    if (l.lanes.contains(pt)) {
        const int i = int((pt.y() - l.lanes.top()) / l.laneHeight);
        // Missing files have nothing to play, so their lanes give no hit.
        return i < tracks.size() && !tracks[i].missing ? i : -1;
    }
    if (!l.pitch.contains(pt))
        return -1;
    const double span = std::max(0.1, m_model.longestSeconds());
    const double t = (pt.x() - l.pitch.left()) / l.pitch.width() * span;
    // dt is the time that kHitPixels pixels cover on the plot.
    const double dt = kHitPixels / l.pitch.width() * span;
    int best = -1;
    // Only a contour point within 9 px counts, and the nearest one wins; the learner's line is
    // never a hit.
    double bestDist = kHitPixels;
    for (int i = 0; i < tracks.size(); ++i) {
        // Near the line: look a few pixels either side in time as well.
        for (double probe : {t - dt, t, t + dt}) {
            const double f = tracks[i].contour.hzAt(probe);
            if (f <= 0)
                continue;
            // The distance combines vertical and horizontal pixel offsets, but is probed only at
            // -9, 0 and +9 px across.
            const double d = std::hypot(y(f, l) - pt.y(), (probe - t) / span * l.pitch.width());
            if (d < bestDist) {
                bestDist = d;
                best = i;
            }
        }
    }
    return best;
}
