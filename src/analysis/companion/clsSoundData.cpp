/*
 * Reads a sound file with libsndfile into a single mono channel of float samples plus a rate.
 * Missing, unreadable, empty or over-long files are refused, with the reason put in *psError. Load
 * empties the old contents before anything else, so after any failure Samples() is empty and
 * Rate() is 0. Assign sets samples and rate directly, with no checks.
 */
#include "analysis/companion/clsSoundData.h"

#include "app/basGlobals.h"

#include <QFile>
#include <QFileInfo>
#include <sndfile.h>

namespace {
// Ten minutes of sound is far beyond any word; refuse rather than fill memory.
constexpr sf_count_t kMaxSeconds = 600;
} // namespace

bool clsSoundData::Load(const QString &sFile, QString *psError)
{
    m_samples.clear();
    m_rate = 0;
    const QString path = ResolvePathCase(sFile);
    auto fail = [&](const QString &why) {
        if (psError)
            *psError = why;
        return false;
    };
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("%1 not found.").arg(sFile));
    SF_INFO info{};
    SNDFILE *sf = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!sf)
        return fail(QStringLiteral("%1 is not a sound file libsndfile can read: %2").arg(sFile, QString::fromUtf8(sf_strerror(nullptr))));
    if (info.channels <= 0 || info.samplerate <= 0) {
        sf_close(sf);
        return fail(QStringLiteral("%1 holds no sound.").arg(sFile));
    }
    // The limit scales with the rate: at 44100 Hz, 600 s allows at most 26,460,000 frames.
    if (info.frames > kMaxSeconds * info.samplerate) {
        sf_close(sf);
        return fail(QStringLiteral("%1 is too long: it lasts %2 minutes, and at most %3 minutes are accepted.")
                        .arg(sFile, QString::number(double(info.frames) / info.samplerate / 60.0, 'f', 1))
                        .arg(kMaxSeconds / 60));
    }
    // Room for every channel of every frame, with each frame's channels stored side by side.
    std::vector<float> interleaved(size_t(info.frames) * size_t(info.channels));
    const sf_count_t got = sf_readf_float(sf, interleaved.data(), info.frames);
    sf_close(sf);
    // A short read keeps only the frames actually read, and a negative count keeps none; that
    // empty case is refused below.
    m_samples.resize(size_t(got > 0 ? got : 0));
    for (size_t i = 0; i < m_samples.size(); ++i) {
        float s = 0;
        for (int c = 0; c < info.channels; ++c)
            s += interleaved[i * size_t(info.channels) + size_t(c)];
        // Every channel gets equal weight: a stereo frame of 0.4 and 0.2 becomes 0.3.
        m_samples[i] = s / float(info.channels);
    }
    if (m_samples.empty())
        return fail(QStringLiteral("%1 holds no sound.").arg(sFile));
    m_rate = info.samplerate;
    return true;
}

void clsSoundData::Assign(std::vector<float> samples, int iRate)
{
    m_samples = std::move(samples);
    m_rate = iRate;
}
