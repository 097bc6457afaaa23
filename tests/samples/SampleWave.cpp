/*
 * Loads a sound file's first channel and measures it. Every analysis starts from stretch, which
 * clamps a time range to sample indices. pitch may low-pass that stretch, and formants always does
 * before handing windowed frames to the Burg and root-finding code. The level and spectrum
 * measures window the stretch directly. A failed open leaves no samples and ok() false.
 */
#include "SampleWave.h"

#include <QFile>
#include <algorithm>
#include <cmath>

#include "LpcFormants.h"

SampleWave::SampleWave(const QString &path)
{
    SNDFILE *sf = sf_open(QFile::encodeName(path).constData(), SFM_READ, &m_info);
    if (!sf)
        return;
    const int channels = std::max(1, m_info.channels);
    std::vector<float> frames(static_cast<size_t>(m_info.frames) * channels);
    const sf_count_t got = sf_readf_float(sf, frames.data(), m_info.frames);
    sf_close(sf);
    for (sf_count_t i = 0; i < got; ++i)
        m_samples.push_back(frames[static_cast<size_t>(i * channels)]);
    // A short read or a zero rate leaves the wave not ok, though the samples already read are
    // kept.
    m_ok = got == m_info.frames && m_info.samplerate > 0;
}

std::vector<double> SampleWave::stretch(double from, double to) const
{
    // Example at 22050 Hz: 0.1 to 0.2 s gives samples 2205 up to 4410; a range that clamping
    // reverses comes back empty.
    const size_t a = size_t(std::clamp(from, 0.0, seconds()) * rate());
    const size_t b = size_t(std::clamp(to, 0.0, seconds()) * rate());
    return {m_samples.begin() + a, m_samples.begin() + std::max(a, b)};
}

std::vector<double> SampleWave::lowPassed(const std::vector<double> &x, double hz, int taps) const
{
    // Hamming-windowed sinc; the output keeps the input's length and timing.
    const int half = taps / 2;
    // The cutoff as a fraction of the sample rate: 900 Hz at 22050 Hz is about 0.041.
    const double cutoff = hz / rate();
    std::vector<double> h(taps);
    for (int i = 0; i < taps; ++i) {
        const int k = i - half;
        const double sinc = k == 0 ? 2 * cutoff : std::sin(2 * M_PI * cutoff * k) / (M_PI * k);
        h[i] = sinc * (0.54 - 0.46 * std::cos(2 * M_PI * i / (taps - 1)));
    }
    std::vector<double> y(x.size(), 0.0);
    for (size_t n = 0; n < x.size(); ++n)
        for (int i = 0; i < taps; ++i) {
            // Centred on n, so the output is not delayed; taps that reach past either end read
            // zeros.
            const long j = long(n) + i - half;
            if (j >= 0 && size_t(j) < x.size())
                y[n] += h[i] * x[size_t(j)];
        }
    return y;
}

std::vector<PitchFrame> SampleWave::pitch(double from, double to, double minClarity, bool lowPassedFlag) const
{
    std::vector<PitchFrame> track;
    const std::vector<double> x = lowPassedFlag ? lowPassed(stretch(from, to), 900, 63) : stretch(from, to);
    // At 22050 Hz this is a 661-sample window, a 220-sample hop and lags 55 to 441, that is about
    // 400 down to 50 Hz.
    const int win = rate() * 30 / 1000, hop = rate() * 10 / 1000;
    const int minLag = rate() / 400, maxLag = rate() / 50;
    // Each frame needs win + maxLag samples, so a stretch shorter than about 50 ms yields no
    // frame.
    for (size_t start = 0; start + win + maxLag < x.size(); start += hop) {
        double energy = 0;
        for (int i = 0; i < win; ++i)
            energy += x[start + i] * x[start + i];
        if (energy / win < 3e-5)  // below -45 dB full scale
            continue;
        std::vector<double> r(maxLag + 1, 0.0);
        double best = 0;
        for (int lag = minLag; lag <= maxLag; ++lag) {
            double c = 0, e2 = 0;
            for (int i = 0; i < win; ++i) {
                c += x[start + i] * x[start + i + lag];
                e2 += x[start + i + lag] * x[start + i + lag];
            }
            // Normalised so that a perfect repeat gives 1 at any level; the 1e-12 keeps silent
            // lags from dividing by zero.
            r[lag] = c / std::sqrt(energy * e2 + 1e-12);
            best = std::max(best, r[lag]);
        }
        if (best < minClarity)
            continue;
        // The shortest period that is nearly as good: multiples of the
        // period correlate as well as the period itself.
        for (int lag = minLag + 1; lag < maxLag; ++lag) {
            // No frame is kept unless some interior lag is a local maximum within 95 % of the
            // best.
            if (r[lag] >= 0.95 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
                // Parabolic interpolation around the peak for a finer period.
                const double den = r[lag - 1] - 2 * r[lag] + r[lag + 1];
                // Example: r = 0.80, 0.90, 0.85 gives den = -0.15 and shift = +0.17, leaning
                // toward the larger neighbour.
                const double shift = den < 0 ? 0.5 * (r[lag - 1] - r[lag + 1]) / den : 0.0;
                track.push_back({from + (start + win / 2.0) / rate(), rate() / (lag + shift), r[lag]});
                break;
            }
        }
    }
    return track;
}

