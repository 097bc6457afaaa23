#pragma once
// The vowel quadrilateral as a bilinear map between a place (x backness, 0
// front to 1 back; y height, 0 close to 1 open) and a point, given the four
// corners in the order close front, close back, open front, open back. The
// chart's corners are its cells [i], [u], [a], [ɑ]; a speaker's are their
// corner vowels on the Bark scale.
#include <QPointF>
#include <array>

using Quadrilateral = std::array<QPointF, 4>;

QPointF quadrilateralPoint(const Quadrilateral &corners, QPointF place);
// The inverse: the place of a point, also outside the quadrilateral.
QPointF quadrilateralPlace(const Quadrilateral &corners, QPointF point);
