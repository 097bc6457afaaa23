/*
 * Measures formants frame by frame. analyse resamples the sound to twice the formant ceiling,
 * pre-emphasises it and cuts it into Gaussian-windowed frames. It fits each frame a Burg predictor
 * and turns the predictor's roots into resonances, keeping up to three as F1 to F3. Each frame
 * also gets a level from its plain energy and a pitch from framePitch. readWave and
 * ceilingForPitch prepare the samples and ceiling a caller passes in; every member is static and
 * no state is shared between calls.
 */
#include "analysis/FormantAnalysis.h"

#include <Eigen/Core>
#include <unsupported/Eigen/Polynomials>
#include <samplerate.h>
#include <sndfile.h>

#include <QFile>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Praat's Gaussian window: zero at both ends, its effective length half of it.
std::vector<double> gaussianWindow(int n)
{
    std::vector<double> w(n);
    const double edge = std::exp(-12.0);
    for (int i = 0; i < n; ++i) {
        // t runs over sample centres from -0.5 + 0.5/n to 0.5 - 0.5/n; at t = ±0.5 the exponential
        // equals edge, so subtracting it and rescaling gives 0 at the edges and 1 in the middle.
        const double t = (i + 0.5) / n - 0.5;
        w[i] = (std::exp(-48.0 * t * t) - edge) / (1.0 - edge);
    }
    return w;
}

} // namespace

double FormantAnalysis::ceilingForPitch(double f0)
{
    // An unvoiced frame (0) gets the lowest ceiling too; 120 Hz gives 5000, 200 Hz gives 5500, 300
    // Hz gives 6500.
    if (f0 <= 0 || f0 < 170)
        return 5000;
    if (f0 < 260)
        return 5500;
    return 6500;
}

bool FormantAnalysis::readWave(const QString &path, std::vector<float> *samples, double *rate, QString *why)
{
    SF_INFO info{};
    SNDFILE *f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!f) {
        *why = QStringLiteral("cannot read %1: %2").arg(path, QString::fromUtf8(sf_strerror(nullptr)));
        return false;
    }
    std::vector<float> interleaved(size_t(info.frames) * size_t(std::max(1, info.channels)));
    const sf_count_t got = sf_readf_float(f, interleaved.data(), info.frames);
    sf_close(f);
    // A negative count is clamped to zero, so a failed read ends in the "holds no sound" refusal
    // below.
    samples->assign(size_t(std::max<sf_count_t>(got, 0)), 0.0f);
    for (size_t i = 0; i < samples->size(); ++i) {
        // Each output sample is the mean of its frame's channels: a stereo frame (0.2, 0.4)
        // becomes 0.3.
        float sum = 0;
        for (int c = 0; c < info.channels; ++c)
            sum += interleaved[i * info.channels + c];
        (*samples)[i] = sum / float(info.channels);
    }
    *rate = info.samplerate;
    if (samples->empty()) {
        *why = QStringLiteral("%1 holds no sound").arg(path);
        return false;
    }
    return true;
}

std::vector<double> FormantAnalysis::resample(const std::vector<float> &samples, double fromRate, double toRate)
{
    const double ratio = toRate / fromRate;
    // The 16 spare frames leave room beyond the exact ratio; 1000 samples from 44100 to 11000 Hz
    // give ceil(249.4) + 16 = 266.
    std::vector<float> out(size_t(std::ceil(samples.size() * ratio)) + 16);
    SRC_DATA d{};
    d.data_in = samples.data();
    d.input_frames = long(samples.size());
    d.data_out = out.data();
    d.output_frames = long(out.size());
    d.src_ratio = ratio;
    if (src_simple(&d, SRC_SINC_BEST_QUALITY, 1) != 0)
        return {};
    return std::vector<double>(out.begin(), out.begin() + d.output_frames_gen);
}

std::vector<double> FormantAnalysis::burg(const std::vector<double> &x, int order)
{
    const size_t n = x.size();
    std::vector<double> a(size_t(order) + 1, 0.0);
    a[0] = 1.0;
    // Forward and backward prediction errors, updated stage by stage.
    std::vector<double> fwd(x), bwd(x), prev;
    for (int m = 1; m <= order && size_t(m) < n; ++m) {
        double num = 0, den = 0;
        for (size_t i = size_t(m); i < n; ++i) {
            num += fwd[i] * bwd[i - 1];
            den += fwd[i] * fwd[i] + bwd[i - 1] * bwd[i - 1];
        }
        if (den <= 0)
            break;
        // The reflection coefficient of this stage; as prev[0] is 1, the loop below also sets a[m]
        // to k.
        const double k = -2.0 * num / den;
        prev = a;
        for (int i = 1; i <= m; ++i)
            a[size_t(i)] = prev[size_t(i)] + k * prev[size_t(m - i)];
        // Runs from the end down so bwd[i - 1] still holds the previous stage's value when bwd[i]
        // is replaced.
        for (size_t i = n - 1; i >= size_t(m); --i) {
            const double f = fwd[i];
            fwd[i] = f + k * bwd[i - 1];
            bwd[i] = bwd[i - 1] + k * f;
        }
    }
    return a;
}