std::vector<double> SampleWave::formants(double from, double to) const
{
    // Low-pass at 5 kHz and keep every other sample.
    const std::vector<double> x = lowPassed(stretch(from, to), 5000, 63);
    std::vector<double> y;
    // Skips 32 samples at each end, where the 63-tap filter saw zeros, and keeps every other
    // sample.
    for (size_t n = 32; n + 32 < x.size(); n += 2)
        y.push_back(x[n]);
    const double fs = rate() / 2.0;
    // Pre-emphasis above 50 Hz, as formant trackers do.
    const double alpha = std::exp(-2 * M_PI * 50 / fs);
    // Runs backwards so each y[n-1] is still unfiltered when it is used.
    for (size_t n = y.size(); n-- > 1;)
        y[n] -= alpha * y[n - 1];

    const size_t win = size_t(0.030 * fs), hop = size_t(0.010 * fs);
    std::vector<std::vector<double>> tracks(3);
    // Starts at 1, past the one sample that pre-emphasis left untouched.
    for (size_t start = 1; start + win <= y.size(); start += hop) {
        std::vector<double> frame(win);
        for (size_t i = 0; i < win; ++i)
            frame[i] = y[start + i] * (0.54 - 0.46 * std::cos(2 * M_PI * i / (win - 1)));
        const std::vector<Resonance> res = resonances(burgCoefficients(frame, 10), fs, 600);
        // A frame with fewer than three resonances adds only to the lower tracks, so the tracks
        // can differ in length; an empty track's median is 0.
        for (size_t f = 0; f < 3 && f < res.size(); ++f)
            tracks[f].push_back(res[f].hz);
    }
    return {median(tracks[0]), median(tracks[1]), median(tracks[2])};
}

std::vector<double> SampleWave::frameLevels() const
{
    std::vector<double> levels;
    const size_t n = size_t(rate() / 100);
    // A trailing partial frame is dropped; the 1e-12 puts the floor for silence at -120 dB.
    for (size_t start = 0; start + n <= m_samples.size(); start += n) {
        double e = 0;
        for (size_t i = 0; i < n; ++i)
            e += double(m_samples[start + i]) * m_samples[start + i];
        levels.push_back(10 * std::log10(e / n + 1e-12));
    }
    return levels;
}

double SampleWave::level(double from, double to) const
{
    const std::vector<double> x = stretch(from, to);
    double e = 0;
    for (double v : x)
        e += v * v;
    return 10 * std::log10(e / std::max<size_t>(1, x.size()) + 1e-12);
}

std::vector<Span> SampleWave::loudSpans(double dropDb, double minGap) const
{
    const std::vector<double> levels = frameLevels();
    const double top = levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end());
    std::vector<Span> spans;
    for (size_t i = 0; i < levels.size(); ++i) {
        if (levels[i] < top - dropDb)
            continue;
        const double t = i * 0.01;
        // Adjacent loud frames have a gap of 0, so they join even with minGap 0.
        if (!spans.empty() && t - spans.back().to <= minGap + 1e-9)
            spans.back().to = t + 0.01;
        else
            spans.push_back({t, t + 0.01});
    }
    return spans;
}

std::vector<double> SampleWave::spectrum(double from, double to, double lo, double hi, double step) const
{
    const std::vector<double> x = stretch(from, to);
    const size_t n = x.size();
    std::vector<double> power;
    for (double f = lo; f <= hi; f += step) {
        double re = 0, im = 0;
        const double w = 2 * M_PI * f / rate();
        for (size_t i = 0; i < n; ++i) {
            // Hann window over the whole stretch; the max guards a one-sample stretch.
            const double v = x[i] * (0.5 - 0.5 * std::cos(2 * M_PI * i / std::max<size_t>(1, n - 1)));
            re += v * std::cos(w * i);
            im -= v * std::sin(w * i);
        }
        power.push_back((re * re + im * im) / std::max<size_t>(1, n));
    }
    return power;
}

double SampleWave::bandLevel(double from, double to, double lo, double hi) const
{
    const std::vector<double> p = spectrum(from, to, lo, hi, 10);
    double sum = 0;
    for (double v : p)
        sum += v;
    return 10 * std::log10(sum + 1e-12);
}

double SampleWave::peakFrequency(double from, double to, double lo, double hi) const
{
    const double step = 10;
    const std::vector<double> p = spectrum(from, to, lo, hi, step);
    // Smoothed over 200 Hz, so a single harmonic or noise spike does not decide.
    const int half = 10;
    double best = -1, bestHz = lo;
    for (int i = 0; i < int(p.size()); ++i) {
        double s = 0;
        // Sums 21 bins of 10 Hz, fewer at the edges; the first of equal sums wins, and lo comes
        // back when lo > hi.
        for (int j = std::max(0, i - half); j <= std::min(int(p.size()) - 1, i + half); ++j)
            s += p[j];
        if (s > best) {
            best = s;
            bestHz = lo + i * step;
        }
    }
    return bestHz;
}

double SampleWave::componentLevel(double from, double to, double hz) const
{
    // A single probe at exactly hz, with step 1 so the range holds one value.
    return 10 * std::log10(spectrum(from, to, hz, hz, 1).front() + 1e-12);
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // The upper middle for even sizes: {1, 2, 3, 4} gives 3.
    return v[v.size() / 2];
}

std::vector<double> hz(const std::vector<PitchFrame> &frames)
{
    std::vector<double> out;
    for (const PitchFrame &f : frames)
        out.push_back(f.hz);
    return out;
}

double semitones(double from, double to) { return 12 * std::log2(to / from); }
