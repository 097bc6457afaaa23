/*
 * Turns one frame of samples into a linear predictor, and that predictor into resonances.
 * burgCoefficients grows the predictor an order at a time from forward and backward prediction
 * errors. resonances finds the roots of the predictor's monic polynomial and maps each root in the
 * upper half-plane to a frequency and a bandwidth.
 */
#include "LpcFormants.h"

#include <algorithm>
#include <cmath>
#include <complex>

std::vector<double> burgCoefficients(const std::vector<double> &x, int order)
{
    const size_t n = x.size();
    std::vector<double> a(order + 1, 0.0), f(x), b(x);
    a[0] = 1.0;
    // Stops at order, or sooner once m reaches the frame length; any higher coefficients stay
    // zero.
    for (int m = 1; m <= order && size_t(m) < n; ++m) {
        double num = 0, den = 0;
        for (size_t i = m; i < n; ++i) {
            num += f[i] * b[i - 1];
            den += f[i] * f[i] + b[i - 1] * b[i - 1];
        }
        // A silent frame gives den 0, so k is 0 and the predictor stays unchanged.
        const double k = den > 0 ? -2.0 * num / den : 0.0;
        std::vector<double> prev(a);
        // Reads from a copy because a[i] and a[m-i] both need their old values; at i = m, prev[0]
        // = 1 makes a[m] = k.
        for (int i = 1; i <= m; ++i)
            a[i] = prev[i] + k * prev[m - i];
        // Both error sequences are updated from their old values, from the end down.
        for (size_t i = n - 1; i >= size_t(m); --i) {
            const double fi = f[i];
            f[i] = fi + k * b[i - 1];
            b[i] = b[i - 1] + k * fi;
        }
    }
    return a;
}

std::vector<Resonance> resonances(const std::vector<double> &a, double rate, double maxBandwidth)
{
    // Roots of z^p + a1 z^(p-1) + ... + ap by the Durand-Kerner iteration.
    const int p = int(a.size()) - 1;
    using C = std::complex<double>;
    std::vector<C> z(p);
    for (int i = 0; i < p; ++i)
        z[i] = std::pow(C(0.4, 0.9), i);
    // Horner evaluation with the leading coefficient taken as 1, so a[0] is never read.
    auto poly = [&](C v) {
        C r = 1.0;
        for (int i = 1; i <= p; ++i)
            r = r * v + a[i];
        return r;
    };
    for (int iter = 0; iter < 800; ++iter) {
        double change = 0;
        for (int i = 0; i < p; ++i) {
            C den = 1.0;
            for (int j = 0; j < p; ++j)
                if (j != i)
                    den *= z[i] - z[j];
            if (std::abs(den) < 1e-300)
                den = 1e-12;
            const C step = poly(z[i]) / den;
            z[i] -= step;
            change = std::max(change, std::abs(step));
        }
        if (change < 1e-12)
            break;
    }
    std::vector<Resonance> out;
    for (const C &r : z) {
        if (r.imag() <= 0)
            continue;
        // Example at rate 11025: a root at angle pi/4 and radius 0.95 gives 1378 Hz and a
        // bandwidth of about 180 Hz.
        const double hz = std::arg(r) * rate / (2 * M_PI);
        const double bw = -std::log(std::abs(r)) * rate / M_PI;
        if (hz >= 90 && bw > 0 && bw <= maxBandwidth)
            out.push_back({hz, bw});
    }
    std::sort(out.begin(), out.end(), [](const Resonance &x, const Resonance &y) { return x.hz < y.hz; });
    return out;
}
