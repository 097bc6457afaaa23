#include "analysis/companion/PitchTracker.h"

#include "analysis/companion/PitchPostProcess.h"

#include <aubio/aubio.h>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kAnalysisRate = 11025;
// A reading less periodic than this is no pitch (Praat's voicing threshold);
// every lag at least this periodic is offered to the path search besides
// YIN's. A voice is followed on from a voiced frame while the sound stays
// this periodic near the period it had.
constexpr double kVoicedStrength = 0.45;
// Where the long window finds nothing periodic, a lag this periodic over
// one longest period is still a reading (that short measure also rates a
// formant's ringing highly, so it must be clearer).
constexpr double kClearStrength = 0.6;

int nextPow2(int n)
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
double periodicity(const Signal &s, long centre, int lag, int len)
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
Peak bestLag(const Signal &x, long centre, double lo, double hi, int len)
{
    const int a = std::max(2, int(std::floor(lo))), b = std::max(a, int(std::ceil(hi)));
    Peak best;
    int bestLagValue = 0;
    for (int lag = a; lag <= b; ++lag) {
        const double r = periodicity(x, centre, lag, len);
        if (r > best.strength) {
            best = {double(lag), r};
            bestLagValue = lag;
        }
    }
    if (bestLagValue == 0)
        return best;
    const double l = periodicity(x, centre, bestLagValue - 1, len), r = periodicity(x, centre, bestLagValue + 1, len);
    const double den = l - 2 * best.strength + r;
    if (den < 0)
        best.lag += std::clamp(0.5 * (l - r) / den, -0.5, 0.5);
    return best;
}

// How periodic the sound around a frame is at each lag, as Praat's ac
// measures it: the autocorrelation of a Hann-windowed stretch three longest
// periods long, divided by the window's own autocorrelation so the taper
// does not favour short lags. A formant rings for a few milliseconds in each
// period; over several periods it is far less alike at its own lag than the
// voice at its period.
class WindowedAcf {
public:
    WindowedAcf(const std::vector<float> &x, int len, int lo, int hi)
        : m_x(x), m_len(len), m_lo(lo), m_hi(hi), m_size(nextPow2(len + hi + 2)),
          m_fft(new_aubio_fft(uint_t(m_size))), m_in(new_fvec(uint_t(m_size))), m_spec(new_fvec(uint_t(m_size))),
          m_out(new_fvec(uint_t(m_size)))
    {
        m_window.resize(size_t(len));
        for (int k = 0; k < len; ++k)
            m_window[size_t(k)] = 0.5 - 0.5 * std::cos(2 * M_PI * (k + 0.5) / len);
        m_own.resize(size_t(hi + 2));
        for (int lag = 0; lag <= hi + 1; ++lag) {
            double sum = 0;
            for (int k = 0; k + lag < len; ++k)
                sum += m_window[size_t(k)] * m_window[size_t(k + lag)];
            m_own[size_t(lag)] = sum;
        }
    }
    ~WindowedAcf()
    {
        del_fvec(m_out);
        del_fvec(m_spec);
        del_fvec(m_in);
        del_aubio_fft(m_fft);
    }
    WindowedAcf(const WindowedAcf &) = delete;
    WindowedAcf &operator=(const WindowedAcf &) = delete;

    // r[lag - lo + 1] for lags lo-1 .. hi+1 around sample `centre`.
    std::vector<double> at(long centre) const
    {
        std::vector<double> r(size_t(m_hi - m_lo + 3), 0.0);
        const long n = long(m_x.size());
        if (n < m_len)
            return r;
        const long a = std::clamp(centre - m_len / 2, 0L, n - m_len);
        double mean = 0;
        for (int k = 0; k < m_len; ++k)
            mean += m_x[size_t(a + k)];
        mean /= m_len;
        // The autocorrelation through the FFT: the power spectrum of the
        // windowed stretch, zero-padded so lags do not wrap, transformed back.
        float *in = m_in->data;
        for (int k = 0; k < m_len; ++k)
            in[k] = float((m_x[size_t(a + k)] - mean) * m_window[size_t(k)]);
        std::fill(in + m_len, in + m_size, 0.0f);
        aubio_fft_do_complex(m_fft, m_in, m_spec);
        // Half-complex order: real parts 0 .. size/2, then imaginary parts
        // from size/2-1 down to 1.
        float *sp = m_spec->data;
        const int half = m_size / 2;
        sp[0] *= sp[0];
        sp[half] *= sp[half];
        for (int k = 1; k < half; ++k) {
            sp[k] = sp[k] * sp[k] + sp[m_size - k] * sp[m_size - k];
            sp[m_size - k] = 0;
        }
        aubio_fft_rdo_complex(m_fft, m_spec, m_out);
        const float *ac = m_out->data;
        if (ac[0] <= 0)
            return r;
        for (int lag = std::max(1, m_lo - 1); lag <= m_hi + 1 && lag < m_len; ++lag)
            r[size_t(lag - m_lo + 1)] = double(ac[lag]) / ac[0] / (m_own[size_t(lag)] / m_own[0]);
        return r;
    }

private:
    const std::vector<float> &m_x;
    int m_len, m_lo, m_hi, m_size;
    std::vector<double> m_window, m_own;
    aubio_fft_t *m_fft;
    fvec_t *m_in, *m_spec, *m_out;
};

