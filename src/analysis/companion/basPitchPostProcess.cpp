/*
 * Cleans a frame-by-frame pitch track in place, and frames it unvoices are set to 0 Hz. Every pass
 * except MedianSmooth works on the voiced runs that VoicedRuns finds. A pass that moves, drops or
 * fills frames changes the runs the next pass sees, so the order of calls matters.
 * CorrectOctaveJumps runs a three-state cheapest-path search inside each run.
 * CorrectStretchOctaves moves whole short runs against a median of the long ones. The remaining
 * passes drop short runs, bridge short gaps in semitones and take a three-point median.
 */
#include "analysis/companion/basPitchPostProcess.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// [begin, end) of each run of voiced frames.
std::vector<std::pair<size_t, size_t>> VoicedRuns(const clsPitchContour &c)
{
    std::vector<std::pair<size_t, size_t>> runs;
    size_t i = 0;
    while (i < c.Size()) {
        if (!c.Voiced(i)) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < c.Size() && c.Voiced(j))
            ++j;
        runs.push_back({i, j});
        i = j;
    }
    return runs;
}

// Semitones above 1 Hz. Only differences of it are used, so the reference cancels; log2 of 0 is
// not finite, so callers pass voiced frames only.
double St(double f) { return 12.0 * std::log2(f); }

} // namespace

void CorrectOctaveJumps(clsPitchContour &c, double dFloorHz, double dCeilingHz)
{
    // Moving a frame by an octave costs as much as a jump of this many
    // semitones, so a lone frame moves but a steady stretch stays.
    constexpr double kOctaveCost = 6.0;
    constexpr double kOutOfRangeCost = 48.0;
    // State 0 keeps the frame, state 1 halves it and state 2 doubles it; the state index is the
    // index into kFactor.
    constexpr std::array<double, 3> kFactor = {1.0, 0.5, 2.0};
    constexpr double kInf = std::numeric_limits<double>::infinity();
    for (const auto &[b, e] : VoicedRuns(c)) {
        const size_t n = e - b;
        std::vector<std::array<double, 3>> cost(n), st(n);
        std::vector<std::array<int, 3>> back(n);
        for (size_t i = 0; i < n; ++i) {
            for (int k = 0; k < 3; ++k) {
                const double f = c.hz[b + i] * kFactor[size_t(k)];
                const bool inRange = f >= dFloorHz && f <= dCeilingHz;
                st[i][size_t(k)] = St(f);
                // The estimate itself may lie out of range (a doubled high
                // voice): then halving it is by far the cheaper reading.
                const double own = k == 0 ? (inRange ? 0.0 : kOutOfRangeCost) : (inRange ? kOctaveCost : kInf);
                if (i == 0) {
                    cost[i][size_t(k)] = own;
                    continue;
                }
                double best = kInf;
                int arg = 0;
                for (int p = 0; p < 3; ++p) {
                    // The step cost is the semitone jump from the previous frame's reading. For a
                    // lone 2f between two frames at f, keeping it costs 12+12=24, while halving
                    // costs 6, so the search halves it.
                    const double v = cost[i - 1][size_t(p)] + std::abs(st[i][size_t(k)] - st[i - 1][size_t(p)]);
                    if (v < best) {
                        best = v;
                        arg = p;
                    }
                }
                cost[i][size_t(k)] = best + own;
                back[i][size_t(k)] = arg;
            }
        }
        // The cheapest end state and the back pointers give each frame's factor, from last to
        // first. On ties the first index wins, which favours keeping f.
        int k = int(std::min_element(cost[n - 1].begin(), cost[n - 1].end()) - cost[n - 1].begin());
        for (size_t i = n; i-- > 0;) {
            c.hz[b + i] *= kFactor[size_t(k)];
            k = back[i][size_t(k)];
        }
    }
}

