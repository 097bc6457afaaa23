/*
 * Cleans up a pitch contour in place: each function reads and rewrites c.hz, where a frame counts
 * as voiced or not by c.voiced and is made unvoiced by writing 0. Most steps work on stretches of
 * consecutive voiced frames, found by voicedRuns. choosePitchPath runs a cheapest-path search over
 * candidate readings within each stretch. correctOctaveJumps builds the candidates f, f/2 and 2f
 * and hands them to it. The remaining functions compare, drop, fill or smooth stretches using
 * semitone arithmetic.
 */
#include "analysis/companion/PitchPostProcess.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// [begin, end) of each run of voiced frames.
std::vector<std::pair<size_t, size_t>> voicedRuns(const PitchContour &c)
{
    std::vector<std::pair<size_t, size_t>> runs;
    size_t i = 0;
    while (i < c.size()) {
        if (!c.voiced(i)) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < c.size() && c.voiced(j))
            ++j;
        runs.push_back({i, j});
        i = j;
    }
    return runs;
}

// Semitones above 1 Hz, so a difference is an interval: st(220) - st(110) = 12.
double st(double f) { return 12.0 * std::log2(f); }

} // namespace

void choosePitchPath(PitchContour &c, double floorHz, double ceilingHz, const FrameCandidates &candidates,
                     double unvoicedStrength)
{
    // Costs in units of periodicity. An octave's jump costs as much as
    // Praat's path finder charges for one, and so does a change between
    // voiced and unvoiced.
    constexpr double kJumpCostPerOctave = 0.35;
    constexpr double kHigherBonusPerOctave = 0.02;
    constexpr double kVoicingChangeCost = 0.14;
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // The default of -1 adds no unvoiced state, so every frame in a block must take one of its
    // readings.
    const bool mayUnvoice = unvoicedStrength >= 0;
    for (const auto &[b, e] : voicedRuns(c)) {
        // Frames with no candidate in range are left as they are, and split
        // the stretch.
        std::vector<size_t> frames;
        // Searches one block of consecutive frames that each have an in-range candidate, writes
        // the chosen path into c.hz and clears the block for the next one.
        auto solve = [&]() {
            const size_t n = frames.size();
            if (n == 0)
                return;
            // Per frame its candidates, then (when allowed) "unvoiced". An
            // unvoiced frame remembers the pitch before it, so a voice that
            // resumes pays for the jump from there: a frame cannot be
            // dropped just to dodge that cost.
            std::vector<std::vector<double>> cost(n), last(n);
            std::vector<std::vector<size_t>> back(n);
            for (size_t i = 0; i < n; ++i) {
                const auto &cand = candidates[frames[i]];
                const size_t states = cand.size() + (mayUnvoice ? 1 : 0);
                // States that are never reached keep an infinite cost, so the search never picks
                // them or builds on them.
                cost[i].assign(states, kInf);
                last[i].assign(states, 0.0);
                back[i].assign(states, 0);
                for (size_t k = 0; k < states; ++k) {
                    const bool unvoiced = k == cand.size();
                    const double f = unvoiced ? 0.0 : cand[k].hz;
                    if (!unvoiced && (f < floorHz || f > ceilingHz))
                        continue;
                    // The bonus for height counts from the floor, so it never
                    // makes a voice dearer than calling it unvoiced.
                    const double own = unvoiced ? 1.0 - unvoicedStrength
                                                : 1.0 - cand[k].strength -
                                                      kHigherBonusPerOctave * std::log2(f / floorHz);
                    last[i][k] = f;
                    if (i == 0) {
                        cost[i][k] = own;
                        continue;
                    }
                    const auto &prev = candidates[frames[i - 1]];
                    for (size_t p = 0; p < cost[i - 1].size(); ++p) {
                        if (cost[i - 1][p] == kInf)
                            continue;
                        const bool prevUnvoiced = p == prev.size();
                        const double before = last[i - 1][p];
                        // Example: a voiced step from 200 Hz to 100 Hz adds 0.35; voiced to
                        // unvoiced adds only 0.14. When the earlier pitch is 0 (the block opened
                        // unvoiced), no jump is charged.
                        double step = unvoiced == prevUnvoiced ? 0.0 : kVoicingChangeCost;
                        if (!unvoiced && before > 0)
                            step += kJumpCostPerOctave * std::abs(std::log2(f / before));
                        const double v = cost[i - 1][p] + step + own;
                        if (v < cost[i][k]) {
                            cost[i][k] = v;
                            back[i][k] = p;
                            // An unvoiced state carries its predecessor's pitch forward instead of
                            // 0.
                            if (unvoiced)
                                last[i][k] = before;
                        }
                    }
                }
            }
            // The first frame always has a finite state, and each later frame reaches a finite
            // predecessor. So the cheapest end state is finite, and backtracking through back
            // recovers one state per frame.
            size_t k = size_t(std::min_element(cost[n - 1].begin(), cost[n - 1].end()) - cost[n - 1].begin());
            for (size_t i = n; i-- > 0;) {
                const auto &cand = candidates[frames[i]];
                c.hz[frames[i]] = k == cand.size() ? 0.0 : cand[k].hz;
                k = back[i][k];
            }
            frames.clear();
        };
        // A frame with no in-range candidate closes the current block and keeps its value.
        for (size_t i = b; i < e; ++i) {
            bool any = false;
            for (const PitchCandidate &p : candidates[i])
                any = any || (p.hz >= floorHz && p.hz <= ceilingHz);
            if (any)
                frames.push_back(i);
            else
                solve();
        }
        solve();
    }
}