// The highest peak of r (from WindowedAcf::At) between lags lo and hi,
// refined between samples by a parabola.
Peak acfPeak(const std::vector<double> &r, int rLo, double lo, double hi)
{
    const int rHi = rLo + int(r.size()) - 3;
    const int a = std::max(rLo, int(std::floor(lo))), b = std::min(rHi, int(std::ceil(hi)));
    Peak best;
    for (int lag = a; lag <= b; ++lag) {
        const double m = r[size_t(lag - rLo)], here = r[size_t(lag - rLo + 1)], p = r[size_t(lag - rLo + 2)];
        if (here <= best.strength)
            continue;
        const double den = m - 2 * here + p;
        const double d = den < 0 ? std::clamp(0.5 * (m - p) / den, -0.5, 0.5) : 0.0;
        best = {lag + d, std::min(1.0, here - 0.25 * (m - p) * d)};
    }
    return best;
}

} // namespace

std::vector<float> decimate(const std::vector<float> &samples, int factor)
{
    if (factor <= 1)
        return samples;
    // Windowed sinc with its cut a little below the new Nyquist frequency;
    // pitch lives far below it, so a short filter does.
    const int half = 6 * factor;
    const double cut = 0.45 / factor;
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
    std::vector<float> out(size_t((n + factor - 1) / factor));
    for (size_t o = 0; o < out.size(); ++o) {
        const long c = long(o) * factor;
        float acc = 0;
        if (c - half >= 0 && c + half < n) {
            // Eight sums side by side, so the loop runs on vector lanes.
            const float *s = samples.data() + (c - half);
            float lane[8] = {};
            size_t k = 0;
            for (; k + 8 <= taps.size(); k += 8)
                for (size_t l = 0; l < 8; ++l)
                    lane[l] += taps[k + l] * s[k + l];
            for (; k < taps.size(); ++k)
                acc += taps[k] * s[k];
            for (float v : lane)
                acc += v;
        } else {
            for (long k = -half; k <= half; ++k)
                if (c + k >= 0 && c + k < n)
                    acc += taps[size_t(k + half)] * samples[size_t(c + k)];
        }
        out[o] = acc;
    }
    return out;
}