void CorrectStretchOctaves(clsPitchContour &c, double dFloorHz, double dCeilingHz)
{
    const auto runs = VoicedRuns(c);
    // With a single run there is nothing to measure it against.
    if (runs.size() < 2)
        return;
    // The reference: the median of the stretches longer than the shortest third.
    std::vector<double> ref;
    size_t longest = 0;
    for (const auto &[b, e] : runs)
        longest = std::max(longest, e - b);
    // A run is reference when it is at least a third of the longest: with a longest of 30 frames,
    // runs of 10 or more count, and runs of 9 or fewer may be moved.
    for (const auto &[b, e] : runs)
        if ((e - b) * 3 >= longest)
            for (size_t i = b; i < e; ++i)
                ref.push_back(St(c.hz[i]));
    // Takes the upper median for even counts. ref is never empty, because the longest run always
    // qualifies.
    std::nth_element(ref.begin(), ref.begin() + long(ref.size() / 2), ref.end());
    const double mid = ref[ref.size() / 2];
    for (const auto &[b, e] : runs) {
        if ((e - b) * 3 >= longest)
            continue;
        std::vector<double> own;
        for (size_t i = b; i < e; ++i)
            own.push_back(St(c.hz[i]));
        std::nth_element(own.begin(), own.begin() + long(own.size() / 2), own.end());
        const double d = own[own.size() / 2] - mid;
        // A median more than 9 semitones above the reference halves the run, and more than 9 below
        // doubles it. For example, a run 11 semitones above gives a factor of 0.5.
        const double factor = d > 9.0 ? 0.5 : d < -9.0 ? 2.0 : 1.0;
        if (factor == 1.0)
            continue;
        // The run moves only when every frame lands inside floor..ceiling; it is never partly
        // moved.
        bool fits = true;
        for (size_t i = b; i < e; ++i)
            fits = fits && c.hz[i] * factor >= dFloorHz && c.hz[i] * factor <= dCeilingHz;
        if (fits)
            for (size_t i = b; i < e; ++i)
                c.hz[i] *= factor;
    }
}

void RemoveShortIslands(clsPitchContour &c, int iMinFrames)
{
    // A run of exactly iMinFrames frames is kept.
    for (const auto &[b, e] : VoicedRuns(c))
        if (e - b < size_t(iMinFrames))
            std::fill(c.hz.begin() + long(b), c.hz.begin() + long(e), 0.0);
}

void FillShortGaps(clsPitchContour &c, int iMaxFrames, double dMaxJumpSt)
{
    const auto runs = VoicedRuns(c);
    for (size_t r = 1; r < runs.size(); ++r) {
        const size_t last = runs[r - 1].second - 1, next = runs[r].first;
        // last and next are the voiced frames either side; last 10 and next 14 give a gap of 3.
        const size_t gap = next - last - 1;
        if (gap == 0 || gap > size_t(iMaxFrames))
            continue;
        const double a = St(c.hz[last]), b = St(c.hz[next]);
        if (std::abs(a - b) > dMaxJumpSt)
            continue;
        for (size_t i = last + 1; i < next; ++i) {
            // Linear in semitones, so geometric in Hz: one frame between 100 Hz and 200 Hz gets w
            // = 1/2, or about 141 Hz.
            const double w = double(i - last) / double(next - last);
            c.hz[i] = std::exp2((a + w * (b - a)) / 12.0);
        }
    }
}

void MedianSmooth(clsPitchContour &c)
{
    // Medians read the unsmoothed values, and results go to a copy. A frame with an unvoiced
    // neighbour, and the first and last frames, keep their values.
    std::vector<double> out = c.hz;
    for (size_t i = 1; i + 1 < c.Size(); ++i) {
        if (!c.Voiced(i - 1) || !c.Voiced(i) || !c.Voiced(i + 1))
            continue;
        std::array<double, 3> v = {c.hz[i - 1], c.hz[i], c.hz[i + 1]};
        std::sort(v.begin(), v.end());
        out[i] = v[1];
    }
    c.hz = std::move(out);
}