std::vector<Resonance> FormantAnalysis::resonances(const std::vector<double> &a, double rate)
{
    const int p = int(a.size()) - 1;
    std::vector<Resonance> out;
    if (p < 2)
        return out;
    // z^p + a1 z^(p-1) + ... + ap, lowest power first for Eigen.
    Eigen::VectorXd poly(p + 1);
    for (int i = 0; i <= p; ++i)
        poly[i] = a[size_t(p - i)];
    Eigen::PolynomialSolver<double, Eigen::Dynamic> solver;
    solver.compute(poly);
    for (const std::complex<double> &r : solver.roots()) {
        // Complex roots come in conjugate pairs, so keeping the upper one counts each resonance
        // once; real roots are dropped.
        if (r.imag() <= 0)
            continue;
        // A root outside the unit circle is reflected inside: same resonance.
        const double radius = std::min(std::abs(r), 1.0 / std::max(std::abs(r), 1e-12));
        Resonance res;
        // At 11000 Hz a root at angle π/2 lies at 2750 Hz, and a radius of 0.95 gives a bandwidth
        // of about 180 Hz.
        res.hz = std::arg(r) * rate / (2 * kPi);
        res.bandwidth = -std::log(radius) * rate / kPi;
        out.push_back(res);
    }
    std::sort(out.begin(), out.end(), [](const Resonance &x, const Resonance &y) { return x.hz < y.hz; });
    return out;
}

double FormantAnalysis::framePitch(const double *x, int n, double rate)
{
    // The lags searched cover pitches from 60 to 600 Hz; at 11000 Hz with 550 samples that is lags
    // 18 to 183.
    const int minLag = int(rate / 600.0);
    const int maxLag = std::min(n / 2, int(rate / 60.0));
    double mean = 0;
    for (int i = 0; i < n; ++i)
        mean += x[i];
    mean /= n;
    double best = 0;
    int bestLag = 0;
    // r reaches maxLag + 1 so every lag tested below has a right-hand neighbour for the peak test
    // and the refinement.
    std::vector<double> r(size_t(maxLag) + 2, 0.0);
    for (int lag = minLag; lag <= maxLag + 1; ++lag) {
        double s = 0, e0 = 0, e1 = 0;
        for (int i = 0; i + lag < n; ++i) {
            const double u = x[i] - mean, v = x[i + lag] - mean;
            s += u * v;
            e0 += u * u;
            e1 += v * v;
        }
        r[size_t(lag)] = (e0 > 0 && e1 > 0) ? s / std::sqrt(e0 * e1) : 0;
    }
    // The first strong peak, not merely the highest: the highest may be a
    // multiple of the period.
    double top = 0;
    for (int lag = minLag + 1; lag <= maxLag; ++lag)
        top = std::max(top, r[size_t(lag)]);
    for (int lag = minLag + 1; lag <= maxLag; ++lag) {
        const double v = r[size_t(lag)];
        if (v >= r[size_t(lag - 1)] && v >= r[size_t(lag + 1)] && v >= 0.9 * top) {
            best = v;
            bestLag = lag;
            break;
        }
    }
    if (best < 0.5 || bestLag == 0)
        return 0;
    // Parabolic refinement of the peak.
    const double y0 = r[size_t(bestLag - 1)], y1 = r[size_t(bestLag)], y2 = r[size_t(bestLag + 1)];
    const double den = y0 - 2 * y1 + y2;
    const double shift = den != 0 ? 0.5 * (y0 - y2) / den : 0;
    // For y0 = 0.8, y1 = 0.9, y2 = 0.85 the shift is 0.5·(−0.05)/(−0.15) ≈ 0.17 of a lag; the
    // clamp keeps it within half a lag.
    return rate / (bestLag + std::clamp(shift, -0.5, 0.5));
}

std::vector<FormantFrame> FormantAnalysis::analyse(const std::vector<float> &samples, double rate, const Settings &s)
{
    std::vector<FormantFrame> frames;
    // With the default 5500 Hz ceiling the analysis runs at 11000 Hz, so a 0.05 s window is 550
    // samples and a 0.005 s step 55.
    const double analysisRate = 2 * s.ceilingHz;
    const std::vector<double> x = resample(samples, rate, analysisRate);
    const int n = int(std::lround(s.windowS * analysisRate));
    const int step = std::max(1, int(std::lround(s.stepS * analysisRate)));
    if (int(x.size()) < n)
        return frames;
    std::vector<double> emphasised(x.size());
    const double alpha = std::exp(-2 * kPi * s.preEmphasisHz / analysisRate);
    emphasised[0] = x[0];
    for (size_t i = 1; i < x.size(); ++i)
        emphasised[i] = x[i] - alpha * x[i - 1];
    const std::vector<double> window = gaussianWindow(n);
    std::vector<double> frame(size_t(n), 0.0);
    for (int start = 0; start + n <= int(x.size()); start += step) {
        FormantFrame fr;
        fr.time = (start + n / 2.0) / analysisRate;
        double energy = 0;
        for (int i = 0; i < n; ++i) {
            frame[size_t(i)] = emphasised[size_t(start + i)] * window[size_t(i)];
            // Level and pitch use the unemphasised, unwindowed samples; the 1e-20 below keeps
            // silence at a finite −200 dB.
            energy += x[size_t(start + i)] * x[size_t(start + i)];
        }
        fr.levelDb = 10 * std::log10(energy / n + 1e-20);
        fr.f0 = framePitch(x.data() + start, n, analysisRate);
        int k = 0;
        // The order is twice the formant count, 10 by default; resonances arrive lowest first, so
        // the first three that pass become F1 to F3 and unfilled slots stay 0.
        for (const Resonance &r : resonances(burg(frame, 2 * s.formants), analysisRate)) {
            if (k == 3)
                break;
            if (r.hz < 90 || r.hz > s.ceilingHz - 50 || r.bandwidth > s.maxBandwidthHz)
                continue;
            fr.f[k] = r.hz;
            fr.bw[k] = r.bandwidth;
            ++k;
        }
        frames.push_back(fr);
    }
    return frames;
}
