#pragma once
// What to change to move a vowel from where it landed to its target, in
// words a learner understands. Places are the chart's (x backness 0 front to
// 1 back, y height 0 close to 1 open). F2 falls both when the tongue goes
// back and when the lips round, so a target with rounded lips is asked for
// rounding first.
#include <QPointF>
#include <QString>

namespace VowelAdvice {

// Closer than this in both directions counts as on target.
constexpr double kOnTarget = 0.07;

QString advice(QPointF attempt, QPointF target, bool rounded);

} // namespace VowelAdvice
