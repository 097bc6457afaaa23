#pragma once
// Sounds of known pitch for the companion's tests: a buzz of harmonics under
// a vowel-like spectral slope, following a pitch curve given in Hz.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace companiontest {

// iRate samples per second; f0(t) in Hz; silence of padSeconds either side.
inline std::vector<float> vowel(double seconds, int rate, const std::function<double(double)> &f0,
                                double padSeconds = 0.1, float amplitude = 0.4f)
{
    const size_t pad = size_t(padSeconds * rate), n = size_t(seconds * rate);
    std::vector<float> v(pad + n + pad, 0.0f);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        const double f = f0(t);
        phase += 2 * M_PI * f / rate;
        double s = 0;
        for (int k = 1; k * f < rate / 2.0 && k <= 30; ++k) {
            // A bump near 700 Hz and a fall above it, roughly an open vowel.
            const double hz = k * f;
            const double gain = 1.0 / (1.0 + std::pow((hz - 700.0) / 400.0, 2)) + 0.15 / k;
            s += gain * std::sin(k * phase);
        }
        // Short fades so the edges do not click.
        const double edge = std::min({1.0, t / 0.02, (seconds - t) / 0.02});
        v[pad + i] = float(s * edge);
    }
    float peak = 1e-9f;
    for (float x : v)
        peak = std::max(peak, std::abs(x));
    for (float &x : v)
        x *= amplitude / peak;
    return v;
}

inline std::function<double(double)> level(double hz)
{
    return [hz](double) { return hz; };
}

// Straight line in semitones from a to b over seconds.
inline std::function<double(double)> glide(double a, double b, double seconds)
{
    return [=](double t) { return a * std::pow(b / a, std::clamp(t / seconds, 0.0, 1.0)); };
}

// Seconds of sound in 10 ms blocks louder than 5 % of the peak. Gaps where
// a loaded machine let the device run dry do not count, so the measure says
// how much sound came out, whatever the machine was doing.
inline double soundingSeconds(const std::vector<float> &v, int rate)
{
    const size_t block = size_t(rate / 100);
    float peak = 0;
    for (float x : v)
        peak = std::max(peak, std::abs(x));
    int loud = 0;
    for (size_t b = 0; b + block <= v.size(); b += block) {
        float m = 0;
        for (size_t i = b; i < b + block; ++i)
            m = std::max(m, std::abs(v[i]));
        loud += m > 0.05f * peak;
    }
    return loud / 100.0;
}

// The built analysis program.
inline QString programPath() { return QStringLiteral(QUILLET_PROGRAM_DIR "/quillet-analysis"); }

// A list file as the hand-off writes it for a hidden slowed replay of sound.
inline bool writeReplayList(const QString &list, const QString &sound, const QByteArray &play = "Play(50,50,,)")
{
    QFile f(list);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write("[Settings]\nCallingApp=Quillet\nShowWindow=Hide\n[AudioFiles]\nFile0=" + QFile::encodeName(sound) +
            "\n[Commands]\ncommand0=SelectFile(0)\ncommand1=" + play + "\ncommand2=Return(2)\n");
    return true;
}

inline float peak(const std::vector<float> &v)
{
    float p = 0;
    for (float x : v)
        p = std::max(p, std::abs(x));
    return p;
}

} // namespace companiontest
