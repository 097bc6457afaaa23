#pragma once
// A generated sample read for measuring: the first channel as floats, and
// the small analyses the sample tests use (pitch, formants, energy, spectra),
// written here so the tests do not lean on the tools that made the files.
#include <QString>
#include <sndfile.h>
#include <vector>

struct PitchFrame {
    double time;   // s, centre of the frame
    double hz;
    double clarity;  // normalised autocorrelation at the period, 0 to 1
};

struct Span {
    double from;  // s
    double to;
    double length() const { return to - from; }
};

class SampleWave
{
public:
    explicit SampleWave(const QString &path);

    bool ok() const { return m_ok; }
    const SF_INFO &info() const { return m_info; }
    int rate() const { return m_info.samplerate; }
    const std::vector<float> &samples() const { return m_samples; }
    double seconds() const { return double(m_samples.size()) / std::max(1, rate()); }

    // Voiced 30 ms frames, 10 ms apart, between from and to (s): pitch by
    // normalised autocorrelation between 50 and 400 Hz. Low-passed at 900 Hz
    // first on request, so that hiss over the voice does not hide it.
    std::vector<PitchFrame> pitch(double from = 0, double to = 1e9, double minClarity = 0.45, bool lowPassed = false) const;

    // Median F1, F2, F3 (Hz) over 30 ms frames between from and to, by Burg
    // LPC of order 10 on the sound low-passed and resampled to 11025 Hz.
    std::vector<double> formants(double from, double to) const;

    // Level in dB (full scale) of 10 ms frames: frame i covers i*10 ms on.
    std::vector<double> frameLevels() const;
    double level(double from, double to) const;

    // The stretches whose 10 ms level stays within dropDb of the loudest
    // frame, gaps shorter than minGap (s) bridged.
    std::vector<Span> loudSpans(double dropDb, double minGap = 0.0) const;

    // Energy (dB) between lo and hi Hz, and the frequency of the strongest
    // component between lo and hi, of the Hann-windowed stretch from..to.
    double bandLevel(double from, double to, double lo, double hi) const;
    double peakFrequency(double from, double to, double lo, double hi) const;
    // Amplitude (dB) of the component at hz in the stretch from..to.
    double componentLevel(double from, double to, double hz) const;

private:
    std::vector<double> stretch(double from, double to) const;
    std::vector<double> lowPassed(const std::vector<double> &x, double hz, int taps) const;
    std::vector<double> spectrum(double from, double to, double lo, double hi, double step) const;

    SF_INFO m_info{};
    std::vector<float> m_samples;
    bool m_ok = false;
};

double median(std::vector<double> v);
std::vector<double> hz(const std::vector<PitchFrame> &frames);
double semitones(double from, double to);
