#pragma once
// One sound file as mono float samples: what the pitch tracker, the
// time-stretcher and the waveform drawing all work on.
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// Reads a sound file piece by piece, mixed down to one channel, so that
// playing can start before the whole file is in and memory follows what the
// file really holds, never what its header claims.
class SoundReader {
public:
    SoundReader();
    ~SoundReader();
    SoundReader(const SoundReader &) = delete;
    SoundReader &operator=(const SoundReader &) = delete;

    // Refuses what is not a regular file, what libsndfile cannot read and a
    // header whose rate, channels or length make no sense. The name is looked
    // up without regard to letter case.
    bool Open(const QString &sFile, QString *psError);
    // Appends up to iMaxFrames samples to *pOut; 0 once the sound has ended
    // (or reached the longest sound we take).
    size_t Read(std::vector<float> *pOut, size_t iMaxFrames);

    int Rate() const { return m_rate; }
    // Frames the header claims, already checked against what the file can hold.
    int64_t ExpectedFrames() const { return m_expected; }
    // Samples that were not numbers (NaN, infinite) and were read as silence,
    // or a header that promised more than the file holds.
    bool Damaged() const { return m_nonFinite > 0 || m_truncated; }
    // One line saying how the file is damaged; empty when it is not.
    QString DamageReport() const;

    // Ten minutes of sound is far beyond any word; longer files are refused.
    static constexpr int64_t MaxSeconds = 600;

private:
    void Close();

    void *m_sf = nullptr; // SNDFILE
    QString m_name;
    int m_rate = 0;
    int m_channels = 0;
    int64_t m_expected = 0;
    int64_t m_read = 0;
    int64_t m_nonFinite = 0;
    bool m_truncated = false;
    std::vector<float> m_interleaved;
};

class SoundData {
public:
    // Reads any format libsndfile knows, mixing channels down to one. The
    // name is looked up without regard to letter case. On failure the
    // samples are empty and *psError says why. A damaged file (samples that
    // are not numbers) loads, with those samples silent, and says so.
    bool Load(const QString &sFile, QString *psError = nullptr);
    // Takes samples made elsewhere (recordings, tests).
    void Assign(std::vector<float> samples, int iRate);

    const std::vector<float> &Samples() const { return m_samples; }
    int Rate() const { return m_rate; }
    double Seconds() const { return m_rate > 0 ? double(m_samples.size()) / m_rate : 0.0; }
    bool IsEmpty() const { return m_samples.empty(); }
    bool Damaged() const { return !m_damage.isEmpty(); }
    const QString &DamageReport() const { return m_damage; }

private:
    std::vector<float> m_samples;
    int m_rate = 0;
    QString m_damage;
};
