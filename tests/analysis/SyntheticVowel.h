#pragma once
// A vowel of known formants for the tests: a glottal pulse train (a
// Rosenberg pulse each period) through a cascade of resonators, with silence
// or a consonant-like noise round it.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace vowelsynth {

struct Vowel {
    double f0 = 120;       // Hz at the start; falls by a tenth over the vowel
    double formants[4] = {500, 1500, 2500, 3500};
    double seconds = 0.5;
    double rate = 22050;
    double silenceBefore = 0.2, silenceAfter = 0.2;
    double noiseBefore = 0; // seconds of loud hiss before the vowel (a voiceless onset)
    double amplitude = 0.3;
};

inline std::vector<float> synthesise(const Vowel &v)
{
    const int n = int(v.seconds * v.rate);
    std::vector<double> source(size_t(n), 0.0);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double f0 = v.f0 * (1.0 - 0.1 * i / n);
        phase += f0 / v.rate;
        phase -= std::floor(phase);
        // Rosenberg pulse: opening 40 %, closing 16 % of the period.
        double g = 0;
        if (phase < 0.4)
            g = 0.5 * (1 - std::cos(M_PI * phase / 0.4));
        else if (phase < 0.56)
            g = std::cos(M_PI / 2 * (phase - 0.4) / 0.16);
        source[size_t(i)] = g;
    }
    // Flow to pressure at the lips: the difference.
    for (int i = n - 1; i > 0; --i)
        source[size_t(i)] -= source[size_t(i - 1)];
    if (n > 0)
        source[0] = 0;
    std::vector<double> y = source;
    for (double f : v.formants) {
        const double bw = 50 + 0.05 * f;
        const double r = std::exp(-M_PI * bw / v.rate);
        const double a1 = 2 * r * std::cos(2 * M_PI * f / v.rate), a2 = -r * r;
        const double gain = 1 - a1 - a2; // unity at 0 Hz
        double y1 = 0, y2 = 0;
        for (double &s : y) {
            const double out = gain * s + a1 * y1 + a2 * y2;
            y2 = y1;
            y1 = out;
            s = out;
        }
    }
    double peak = 1e-12;
    for (double s : y)
        peak = std::max(peak, std::abs(s));
    const int ramp = int(0.02 * v.rate);
    std::vector<float> out;
    std::mt19937 random(7);
    std::normal_distribution<double> hiss(0.0, v.amplitude / 3);
    for (int i = 0; i < int(v.silenceBefore * v.rate); ++i)
        out.push_back(0.0f);
    for (int i = 0; i < int(v.noiseBefore * v.rate); ++i)
        out.push_back(float(hiss(random)));
    for (int i = 0; i < n; ++i) {
        const double env = std::min({1.0, double(i) / ramp, double(n - 1 - i) / ramp});
        out.push_back(float(v.amplitude * env * y[size_t(i)] / peak));
    }
    for (int i = 0; i < int(v.silenceAfter * v.rate); ++i)
        out.push_back(0.0f);
    return out;
}

} // namespace vowelsynth
