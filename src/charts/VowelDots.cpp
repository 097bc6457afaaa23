/*
 * Paints a vowel overlay through a ChartMapping: dots in three styles by kind, each with an
 * optional label, then a caption line. Sizes grow with the mapping's factor from a dot radius of 5
 * and a label font of 11 pixels. vowelOverlayBounds measures with the same radius, font and
 * caption rectangle that paintVowelOverlay draws with, so a change to one must be made in both.
 */
#include "charts/VowelDots.h"

#include "charts/ChartPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

const QColor kAttempt(200, 40, 40);
const QColor kSample(30, 90, 200);
// The attempt colour at alpha 90 of 255, so earlier attempts show paler than the latest.
const QColor kEarlier(200, 40, 40, 90);

// Draws from the rim of the dot at from to a point radius short of to, with a filled head whose
// two sides, head long, lie 0.45 radians either side of the line.
void arrow(QPainter &p, QPointF from, QPointF to, double radius, double head)
{
    QLineF line(from, to);
    if (line.length() <= 2 * radius)
        return; // on target: the dot says it all
    // P2 is trimmed against the already shortened line: with length 30 and radius 5, P1 moves 5
    // along, the line becomes 25, and 1 - 5/25 = 0.8 ends it 5 before the target.
    line.setP1(line.pointAt(radius / line.length()));
    line.setP2(line.pointAt(1.0 - radius / line.length()));
    p.drawLine(line);
    const double angle = qDegreesToRadians(line.angle());
    const QPointF tip = line.p2();
    const QPointF back1 = tip - QPointF(std::cos(angle - 0.45) * head, -std::sin(angle - 0.45) * head);
    const QPointF back2 = tip - QPointF(std::cos(angle + 0.45) * head, -std::sin(angle + 0.45) * head);
    QPainterPath path(tip);
    path.lineTo(back1);
    path.lineTo(back2);
    path.closeSubpath();
    p.fillPath(path, p.pen().color());
}

QFont labelFont(const QFont &base, double scale)
{
    QFont font = base;
    // 11 pixels at factor 1, never under 8: a factor of 0.7 gives lround(7.7) = 8.
    font.setPixelSize(std::max(8, int(std::lround(11 * scale))));
    return font;
}

QRectF captionRect(const VowelOverlay &overlay, const ChartMapping &m, const QFont &font)
{
    const QFontMetricsF metrics(font);
    return QRectF(m.toDevice(overlay.caption.at), metrics.size(Qt::TextSingleLine, overlay.caption.text));
}

} // namespace

QRectF vowelOverlayBounds(const VowelOverlay &overlay, const ChartMapping &m)
{
    QRectF bounds;
    const double radius = 5.0 * m.factor();
    for (const VowelDot &d : overlay.dots)
        bounds |= QRectF(m.toDevice(d.at), QSizeF()).adjusted(-radius, -radius, radius, radius);
    if (!overlay.caption.text.isEmpty())
        bounds |= captionRect(overlay, m, labelFont(QFont(), m.factor()));
    return bounds;
}

void paintVowelOverlay(QPainter &p, const VowelOverlay &overlay, const ChartMapping &m)
{
    if (overlay.isEmpty())
        return;
    // Keeps the pen, brush, font and antialiasing hint set here out of the caller's later drawing.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const double scale = m.factor();
    const double radius = 5.0 * scale;
    const QFont font = labelFont(QFont(), scale); // as vowelOverlayBounds measures it
    p.setFont(font);
    const QFontMetricsF metrics(font);
    // Earlier attempts first, so the latest lies on top.
    for (const VowelDot::Kind kind : {VowelDot::Kind::Earlier, VowelDot::Kind::Sample, VowelDot::Kind::Attempt})
        for (const VowelDot &d : overlay.dots) {
            if (d.kind != kind)
                continue;
            const QPointF at = m.toDevice(d.at);
            switch (kind) {
            case VowelDot::Kind::Earlier:
                p.setPen(Qt::NoPen);
                p.setBrush(kEarlier);
                p.drawEllipse(at, radius * 0.6, radius * 0.6);
                break;
            case VowelDot::Kind::Sample:
                p.setPen(QPen(kSample, std::max(1.0, 2 * scale)));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(at, radius, radius);
                break;
            case VowelDot::Kind::Attempt:
                p.setPen(QPen(kAttempt, std::max(1.0, 1.5 * scale)));
                // The arrow goes down before the filled dot, which then lies over its start.
                arrow(p, at, m.toDevice(d.target), radius, 6 * scale);
                p.setPen(Qt::NoPen);
                p.setBrush(kAttempt);
                p.drawEllipse(at, radius, radius);
                break;
            }
            if (!d.label.isEmpty()) {
                // The sample's word above on the left, the learner's below on
                // the right: clear of each other and of the target's symbol.
                const bool sampleDot = kind == VowelDot::Kind::Sample;
                p.setPen(sampleDot ? kSample : kAttempt);
                // The sample label ends radius left of the dot with its descenders radius above
                // the centre; every other label, Earlier ones included, starts at the right rim
                // with its top radius below the centre.
                const QPointF where = sampleDot
                    ? at + QPointF(-radius - metrics.horizontalAdvance(d.label), -radius - metrics.descent())
                    : at + QPointF(radius, radius + metrics.ascent());
                p.drawText(where, d.label);
            }
        }
    if (!overlay.caption.text.isEmpty()) {
        p.setPen(kAttempt);
        const QRectF r = captionRect(overlay, m, font);
        p.drawText(r.adjusted(0, 0, r.width(), 0), Qt::AlignLeft | Qt::AlignTop, overlay.caption.text);
    }
    p.restore();
}
