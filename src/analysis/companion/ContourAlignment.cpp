#include "analysis/companion/ContourAlignment.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Under this share of the model's voiced frames compared, the figure says
// too little to call the attempt close.
constexpr double kEnoughCoverage = 0.5;
} // namespace

size_t voicedPart(const PitchContour &c, double referenceHz, std::vector<double> *times, std::vector<double> *st)
{
    times->clear();
    st->clear();
    size_t first = c.size(), last = 0;
    for (size_t i = 0; i < c.size(); ++i)
        if (c.voiced(i)) {
            first = std::min(first, i);
            last = i;
        }
    if (first == c.size() || referenceHz <= 0)
        return first;
    for (size_t i = first; i <= last;) {
        if (c.voiced(i)) {
            times->push_back(c.times[i]);
            st->push_back(semitones(c.hz[i], referenceHz));
            ++i;
            continue;
        }
        // An unvoiced run from i to next - 1, between voiced frames prev and next.
        const size_t prev = i - 1;
        size_t next = i;
        while (!c.voiced(next))
            ++next;
        const double step = c.times[i] - c.times[prev];
        const bool bridged = c.times[next] - c.times[prev] - step <= kBridgeSeconds + 1e-9;
        const double a = semitones(c.hz[prev], referenceHz), b = semitones(c.hz[next], referenceHz);
        for (; i < next; ++i) {
            const double w = double(i - prev) / double(next - prev);
            times->push_back(c.times[i]);
            st->push_back(bridged ? (1 - w) * a + w * b : kNaN);
        }
    }
    return first;
}

std::vector<std::pair<size_t, size_t>> warpPath(const std::vector<double> &a, const std::vector<double> &b)
{
    const size_t n = a.size(), m = b.size();
    if (n == 0 || m == 0)
        return {};
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // The path stays near the straight stretch of one onto the other, and a
    // step that holds one side still costs a little: left free, warping lines
    // any rise up with any other rise, and the figure would say nothing about
    // how far the voice rose.
    const double band = std::max(2.0, 0.05 * double(std::max(n, m)));
    constexpr double kHoldCost = 0.25;  // semitones
    constexpr double kPauseCost = 3.0; // a pause on one side only: pauses line up with pauses
    std::vector<double> cost(n * m, kInf);
    auto at = [&](size_t i, size_t j) -> double & { return cost[i * m + j]; };
    for (size_t i = 0; i < n; ++i) {
        const double diag = n > 1 ? double(i) * double(m - 1) / double(n - 1) : 0.0;
        for (size_t j = 0; j < m; ++j) {
            // One side of a single frame matches the whole other side.
            if (n > 1 && m > 1 && std::abs(double(j) - diag) > band)
                continue;
            const bool pa = std::isnan(a[i]), pb = std::isnan(b[j]);
            const double d = pa && pb ? 0.0 : pa || pb ? kPauseCost : std::abs(a[i] - b[j]);
            double best = (i == 0 && j == 0) ? 0.0 : kInf;
            if (i > 0)
                best = std::min(best, at(i - 1, j) + kHoldCost);
            if (j > 0)
                best = std::min(best, at(i, j - 1) + kHoldCost);
            if (i > 0 && j > 0)
                best = std::min(best, at(i - 1, j - 1));
            at(i, j) = best + d;
        }
    }
    // Back from the end; the path is monotonic, so the b frames matched to
    // one a frame are a run.
    std::vector<std::pair<size_t, size_t>> path(n, {m, 0});
    size_t i = n - 1, j = m - 1;
    while (true) {
        path[i].first = std::min(path[i].first, j);
        path[i].second = std::max(path[i].second, j);
        if (i == 0 && j == 0)
            break;
        double best = kInf;
        size_t bi = i, bj = j;
        auto consider = [&](size_t ci, size_t cj, double step = 0.0) {
            if (at(ci, cj) + step < best) {
                best = at(ci, cj) + step;
                bi = ci;
                bj = cj;
            }
        };
        if (i > 0 && j > 0)
            consider(i - 1, j - 1);
        if (i > 0)
            consider(i - 1, j, kHoldCost);
        if (j > 0)
            consider(i, j - 1, kHoldCost);
        if (bi == i && bj == j) { // cannot happen inside the band; never loop
            i = i > 0 ? i - 1 : i;
            j = j > 0 ? j - 1 : j;
            continue;
        }
        i = bi;
        j = bj;
    }
    return path;
}

namespace {
// Mean of b over a run, counting only the frames keep() accepts; NaN if none.
template <class Keep> double runMean(const std::vector<double> &b, std::pair<size_t, size_t> run, Keep keep)
{
    double sum = 0;
    int count = 0;
    for (size_t j = run.first; j <= run.second; ++j)
        if (!std::isnan(b[j]) && keep(j)) {
            sum += b[j];
            ++count;
        }
    return count ? sum / count : kNaN;
}
} // namespace

std::vector<double> warpOnto(const std::vector<double> &a, const std::vector<double> &b)
{
    const auto path = warpPath(a, b);
    std::vector<double> r(path.size());
    for (size_t k = 0; k < path.size(); ++k)
        r[k] = runMean(b, path[k], [](size_t) { return true; });
    return r;
}

ContourAlignment alignContours(const PitchContour &model, const PitchContour &learner)
{
    ContourAlignment r;
    std::vector<double> lt, ls;
    const size_t modelFirst = voicedPart(model, model.medianHz(), &r.times, &r.modelSt);
    const size_t learnerFirst = voicedPart(learner, learner.medianHz(), &lt, &ls);
    if (r.modelSt.empty() || ls.empty()) {
        r.times.clear();
        r.modelSt.clear();
        return r;
    }
    const auto path = warpPath(r.modelSt, ls);
    r.learnerSt.resize(path.size());
    double total = 0;
    for (size_t k = 0; k < path.size(); ++k) {
        r.learnerSt[k] = runMean(ls, path[k], [](size_t) { return true; });
        // Scored only where the model's frame and the learner's matched ones
        // were heard voiced, not bridged.
        if (!model.voiced(modelFirst + k))
            continue;
        const double heard = runMean(ls, path[k], [&](size_t j) { return learner.voiced(learnerFirst + j); });
        if (std::isnan(heard))
            continue;
        total += std::abs(r.modelSt[k] - heard);
        ++r.comparedFrames;
    }
    r.modelVoicedFrames = model.voicedCount();
    const double step = r.times.size() > 1 ? r.times[1] - r.times[0] : 0.01;
    r.comparedSeconds = double(r.comparedFrames) * step;
    if (r.comparedFrames > 0)
        r.meanAbsSt = total / double(r.comparedFrames);
    return r;
}

QString closenessVerdict(const ContourAlignment &a)
{
    if (a.comparedFrames == 0)
        return QStringLiteral("nothing voiced in both to compare");
    if (a.coverage() < kEnoughCoverage)
        return QStringLiteral("too little voiced in both to judge");
    if (a.meanAbsSt < 1.0)
        return QStringLiteral("close");
    if (a.meanAbsSt <= 3.0)
        return QStringLiteral("somewhat different");
    return QStringLiteral("another tune");
}
