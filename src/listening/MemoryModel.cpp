/*
 * Implements FSRS-5 as static functions over MemoryState: review returns the next state for a
 * grade at a moment, and retrievability and dueMs read timing from its stability and lastMs. Times
 * are milliseconds since the epoch, turned into days with kMsPerDay.
 */
#include "listening/MemoryModel.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// FSRS-5's default weights w0..w18, fitted by its authors on a large body
// of review logs.
constexpr std::array<double, 19> kWeights = {0.40255, 1.18385, 3.173,  15.69105, 7.1949, 0.5345, 1.4604,
                                             0.0046,  1.54575, 0.1192, 1.01925,  1.9395, 0.11,   0.29605,
                                             2.2698,  0.2315,  2.9898, 0.51655,  0.6621};
constexpr double kDecay = -0.5;
constexpr double kFactor = 19.0 / 81.0; // makes R(S, S) = 0.9
constexpr double kSmallestStability = 0.01;

double w(int i) { return kWeights[size_t(i)]; }

// Clamped to 1..10: grade 4 gives 7.1949 - e^(0.5345 * 3) + 1 ≈ 3.22, and grade 1 gives 7.19.
double initialDifficulty(int grade) { return std::clamp(w(4) - std::exp(w(5) * (grade - 1)) + 1.0, 1.0, 10.0); }

} // namespace

double MemoryModel::retrievabilityAfter(double days, double stability)
{
    if (stability <= 0)
        return 0;
    // Negative days count as zero, giving R = 1.
    return std::pow(1.0 + kFactor * std::max(0.0, days) / stability, kDecay);
}

double MemoryModel::retrievability(const MemoryState &s, qint64 nowMs)
{
    if (!s.seen())
        return 0;
    return retrievabilityAfter(double(nowMs - s.lastMs) / kMsPerDay, s.stability);
}

double MemoryModel::intervalDays(double stability, double retention)
{
    // Inverts R: at retention 0.9, 0.9^-2 - 1 = 19/81, so the interval equals the stability.
    return stability / kFactor * (std::pow(retention, 1.0 / kDecay) - 1.0);
}

qint64 MemoryModel::dueMs(const MemoryState &s)
{
    if (!s.seen())
        return 0;
    return s.lastMs + qint64(intervalDays(s.stability) * kMsPerDay);
}

MemoryState MemoryModel::review(const MemoryState &s, Grade grade, qint64 atMs)
{
    MemoryState n = s;
    const int g = int(grade);
    n.lastMs = atMs;
    ++n.reviews;
    if (grade == Again)
        ++n.lapses;
    if (!s.seen()) {
        // Grades 1..4 index w0..w3, so a first Good answer gives 3.173 days.
        n.stability = w(g - 1);
        n.difficulty = initialDifficulty(g);
        return n;
    }
    const double r = retrievability(s, atMs);
    const double d = s.difficulty;
    // Under a day since the last answer, the same-day formula applies whatever R is.
    if (atMs - s.lastMs < qint64(kMsPerDay)) {
        n.stability = s.stability * std::exp(w(17) * (g - 3 + w(18)));
    } else if (grade == Again) {
        const double forgotten = w(11) * std::pow(d, -w(12)) * (std::pow(s.stability + 1.0, w(13)) - 1.0)
                                 * std::exp(w(14) * (1.0 - r));
        // A lapse never raises stability.
        n.stability = std::min(forgotten, s.stability);
    } else {
        const double hard = grade == Hard ? w(15) : 1.0;
        const double easy = grade == Easy ? w(16) : 1.0;
        n.stability = s.stability
                      * (1.0 + std::exp(w(8)) * (11.0 - d) * std::pow(s.stability, -w(9))
                                   * (std::exp(w(10) * (1.0 - r)) - 1.0) * hard * easy);
    }
    // The floor keeps stability positive for the powers and divisions of later calls.
    n.stability = std::max(n.stability, kSmallestStability);
    const double moved = d - w(6) * (g - 3) * (10.0 - d) / 9.0;
    // Mean reversion: a Good answer leaves moved = D, and w7 = 0.0046 then pulls difficulty
    // slightly toward D0(4) ≈ 3.22.
    n.difficulty = std::clamp(w(7) * initialDifficulty(4) + (1.0 - w(7)) * moved, 1.0, 10.0);
    return n;
}
