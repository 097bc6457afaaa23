#include "charts/VowelDots.h"

#include "charts/ChartPainter.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

const QColor kAttempt(200, 40, 40);
const QColor kSample(30, 90, 200);
const QColor kEarlier(200, 40, 40, 90);

void arrow(QPainter &p, QPointF from, QPointF to, double radius, double head)
{
    QLineF line(from, to);
    if (line.length() <= 2 * radius)
        return; // on target: the dot says it all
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

} // namespace

void paintVowelOverlay(QPainter &p, const VowelOverlay &overlay, const ChartMapping &m)
{
    if (overlay.isEmpty())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const double scale = m.factor();
    const double radius = 5.0 * scale;
    QFont font = p.font();
    font.setPixelSize(std::max(8, int(std::lround(11 * scale))));
    p.setFont(font);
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
                arrow(p, at, m.toDevice(d.target), radius, 6 * scale);
                p.setPen(Qt::NoPen);
                p.setBrush(kAttempt);
                p.drawEllipse(at, radius, radius);
                break;
            }
            if (!d.label.isEmpty()) {
                p.setPen(kind == VowelDot::Kind::Sample ? kSample : kAttempt);
                p.drawText(at + QPointF(radius + 2 * scale, -radius), d.label);
            }
        }
    if (!overlay.caption.text.isEmpty()) {
        p.setPen(kAttempt);
        const QPointF at = m.toDevice(overlay.caption.at);
        p.drawText(QRectF(at, QSizeF(10000, 4 * radius + font.pixelSize())), Qt::AlignLeft | Qt::AlignTop,
                   overlay.caption.text);
    }
    p.restore();
}
