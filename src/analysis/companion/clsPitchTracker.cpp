#include "analysis/companion/clsPitchTracker.h"

#include "analysis/companion/basPitchPostProcess.h"

#include <aubio/aubio.h>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kAnalysisRate = 11025;

int NextPow2(int n)
{
    int p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

} // namespace

std::vector<float> Decimate(const std::vector<float> &samples, int iFactor)
{
    if (iFactor <= 1)
        return samples;
    // Windowed sinc with its cut a little below the new Nyquist frequency;
    // pitch lives far below it, so a short filter does.
    const int half = 6 * iFactor;
    const double cut = 0.45 / iFactor;
    std::vector<float> taps(size_t(2 * half + 1));
    double sum = 0;
    for (int k = -half; k <= half; ++k) {
        const double x = 2 * M_PI * cut * k;
        const double sinc = k == 0 ? 1.0 : std::sin(x) / x;
        const double w = 0.5 + 0.5 * std::cos(M_PI * k / (half + 1));
        taps[size_t(k + half)] = float(sinc * w);
        sum += sinc * w;
    }
    for (float &t : taps)
        t = float(t / sum);
    const long n = long(samples.size());
    std::vector<float> out(size_t((n + iFactor - 1) / iFactor));
    for (size_t o = 0; o < out.size(); ++o) {
        const long c = long(o) * iFactor;
        float acc = 0;
        if (c - half >= 0 && c + half < n) {
            const float *s = samples.data() + (c - half);
            for (size_t k = 0; k < taps.size(); ++k)
                acc += taps[k] * s[k];
        } else {
            for (long k = -half; k <= half; ++k)
                if (c + k >= 0 && c + k < n)
                    acc += taps[size_t(k + half)] * samples[size_t(c + k)];
        }
        out[o] = acc;
    }
    return out;
}

clsPitchContour clsPitchTracker::Track(const std::vector<float> &samples, int iRate) const
{
    clsPitchContour c;
    if (samples.empty() || iRate <= 0)
        return c;
    const PitchSettings &s = m_settings;
    const int factor = std::max(1, iRate / kAnalysisRate);
    const std::vector<float> x = Decimate(samples, factor);
    const double rate = double(iRate) / factor;
    // YIN needs two periods of the lowest pitch in its window.
    const int win = NextPow2(int(std::ceil(2.0 * rate / s.floorHz)));
    const int hop = std::max(1, int(std::lround(s.stepSeconds * rate)));
    // aubio slides its window along by one hop per call; after call j the
    // window ends at sample (j+1)*hop, so its centre lies half a window earlier.
    aubio_pitch_t *yin = new_aubio_pitch("yinfast", uint_t(win), uint_t(hop), uint_t(std::lround(rate)));
    aubio_pitch_set_unit(yin, "Hz");
    aubio_pitch_set_silence(yin, -200.0f); // loudness is judged below, against the loudest frame
    fvec_t *in = new_fvec(uint_t(hop));
    fvec_t *out = new_fvec(1);
    std::vector<double> energy;
    std::vector<float> window(size_t(win), 0.0f); // our own copy, for the frame's loudness
    const long total = long(x.size()) + win / 2;
    for (long j = 0; (j + 1) * hop <= total + hop - 1; ++j) {
        for (int k = 0; k < hop; ++k) {
            const long at = j * hop + k;
            in->data[k] = at < long(x.size()) ? x[size_t(at)] : 0.0f;
        }
        std::rotate(window.begin(), window.begin() + hop, window.end());
        std::copy(in->data, in->data + hop, window.end() - hop);
        const double centre = (double((j + 1) * hop) - win / 2.0) / rate;
        aubio_pitch_do(yin, in, out);
        if (centre < 0)
            continue;
        if (centre * rate > double(x.size()))
            break;
        double e = 0;
        for (float v : window)
            e += double(v) * v;
        energy.push_back(e / win);
        c.times.push_back(centre);
        c.hz.push_back(out->data[0] > 0 ? out->data[0] : 0.0);
        c.confidence.push_back(e > 0 ? aubio_pitch_get_confidence(yin) : 0.0);
    }
    del_fvec(out);
    del_fvec(in);
    del_aubio_pitch(yin);
    if (c.Size() == 0)
        return c;

    // Voicing: periodic enough, loud enough, and within range (an octave of
    // slack either side, which the octave correction may bring back).
    const double loudest = *std::max_element(energy.begin(), energy.end());
    const double quiet = loudest * std::pow(10.0, -s.silenceDb / 10.0);
    for (size_t i = 0; i < c.Size(); ++i) {
        const double f = c.hz[i];
        const bool voiced = c.confidence[i] >= s.minConfidence && energy[i] > quiet && f >= s.floorHz / 2 &&
                            f <= s.ceilingHz * 2;
        if (!voiced)
            c.hz[i] = 0.0;
    }
    if (!s.postProcess)
        return c;
    CorrectOctaveJumps(c, s.floorHz, s.ceilingHz);
    CorrectStretchOctaves(c, s.floorHz, s.ceilingHz);
    for (double &f : c.hz)
        if (f < s.floorHz || f > s.ceilingHz)
            f = 0.0;
    MedianSmooth(c);
    FillShortGaps(c, 3);
    RemoveShortIslands(c, 4);
    return c;
}