PitchContour PitchTracker::track(const std::vector<float> &samples, int rateValue) const
{
    PitchContour c;
    if (samples.empty() || rateValue <= 0)
        return c;
    const PitchSettings &s = m_settings;
    const int factor = std::max(1, rateValue / kAnalysisRate);
    const std::vector<float> x = decimate(samples, factor);
    const double rate = double(rateValue) / factor;
    // YIN needs two periods of the lowest pitch in its window.
    const int win = nextPow2(int(std::ceil(2.0 * rate / s.floorHz)));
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
    if (c.size() == 0)
        return c;

    // Voicing: periodic enough, loud enough, and within range (an octave of
    // slack either side, which the octave correction may bring back).
    const double loudest = *std::max_element(energy.begin(), energy.end());
    const double quiet = loudest * std::pow(10.0, -s.silenceDb / 10.0);
    for (size_t i = 0; i < c.size(); ++i) {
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
    // A voice at the floor wavers a little below it; Praat follows it there.
    const double lowest = s.floorHz * 0.97;
    const double longestLag = rate / lowest;
    const double minLag = rate / s.ceilingHz, maxLag = longestLag;
    const int lo = int(std::floor(minLag)), hi = int(std::ceil(maxLag));
    const WindowedAcf acf(x, 3 * len, lo, hi);
    std::vector<std::vector<double>> acfOf(c.size());
    for (int pass = 0; pass < 2; ++pass) {
        const bool forward = pass == 0;
        for (size_t k = 0; k < c.size(); ++k) {
            const size_t i = forward ? k : c.size() - 1 - k;
            const size_t from = forward ? i - 1 : i + 1;
            if (c.voiced(i) || (forward ? i == 0 : i + 1 == c.size()) || !c.voiced(from) || energy[i] <= quiet)
                continue;
            const double lag = rate / c.hz[from];
            Peak p = bestLag(sig, centreOf(i), lag * 0.85, lag * 1.18, len);
            // A voice may end by dropping into creak, every other pulse
            // missing: then it is followed at twice the period.
            if (p.strength < kVoicedStrength && 2 * lag <= longestLag)
                p = bestLag(sig, centreOf(i), 2 * lag * 0.85, std::min(2 * lag * 1.18, longestLag), len);
            // A voice fading through a weak or noisy stretch may be too
            // irregular over one period yet periodic over the long window:
            // it is followed there too, from a pitch within range and only
            // near it (a semitone), so it cannot climb into noise.
            const bool inRange = c.hz[from] >= lowest && c.hz[from] <= s.ceilingHz;
            if (p.strength < kVoicedStrength && inRange) {
                acfOf[i] = acf.at(centreOf(i));
                p = acfPeak(acfOf[i], lo, lag * 0.94, lag * 1.06);
            }
            if (p.strength >= kVoicedStrength && p.lag > 0)
                c.hz[i] = rate / p.lag;
        }
    }

    // The readings for the path search: YIN's estimate, the octaves either
    // side and every lag in the range as periodic as a voiced frame must be
    // (YIN may take a formant's period or several periods), each with how
    // periodic the sound is there over the long window.
    FrameCandidates candidates(c.size());
    // Every local peak of r (lags lo-1 .. hi+1) at least minStrength
    // periodic, refined between samples.
    const auto offerPeaks = [&](size_t i, const std::vector<double> &r, double minStrength) {
        for (int lag = lo; lag <= hi; ++lag) {
            const double m = r[size_t(lag - lo)], here = r[size_t(lag - lo + 1)], p = r[size_t(lag - lo + 2)];
            if (here < minStrength || here < m || here < p)
                continue;
            const double den = m - 2 * here + p;
            const double l = den < 0 ? lag + std::clamp(0.5 * (m - p) / den, -0.5, 0.5) : lag;
            candidates[i].push_back({rate / l, here});
        }
    };
    for (size_t i = 0; i < c.size(); ++i) {
        if (!c.voiced(i))
            continue;
        if (acfOf[i].empty())
            acfOf[i] = acf.at(centreOf(i));
        const std::vector<double> &r = acfOf[i];
        const double f = c.hz[i];
        for (double m : {1.0, 0.5, 2.0}) {
            if (f * m < lowest || f * m > s.ceilingHz)
                continue;
            const double l = rate / (f * m);
            const Peak p = acfPeak(r, lo, l * 0.97 - 1, l * 1.03 + 1);
            if (p.strength >= kVoicedStrength)
                candidates[i].push_back({rate / p.lag, p.strength});
        }
        offerPeaks(i, r, kVoicedStrength);
        if (!candidates[i].empty())
            continue;
        // A loud hum below the floor swamps the long window's measure; over
        // one longest period it is a slow slope, and the voice's period
        // still shows.
        std::vector<double> q(size_t(hi - lo + 3));
        for (int lag = lo - 1; lag <= hi + 1; ++lag)
            q[size_t(lag - lo + 1)] = periodicity(sig, centreOf(i), lag, len);
        offerPeaks(i, q, kClearStrength);
    }
    // A frame with no periodic reading in range is unvoiced: YIN may have
    // found a steady hum below the floor, whose octave up is not periodic.
    for (size_t i = 0; i < c.size(); ++i)
        if (candidates[i].empty())
            c.hz[i] = 0.0;
    choosePitchPath(c, lowest, s.ceilingHz, candidates, kVoicedStrength);
    correctStretchOctaves(c, lowest, s.ceilingHz, [&](size_t i, double hz) {
        const double l = rate / hz;
        if (acfOf[i].empty())
            acfOf[i] = acf.at(centreOf(i));
        return acfPeak(acfOf[i], lo, l * 0.97 - 1, l * 1.03 + 1).strength;
    });
    for (double &f : c.hz)
        if (f < lowest || f > s.ceilingHz)
            f = 0.0;
    medianSmooth(c);
    fillShortGaps(c, 3);
    removeShortIslands(c, 4);
    return c;
}
