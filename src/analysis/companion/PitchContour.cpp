/*
 * Answers questions about a pitch contour whose voiced frames hold positive Hz values: how many
 * frames are voiced, the median over one or several contours, and the pitch at any time by
 * interpolation.
 */
#include "analysis/companion/PitchContour.h"

#include <algorithm>
#include <cmath>

namespace {
double medianOf(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    const size_t mid = v.size() / 2;
    // For an even count this takes the upper middle value, so {100, 200} gives 200.
    std::nth_element(v.begin(), v.begin() + long(mid), v.end());
    return v[mid];
}
} // namespace

size_t PitchContour::voicedCount() const
{
    return size_t(std::count_if(hz.begin(), hz.end(), [](double f) { return f > 0; }));
}

double PitchContour::medianHz() const { return speakerMedianHz({this}); }

double PitchContour::hzAt(double t) const
{
    if (times.empty())
        return 0.0;
    const auto it = std::lower_bound(times.begin(), times.end(), t);
    if (it == times.end())
        return 0.0;
    const size_t i = size_t(it - times.begin());
    // An exact hit returns that frame's value, even 0; a time before the first frame returns 0.
    if (i == 0 || *it == t)
        return *it == t ? hz[i] : 0.0;
    // For example, 100 Hz at 0.00 s and 120 Hz at 0.01 s give 110 Hz at 0.005 s; next to an
    // unvoiced frame the result is 0.
    if (hz[i] <= 0 || hz[i - 1] <= 0)
        return 0.0;
    const double w = (t - times[i - 1]) / (times[i] - times[i - 1]);
    return hz[i - 1] + w * (hz[i] - hz[i - 1]);
}

double semitones(double f, double referenceHz) { return 12.0 * std::log2(f / referenceHz); }

double speakerMedianHz(const std::vector<const PitchContour *> &contours)
{
    std::vector<double> all;
    for (const PitchContour *c : contours)
        for (double f : c->hz)
            if (f > 0)
                all.push_back(f);
    return medianOf(std::move(all));
}
