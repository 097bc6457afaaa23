#include "charts/VowelQuadrilateral.h"

#include <algorithm>
#include <cmath>
#include <vector>

QPointF quadrilateralPoint(const Quadrilateral &q, QPointF p)
{
    const double b = p.x(), h = p.y();
    return (1 - b) * (1 - h) * q[0] + b * (1 - h) * q[1] + (1 - b) * h * q[2] + b * h * q[3];
}

QPointF quadrilateralPlace(const Quadrilateral &q, QPointF point)
{
    // point = q0 + b e + h f + b h g: a quadratic in h once b is eliminated.
    // Of its two roots the one nearer the quadrilateral is the place (the
    // other lies on the far side of where its edges would cross).
    const auto cross = [](QPointF a, QPointF c) { return a.x() * c.y() - a.y() * c.x(); };
    const QPointF e = q[1] - q[0], f = q[2] - q[0], g = q[0] - q[1] - q[2] + q[3], r = point - q[0];
    const double k2 = cross(g, f), k1 = cross(e, f) + cross(r, g), k0 = cross(r, e);
    std::vector<double> heights;
    if (std::abs(k2) < 1e-12 * (std::abs(k1) + 1e-300)) {
        if (std::abs(k1) > 1e-300)
            heights.push_back(-k0 / k1);
    } else {
        const double d = k1 * k1 - 4 * k0 * k2;
        const double s = std::sqrt(std::max(d, 0.0));
        heights = {(-k1 + s) / (2 * k2), (-k1 - s) / (2 * k2)};
    }
    QPointF best(0.5, 0.5);
    double bestMiss = 1e300;
    for (const double h : heights) {
        const QPointF along = e + h * g;
        const double b = std::abs(along.x()) >= std::abs(along.y()) ? (r.x() - h * f.x()) / along.x()
                                                                   : (r.y() - h * f.y()) / along.y();
        const double miss = std::abs(b - 0.5) + std::abs(h - 0.5);
        if (std::isfinite(b) && miss < bestMiss) {
            bestMiss = miss;
            best = QPointF(b, h);
        }
    }
    return best;
}
