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
    bool open(const QString &file, QString *error);
    // Appends up to maxFrames samples to *pOut; 0 once the sound has ended
    // (or reached the longest sound we take).
    size_t read(std::vector<float> *out, size_t maxFrames);

    int rate() const { return m_rate; }
    // Frames the header claims, already checked against what the file can hold.
    int64_t expectedFrames() const { return m_expected; }
    // Samples that were not numbers (NaN, infinite) and were read as silence,
    // or a header that promised more than the file holds.
    bool damaged() const { return m_nonFinite > 0 || m_truncated; }
    // One line saying how the file is damaged; empty when it is not.
    QString damageReport() const;

    // Ten minutes of sound is far beyond any word; longer files are refused.
    static constexpr int64_t maxSeconds = 600;

private:
    void close();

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
    // samples are empty and *error says why. A damaged file (samples that
    // are not numbers) loads, with those samples silent, and says so.
    bool load(const QString &file, QString *error = nullptr);
    // Takes samples made elsewhere (recordings, tests).
    void assign(std::vector<float> samples, int rate);

    const std::vector<float> &samples() const { return m_samples; }
    int rate() const { return m_rate; }
    double seconds() const { return m_rate > 0 ? double(m_samples.size()) / m_rate : 0.0; }
    bool isEmpty() const { return m_samples.empty(); }
    bool damaged() const { return !m_damage.isEmpty(); }
    const QString &damageReport() const { return m_damage; }

private:
    std::vector<float> m_samples;
    int m_rate = 0;
    QString m_damage;
};
