#pragma once
// One sound file as mono float samples: what the pitch tracker, the
// time-stretcher and the waveform drawing all work on.
#include <QString>
#include <vector>

class clsSoundData {
public:
    // Reads any format libsndfile knows, mixing channels down to one. The
    // name is looked up without regard to letter case. On failure the
    // samples are empty and *psError says why.
    bool Load(const QString &sFile, QString *psError = nullptr);
    // Takes samples made elsewhere (recordings, tests).
    void Assign(std::vector<float> samples, int iRate);

    const std::vector<float> &Samples() const { return m_samples; }
    int Rate() const { return m_rate; }
    double Seconds() const { return m_rate > 0 ? double(m_samples.size()) / m_rate : 0.0; }
    bool IsEmpty() const { return m_samples.empty(); }

private:
    std::vector<float> m_samples;
    int m_rate = 0;
};
