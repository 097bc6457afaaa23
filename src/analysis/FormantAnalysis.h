#pragma once
// Formants of a recorded voice, frame by frame: the sound is resampled to
// twice the formant ceiling (libsamplerate), pre-emphasised, cut into
// Gaussian-windowed frames, and each frame's predictor found by Burg's
// method; the roots of the predictor polynomial (Eigen) give the resonances,
// and those narrow enough to be formants are F1, F2, F3. Each frame also
// carries its loudness and whether it is voiced (its autocorrelation), which
// the vowel finder needs.
#include <QString>
#include <vector>

struct FormantFrame {
    double time = 0;     // seconds, frame centre
    double levelDb = -200;
    double f0 = 0;       // Hz; 0 when the frame is not voiced
    double f[3] = {0, 0, 0};  // F1, F2, F3 in Hz; 0 where none was found
    double bw[3] = {0, 0, 0}; // their bandwidths
};

struct Resonance {
    double hz = 0;
    double bandwidth = 0;
};

class FormantAnalysis {
public:
    struct Settings {
        double ceilingHz = 5500;  // the highest formant looked for; the analysis rate is twice it
        int formants = 5;         // poles in pairs: the predictor's order is twice this
        double windowS = 0.05;    // Gaussian window, effective length about half of it
        double stepS = 0.005;
        double preEmphasisHz = 50;
        double maxBandwidthHz = 600; // broader resonances shape the spectrum, they are no formants
    };

    // The formant ceiling for a voice of this pitch: men's vocal tracts are
    // longest, children's shortest (Praat's advice: 5000, 5500 and more).
    static double ceilingForPitch(double f0);

    // Reads a wave file (any rate, channels mixed down). False with *why on failure.
    static bool readWave(const QString &path, std::vector<float> *samples, double *rate, QString *why);

    // Band-limited resampling of the whole signal.
    static std::vector<double> resample(const std::vector<float> &samples, double fromRate, double toRate);

    // Predictor coefficients a[0..order] (a[0] = 1) by Burg's method.
    static std::vector<double> burg(const std::vector<double> &frame, int order);
    // Resonances of a predictor (roots of its polynomial in the upper half
    // plane), lowest first, at the given rate.
    static std::vector<Resonance> resonances(const std::vector<double> &coefficients, double rate);

    // Voicing and pitch of a frame by normalised autocorrelation, 0 when unvoiced.
    static double framePitch(const double *x, int n, double rate);

    // Every frame of the sound.
    static std::vector<FormantFrame> analyse(const std::vector<float> &samples, double rate, const Settings &settings);
};
