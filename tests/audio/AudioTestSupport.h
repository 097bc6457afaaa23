#pragma once
// Helpers for the sound tests: SDL's disk audio driver in a temporary folder,
// wave files of known samples, and a virtual clock that moves while the event
// loop runs.
#include "foundation/ManualClock.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QThread>

#include <sndfile.h>

#include <cmath>
#include <functional>
#include <vector>

namespace audiotest {

// Sets environment variables for the lifetime of the object.
class ScopedEnv {
public:
    void set(const char *name, const QByteArray &value)
    {
        m_saved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->wasSet)
                qputenv(it->name, it->value);
            else
                qunsetenv(it->name);
        }
    }

private:
    struct Saved {
        const char *name;
        QByteArray value;
        bool wasSet;
    };
    std::vector<Saved> m_saved;
};

// SDL's disk driver writing what is played to out.raw and reading what is
// recorded from in.raw. Set up before the wave device first opens SDL audio.
struct DiskAudio {
    DiskAudio()
    {
        env.set("SDL_AUDIODRIVER", "disk");
        env.set("SDL_DISKAUDIOFILE", QFile::encodeName(outFile()));
        env.set("SDL_DISKAUDIOFILEIN", QFile::encodeName(inFile()));
        // 1 ms per device buffer: about ten times faster than real time.
        env.set("SDL_DISKAUDIODELAY", "1");
    }
    QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
    QString outFile() const { return path(QStringLiteral("out.raw")); }
    QString inFile() const { return path(QStringLiteral("in.raw")); }

    QTemporaryDir dir;
    ScopedEnv env;
};

inline std::vector<float> readRawFloat(const QString &path)
{
    QFile f(path);
    std::vector<float> v;
    if (!f.open(QIODevice::ReadOnly))
        return v;
    const QByteArray b = f.readAll();
    v.resize(size_t(b.size()) / sizeof(float));
    if (!v.empty()) // an output not yet written is empty, not an error
        memcpy(v.data(), b.constData(), v.size() * sizeof(float));
    return v;
}

inline void writeRawFloat(const QString &path, const std::vector<float> &v)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(reinterpret_cast<const char *>(v.data()), qint64(v.size() * sizeof(float)));
}

inline int subtypeBits(int subtype)
{
    static const std::pair<int, int> widths[] = {
        {SF_FORMAT_PCM_U8, 8}, {SF_FORMAT_PCM_16, 16}, {SF_FORMAT_PCM_24, 24}, {SF_FORMAT_PCM_32, 32}};
    for (const auto &[type, bits] : widths)
        if (type == subtype)
            return bits;
    return 0; // float
}

// Samples every PCM width holds exactly: a whole number of steps of the
// coarsest width in use, so float comparisons can be exact.
inline std::vector<float> knownSamples(qint64 frames, int channels, int bits, double freq = 441.0, int rate = 22050)
{
    const int b = bits ? bits : 16;
    const double scale = std::ldexp(1.0, b - 1);
    std::vector<float> v(size_t(frames * channels));
    for (qint64 i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            // A cosine, so the very first frame is loud and easy to find.
            const double x = 0.5 * std::cos(2 * M_PI * freq * double(i) / rate + c * 0.7);
            v[size_t(i * channels + c)] = float(std::nearbyint(x * scale) / scale);
        }
    return v;
}

// Writes samples that are exact in the file's PCM width (or float).
inline bool writeWave(const QString &path, int rate, int channels, int format, const std::vector<float> &samples)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE *sf = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!sf)
        return false;
    const int bits = subtypeBits(format & SF_FORMAT_SUBMASK);
    const sf_count_t frames = sf_count_t(samples.size()) / channels;
    sf_count_t n;
    if (bits) {
        std::vector<int> ints(samples.size());
        for (size_t i = 0; i < samples.size(); ++i)
            ints[i] = int(uint32_t(int64_t(std::nearbyint(samples[i] * std::ldexp(1.0, bits - 1)))) << (32 - bits));
        n = sf_writef_int(sf, ints.data(), frames);
    } else {
        n = sf_writef_float(sf, samples.data(), frames);
    }
    sf_close(sf);
    return n == frames;
}

// The program's usual sample format: 22050 Hz mono 16-bit.
inline bool writeSample(const QString &path, qint64 frames, double freq = 441.0)
{
    return writeWave(path, 22050, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, knownSamples(frames, 1, 16, freq));
}

struct WaveContents {
    SF_INFO info{};
    std::vector<float> samples;
    bool ok = false;
};

inline WaveContents readWave(const QString &path)
{
    WaveContents w;
    SNDFILE *sf = sf_open(QFile::encodeName(path).constData(), SFM_READ, &w.info);
    if (!sf)
        return w;
    w.samples.resize(size_t(w.info.frames * w.info.channels));
    w.ok = sf_readf_float(sf, w.samples.data(), w.info.frames) == w.info.frames;
    sf_close(sf);
    return w;
}

// Runs events until pred holds or realMs of real time have passed.
inline bool waitUntil(const std::function<bool()> &pred, int realMs = 10000)
{
    QDeadlineTimer deadline(realMs);
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return true;
}

// Moves a manual clock on by stepMs every time the event loop comes round,
// so waits end without anything sleeping through real seconds.
class VirtualTime {
public:
    explicit VirtualTime(ManualClock &clock, int stepMs = 5) : m_clock(clock)
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this, stepMs] {
            QThread::usleep(100); // let the audio thread get on meanwhile
            m_clock.advance(stepMs);
        });
        m_timer.start();
    }

private:
    ManualClock &m_clock;
    QTimer m_timer;
};

} // namespace audiotest