void correctOctaveJumps(PitchContour &c, double floorHz, double ceilingHz, const OctaveStrengths &strengths)
{
    constexpr std::array<double, 3> kFactor = {1.0, 0.5, 2.0};
    // With no evidence, taking f/2 of a doubled estimate costs about 0.22 more per frame, while
    // two octave jumps cost 0.70. A doubled run of three frames between good ones therefore moves
    // back (0.66), but one of four stays (0.88).
    constexpr std::array<double, 3> kNoEvidence = {1.0, 0.8, 0.8};
    FrameCandidates cand(c.size());
    for (size_t i = 0; i < c.size(); ++i) {
        if (!c.voiced(i))
            continue;
        // A non-empty strengths must hold an entry for every frame.
        const std::array<double, 3> &r = strengths.empty() ? kNoEvidence : strengths[i];
        for (size_t k = 0; k < 3; ++k)
            cand[i].push_back({c.hz[i] * kFactor[k], r[k]});
    }
    choosePitchPath(c, floorHz, ceilingHz, cand);
}

void correctStretchOctaves(PitchContour &c, double floorHz, double ceilingHz,
                           const std::function<double(size_t, double)> &strength)
{
    const auto runs = voicedRuns(c);
    // With fewer than two stretches there is nothing to measure a stretch against.
    if (runs.size() < 2)
        return;
    // The reference: the median of the stretches longer than the shortest third.
    std::vector<double> ref;
    size_t longest = 0;
    for (const auto &[b, e] : runs)
        longest = std::max(longest, e - b);
    for (const auto &[b, e] : runs)
        if ((e - b) * 3 >= longest)
            for (size_t i = b; i < e; ++i)
                ref.push_back(st(c.hz[i]));
    std::nth_element(ref.begin(), ref.begin() + long(ref.size() / 2), ref.end());
    const double mid = ref[ref.size() / 2];
    for (const auto &[b, e] : runs) {
        if ((e - b) * 3 >= longest)
            continue;
        std::vector<double> own;
        for (size_t i = b; i < e; ++i)
            own.push_back(st(c.hz[i]));
        std::nth_element(own.begin(), own.begin() + long(own.size() / 2), own.end());
        const double d = own[own.size() / 2] - mid;
        // The threshold of 9 semitones lets a stretch count as an octave off even when it sits a
        // few semitones short of 12. Example: d = +11 gives factor 0.5.
        const double factor = d > 9.0 ? 0.5 : d < -9.0 ? 2.0 : 1.0;
        if (factor == 1.0)
            continue;
        bool fits = true;
        double gain = 0;
        for (size_t i = b; i < e; ++i) {
            // Once one frame would leave the range, fits stays false and no more gain accumulates.
            // Without a strength function the gain stays 0, so any stretch that fits moves.
            fits = fits && c.hz[i] * factor >= floorHz && c.hz[i] * factor <= ceilingHz;
            if (fits && strength)
                gain += strength(i, c.hz[i] * factor) - strength(i, c.hz[i]);
        }
        if (fits && gain >= 0)
            for (size_t i = b; i < e; ++i)
                c.hz[i] *= factor;
    }
}

void removeShortIslands(PitchContour &c, int minFrames)
{
    for (const auto &[b, e] : voicedRuns(c))
        if (e - b < size_t(minFrames))
            std::fill(c.hz.begin() + long(b), c.hz.begin() + long(e), 0.0);
}

void fillShortGaps(PitchContour &c, int maxFrames, double maxJumpSt)
{
    const auto runs = voicedRuns(c);
    for (size_t r = 1; r < runs.size(); ++r) {
        const size_t last = runs[r - 1].second - 1, next = runs[r].first;
        const size_t gap = next - last - 1;
        if (gap == 0 || gap > size_t(maxFrames))
            continue;
        const double a = st(c.hz[last]), b = st(c.hz[next]);
        if (std::abs(a - b) > maxJumpSt)
            continue;
        for (size_t i = last + 1; i < next; ++i) {
            // The fill is linear in semitones. A one-frame gap between 100 Hz and 121 Hz gets w =
            // 1/2, which gives 110 Hz.
            const double w = double(i - last) / double(next - last);
            c.hz[i] = std::exp2((a + w * (b - a)) / 12.0);
        }
    }
}

void medianSmooth(PitchContour &c)
{
    // Medians are read from the unsmoothed c.hz, so one change never feeds the next. Example: 100,
    // 200, 105 gives 105 in the middle, while stretch ends and unvoiced frames stay as they were.
    std::vector<double> out = c.hz;
    for (size_t i = 1; i + 1 < c.size(); ++i) {
        if (!c.voiced(i - 1) || !c.voiced(i) || !c.voiced(i + 1))
            continue;
        std::array<double, 3> v = {c.hz[i - 1], c.hz[i], c.hz[i + 1]};
        std::sort(v.begin(), v.end());
        out[i] = v[1];
    }
    c.hz = std::move(out);
}
