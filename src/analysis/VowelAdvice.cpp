/*
 * Turns the gap between the chart place a vowel reached and its target into one sentence of
 * advice. Height advice comes first, then backness, each only when that axis is off by at least
 * kOnTarget, and amount picks a size word from the gap.
 */
#include "analysis/VowelAdvice.h"

#include <QStringList>
#include <cmath>

namespace {

QString amount(double d)
{
    // The sign is dropped because the caller has already chosen the direction. Gaps from kOnTarget
    // to under 0.2 read "a little", 0.2 to under 0.45 get no size word, and 0.45 and more read
    // "much".
    d = std::abs(d);
    if (d < 0.2)
        return QStringLiteral("a little ");
    if (d < 0.45)
        return QString();
    return QStringLiteral("much ");
}

} // namespace

QString VowelAdvice::advice(QPointF attempt, QPointF target, bool rounded)
{
    const double dh = attempt.y() - target.y(); // > 0: too open
    const double db = attempt.x() - target.x(); // > 0: too far back
    QStringList parts;
    if (std::abs(dh) >= kOnTarget)
        parts << (dh > 0 ? amount(dh) + QStringLiteral("closer (raise the tongue, close the jaw a little)")
                         : amount(dh) + QStringLiteral("more open (lower the jaw)"));
    if (std::abs(db) >= kOnTarget) {
        if (db < 0)
            parts << amount(db) + (rounded ? QStringLiteral("lips more rounded / tongue further back")
                                           : QStringLiteral("tongue further back"));
        else
            parts << amount(db) + (rounded ? QStringLiteral("tongue further forward")
                                           : QStringLiteral("lips spread / tongue further forward"));
    }
    if (parts.isEmpty())
        return QStringLiteral("On target.");
    QString text = parts.join(QStringLiteral("; "));
    // Parts is not empty here, so text[0] exists. For example, dh 0.1 and db 0 give "A little
    // closer (raise the tongue, close the jaw a little)."
    text[0] = text[0].toUpper();
    return text + QLatin1Char('.');
}
