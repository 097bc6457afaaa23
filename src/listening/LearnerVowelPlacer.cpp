/*
 * Measures vowels from wave files with the vowel finder and places them either in a space
 * calibrated from the learner's stored corner vowels or in the default space for the reading's f0.
 * Corner recordings and kept attempts live in one history file. Kept attempts are re-placed with
 * the current space on each read, so a new calibration moves old attempts too. A static
 * initializer registers this class as the placer factory.
 */
#include "listening/LearnerVowelPlacer.h"

#include "analysis/VowelAdvice.h"
#include "analysis/VowelFinder.h"
#include "analysis/VowelSpace.h"

namespace {

// These four symbols both build the calibrated space and are the only ones calibrate accepts.
const struct {
    const char *symbol;
    VowelSpace::Corner corner;
} kCorners[] = {
    {"i", VowelSpace::CloseFront},
    {"u", VowelSpace::CloseBack},
    {"a", VowelSpace::OpenFront},
    {"ɑ", VowelSpace::OpenBack},
};

VowelReading reading(const VowelMeasurement &m)
{
    VowelReading r;
    r.found = m.found;
    r.why = m.why;
    r.f0 = m.f0;
    r.f1 = m.f1;
    r.f2 = m.f2;
    r.f3 = m.f3;
    return r;
}

// Runs at static initialization; the constructor names the flag so that it counts as used.
const bool registered = VowelPlacer::setFactory([] { return std::make_unique<LearnerVowelPlacer>(); });

} // namespace

LearnerVowelPlacer::LearnerVowelPlacer(const QString &historyFile) : m_history(historyFile) { (void)registered; }

VowelSpace LearnerVowelPlacer::space(double f0, bool *calibrated) const
{
    VowelSpace::Corners corners;
    // A corner stored more than once takes the last record read.
    for (const VowelAttemptRecord &r : m_history.corners())
        for (const auto &c : kCorners)
            if (r.vowel == QString::fromUtf8(c.symbol))
                corners[c.corner] = {r.f1, r.f2};
    const VowelSpace s = VowelSpace::calibrated(corners, calibrated);
    // calibrated is written and then read here, so it must not be null.
    return *calibrated ? s : VowelSpace::byDefault(f0);
}

VowelReading LearnerVowelPlacer::placeLearner(const QString &wavePath)
{
    VowelReading r = reading(VowelFinder::measureFile(wavePath));
    if (r.found)
        r.place = space(r.f0, &r.calibrated).place(r.f1, r.f2);
    return r;
}

VowelReading LearnerVowelPlacer::placeSample(const QString &wavePath)
{
    VowelReading r = reading(VowelFinder::measureFile(wavePath));
    // Samples are placed in the default space only, never the learner's.
    if (r.found)
        r.place = VowelSpace::byDefault(r.f0).place(r.f1, r.f2);
    return r;
}

QString LearnerVowelPlacer::advice(QPointF attempt, QPointF target, bool rounded) const
{
    return VowelAdvice::advice(attempt, target, rounded);
}

bool LearnerVowelPlacer::isCorner(const QString &symbol) const
{
    for (const auto &c : kCorners)
        if (symbol == QString::fromUtf8(c.symbol))
            return true;
    return false;
}

bool LearnerVowelPlacer::calibrate(const QString &symbol, const VowelReading &r, QString *why)
{
    // why is written on every failure, so it must not be null.
    if (!isCorner(symbol)) {
        *why = QStringLiteral("Only the corner vowels i, u, a and ɑ calibrate the chart.");
        return false;
    }
    if (!r.found) {
        *why = r.why;
        return false;
    }
    if (!m_history.setCorner({QDateTime::currentDateTimeUtc(), symbol, r.f0, r.f1, r.f2, r.f3})) {
        *why = QStringLiteral("The calibration could not be kept: %1").arg(m_history.lastError());
        return false;
    }
    return true;
}

QStringList LearnerVowelPlacer::calibratedCorners() const
{
    QStringList out;
    const QVector<VowelAttemptRecord> have = m_history.corners();
    // Listed in kCorners order, whatever the history's order.
    for (const auto &c : kCorners)
        for (const VowelAttemptRecord &r : have)
            if (r.vowel == QString::fromUtf8(c.symbol))
                out << r.vowel;
    return out;
}

void LearnerVowelPlacer::forgetCalibration() { m_history.clearCorners(); }

bool LearnerVowelPlacer::keep(const QString &symbol, const VowelReading &r)
{
    // A reading that was not found is not kept and gives false.
    return r.found && m_history.append({QDateTime::currentDateTimeUtc(), symbol, r.f0, r.f1, r.f2, r.f3});
}

QVector<VowelReading> LearnerVowelPlacer::kept(const QString &symbol) const
{
    QVector<VowelReading> out;
    for (const VowelAttemptRecord &a : m_history.read(symbol)) {
        VowelReading r;
        // Stored attempts count as found, with an empty why, and their place is recomputed with
        // the current space.
        r.found = true;
        r.f0 = a.f0;
        r.f1 = a.f1;
        r.f2 = a.f2;
        r.f3 = a.f3;
        r.time = a.time;
        r.place = space(a.f0, &r.calibrated).place(a.f1, a.f2);
        out.push_back(r);
    }
    return out;
}
