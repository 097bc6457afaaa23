#include "analysis/companion/basContourAlignment.h"

#include <algorithm>
#include <cmath>
#include <limits>

void VoicedPart(const clsPitchContour &c, double dReferenceHz, std::vector<double> *pTimes, std::vector<double> *pSt)
{
    pTimes->clear();
    pSt->clear();
    size_t first = c.Size(), last = 0;
    for (size_t i = 0; i < c.Size(); ++i)
        if (c.Voiced(i)) {
            first = std::min(first, i);
            last = i;
        }
    if (first == c.Size() || dReferenceHz <= 0)
        return;
    size_t prev = first;
    for (size_t i = first; i <= last; ++i) {
        pTimes->push_back(c.times[i]);
        if (c.Voiced(i)) {
            pSt->push_back(Semitones(c.hz[i], dReferenceHz));
            prev = i;
            continue;
        }
        size_t next = i;
        while (!c.Voiced(next))
            ++next;
        const double w = double(i - prev) / double(next - prev);
        pSt->push_back((1 - w) * Semitones(c.hz[prev], dReferenceHz) + w * Semitones(c.hz[next], dReferenceHz));
    }
}

std::vector<double> WarpOnto(const std::vector<double> &a, const std::vector<double> &b)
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
    constexpr double kHoldCost = 0.25; // semitones
    std::vector<double> cost(n * m, kInf);
    auto at = [&](size_t i, size_t j) -> double & { return cost[i * m + j]; };
    for (size_t i = 0; i < n; ++i) {
        const double diag = n > 1 ? double(i) * double(m - 1) / double(n - 1) : 0.0;
        for (size_t j = 0; j < m; ++j) {
            // One side of a single frame matches the whole other side.
            if (n > 1 && m > 1 && std::abs(double(j) - diag) > band)
                continue;
            const double d = std::abs(a[i] - b[j]);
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
    // Back from the end, collecting the b values matched to each a.
    std::vector<double> sum(n, 0.0), count(n, 0.0);
    size_t i = n - 1, j = m - 1;
    while (true) {
        sum[i] += b[j];
        count[i] += 1;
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
    for (size_t k = 0; k < n; ++k)
        sum[k] /= count[k];
    return sum;
}

ContourAlignment AlignContours(const clsPitchContour &model, const clsPitchContour &learner)
{
    ContourAlignment r;
    std::vector<double> lt, ls;
    VoicedPart(model, model.MedianHz(), &r.times, &r.modelSt);
    VoicedPart(learner, learner.MedianHz(), &lt, &ls);
    if (r.modelSt.empty() || ls.empty()) {
        r.times.clear();
        r.modelSt.clear();
        return r;
    }
    r.learnerSt = WarpOnto(r.modelSt, ls);
    double total = 0;
    for (size_t k = 0; k < r.modelSt.size(); ++k)
        total += std::abs(r.modelSt[k] - r.learnerSt[k]);
    r.meanAbsSt = total / double(r.modelSt.size());
    return r;
}
