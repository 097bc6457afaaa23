#include "analysis/companion/clsPitchTracker.h"

#include "analysis/companion/basPitchPostProcess.h"

#include <aubio/aubio.h>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kAnalysisRate = 11025;
// A reading less periodic than this is no pitch (Praat's voicing threshold).
// A voice is followed on from a voiced frame while the sound stays this
// periodic near the period it had.
constexpr double kVoicedStrength = 0.45;
// Lags at least this periodic are offered to the path search besides YIN's.
constexpr double kClearStrength = 0.5;

int NextPow2(int n)
{
    int p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

// The analysed samples with running sums of their squares, so a stretch's
// power costs two look-ups.
struct Signal {
    explicit Signal(const std::vector<float> &samples) : x(samples), power(samples.size() + 1, 0.0)
    {
        for (size_t i = 0; i < x.size(); ++i)
            power[i + 1] = power[i] + double(x[i]) * x[i];
    }
    const std::vector<float> &x;
    std::vector<double> power;
};

// How alike the len samples around `centre` are to those `lag` samples on
// (normalised: 1 periodic, about 0 noise). Near the ends of the sound the
// stretch is moved inside it.
double Periodicity(const Signal &s, long centre, int lag, int len)
{
    const long n = long(s.x.size());
    if (lag <= 0 || len + lag > n)
        return 0.0;
    const long a = std::clamp(centre - (len + lag) / 2, 0L, n - len - lag);
    const float *p = s.x.data() + a, *q = p + lag;
    // Eight sums side by side, so the loop runs on vector lanes.
    float lane[8] = {};
    int i = 0;
    for (; i + 8 <= len; i += 8)
        for (int k = 0; k < 8; ++k)
            lane[k] += p[i + k] * q[i + k];
    float pq = 0;
    for (; i < len; ++i)
        pq += p[i] * q[i];
    for (float v : lane)
        pq += v;
    const double pp = s.power[size_t(a + len)] - s.power[size_t(a)];
    const double qq = s.power[size_t(a + lag + len)] - s.power[size_t(a + lag)];
    return pp + qq > 0 ? 2.0 * pq / (pp + qq) : 0.0;
}

struct Peak {
    double lag = 0, strength = 0;
};

// The most periodic lag between lo and hi, refined between samples by a
// parabola through its neighbours.
Peak BestLag(const Signal &x, long centre, double lo, double hi, int len)
{
    const int a = std::max(2, int(std::floor(lo))), b = std::max(a, int(std::ceil(hi)));
    Peak best;
    int bestLag = 0;
    for (int lag = a; lag <= b; ++lag) {
        const double r = Periodicity(x, centre, lag, len);
        if (r > best.strength) {
            best = {double(lag), r};
            bestLag = lag;
        }
    }
    if (bestLag == 0)
        return best;
    const double l = Periodicity(x, centre, bestLag - 1, len), r = Periodicity(x, centre, bestLag + 1, len);
    const double den = l - 2 * best.strength + r;
    if (den < 0)
        best.lag += std::clamp(0.5 * (l - r) / den, -0.5, 0.5);
    return best;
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
    // aubio slides its window along by one hop per call: after call j the
    // window ends at sample (j+1)*hop. YIN compares the window's first half
    // with itself one period on, so its estimate belongs to the middle of the
    // first half and a period: earlier than the window's middle, by up to
    // 10 ms. Each estimate gets that time, and the contour is then sampled
    // on an even grid from them.
    aubio_pitch_t *yin = new_aubio_pitch("yinfast", uint_t(win), uint_t(hop), uint_t(std::lround(rate)));
    aubio_pitch_set_unit(yin, "Hz");
    aubio_pitch_set_silence(yin, -200.0f); // loudness is judged below, against the loudest frame
    fvec_t *in = new_fvec(uint_t(hop));
    fvec_t *out = new_fvec(1);
    std::vector<double> rawTime, rawHz, rawConf;
    const long n = long(x.size());
    for (long j = 0; (j + 1) * hop - win < n; ++j) {
        for (int k = 0; k < hop; ++k) {
            const long at = j * hop + k;
            in->data[k] = at < n ? x[size_t(at)] : 0.0f;
        }
        aubio_pitch_do(yin, in, out);
        const double f = out->data[0] > 0 ? out->data[0] : 0.0;
        const double period = f > 0 ? rate / f : win / 4.0;
        rawTime.push_back((double((j + 1) * hop - win) + (win / 2.0 + period) / 2.0) / rate);
        rawHz.push_back(f);
        rawConf.push_back(aubio_pitch_get_confidence(yin));
    }
    del_fvec(out);
    del_fvec(in);
    del_aubio_pitch(yin);

    // The even grid: a frame every hop from the start to the end.
    const long frames = n / hop + 1;
    std::vector<double> energy(static_cast<size_t>(frames), 0.0);
    c.times.resize(size_t(frames));
    c.hz.assign(size_t(frames), 0.0);
    c.confidence.assign(size_t(frames), 0.0);
    size_t j = 0;
    for (long k = 0; k < frames; ++k) {
        const double t = double(k * hop) / rate;
        c.times[size_t(k)] = t;
        // Loudness over half a window around the frame.
        double e = 0;
        for (long i = k * hop - win / 4; i < k * hop + win / 4; ++i)
            if (i >= 0 && i < n)
                e += double(x[size_t(i)]) * x[size_t(i)];
        energy[size_t(k)] = e / (win / 2);
        while (j + 1 < rawTime.size() && rawTime[j + 1] <= t)
            ++j;
        if (rawTime.empty() || e <= 0)
            continue;
        const size_t a = j, b = std::min(j + 1, rawTime.size() - 1);
        // Between two estimates an octave apart (one of them wrong) the
        // nearer one is taken, never a value half-way.
        const bool close = rawHz[a] > 0 && rawHz[b] > 0 && std::abs(std::log2(rawHz[a] / rawHz[b])) < 1.0 / 6;
        if (close && b != a && t >= rawTime[a]) {
            const double w = std::clamp((t - rawTime[a]) / (rawTime[b] - rawTime[a]), 0.0, 1.0);
            c.hz[size_t(k)] = std::exp((1 - w) * std::log(rawHz[a]) + w * std::log(rawHz[b]));
            c.confidence[size_t(k)] = std::min(rawConf[a], rawConf[b]);
        } else {
            const size_t near = std::abs(rawTime[a] - t) <= std::abs(rawTime[b] - t) ? a : b;
            c.hz[size_t(k)] = rawHz[near];
            c.confidence[size_t(k)] = rawConf[near];
        }
    }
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

    // The periodicity measure's stretch: the longest period, so it reaches
    // nearly as close to a voice's edges as Praat's does.
    const int len = int(std::ceil(rate / s.floorHz));
    const Signal sig(x);
    const auto centreOf = [&](size_t i) { return long(i) * hop; };
    // YIN's window is long and its confidence falls where a voice starts,
    // fades or creaks: from each voiced stretch the period is followed
    // outwards, frame by frame, while the sound stays periodic and loud.
    for (int pass = 0; pass < 2; ++pass) {
        const bool forward = pass == 0;
        for (size_t k = 0; k < c.Size(); ++k) {
            const size_t i = forward ? k : c.Size() - 1 - k;
            const size_t from = forward ? i - 1 : i + 1;
            if (c.Voiced(i) || (forward ? i == 0 : i + 1 == c.Size()) || !c.Voiced(from) || energy[i] <= quiet)
                continue;
            const double lag = rate / c.hz[from];
            const Peak p = BestLag(sig, centreOf(i), lag * 0.85, lag * 1.18, len);
            if (p.strength >= kVoicedStrength && p.lag > 0)
                c.hz[i] = rate / p.lag;
        }
    }

    // The readings for the path search: YIN's estimate, the octaves either
    // side and every clearly periodic lag in the range (YIN may take a
    // formant's period or several periods), each with how periodic the
    // sound is there.
    // A voice at the floor wavers a little below it; Praat follows it there.
    const double lowest = s.floorHz * 0.97;
    const double minLag = rate / s.ceilingHz, maxLag = rate / lowest;
    FrameCandidates candidates(c.Size());
    for (size_t i = 0; i < c.Size(); ++i) {
        if (!c.Voiced(i))
            continue;
        const double f = c.hz[i];
        for (double m : {1.0, 0.5, 2.0}) {
            if (f * m < lowest || f * m > s.ceilingHz)
                continue;
            const double l = rate / (f * m);
            const double strength = BestLag(sig, centreOf(i), l * 0.97 - 1, l * 1.03 + 1, len).strength;
            if (strength >= kVoicedStrength)
                candidates[i].push_back({f * m, strength});
        }
        const int lo = int(std::floor(minLag)), hi = int(std::ceil(maxLag));
        std::vector<double> r(size_t(hi - lo + 3));
        for (int lag = lo - 1; lag <= hi + 1; ++lag)
            r[size_t(lag - lo + 1)] = Periodicity(sig, centreOf(i), lag, len);
        for (int lag = lo; lag <= hi; ++lag) {
            const double m = r[size_t(lag - lo)], here = r[size_t(lag - lo + 1)], p = r[size_t(lag - lo + 2)];
            if (here < kClearStrength || here < m || here < p)
                continue;
            const double den = m - 2 * here + p;
            const double l = den < 0 ? lag + std::clamp(0.5 * (m - p) / den, -0.5, 0.5) : lag;
            candidates[i].push_back({rate / l, here});
        }
    }
    // A frame with no periodic reading in range is unvoiced: YIN may have
    // found a steady hum below the floor, whose octave up is not periodic.
    for (size_t i = 0; i < c.Size(); ++i)
        if (candidates[i].empty())
            c.hz[i] = 0.0;
    ChoosePitchPath(c, lowest, s.ceilingHz, candidates, kVoicedStrength);
    CorrectStretchOctaves(c, lowest, s.ceilingHz, [&](size_t i, double hz) {
        const double l = rate / hz;
        return BestLag(sig, centreOf(i), l * 0.97 - 1, l * 1.03 + 1, len).strength;
    });
    for (double &f : c.hz)
        if (f < lowest || f > s.ceilingHz)
            f = 0.0;
    MedianSmooth(c);
    FillShortGaps(c, 3);
    RemoveShortIslands(c, 4);
    return c;
}
