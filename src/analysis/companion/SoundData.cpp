#include "analysis/companion/SoundData.h"

#include "foundation/ApplicationContext.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Read in pieces of about this many samples (all channels together).
constexpr size_t kPieceSamples = 16384;

// Bytes one sample takes in the file, for the formats where that is fixed;
// 0 where it depends on the sound (compressed formats).
int bytesPerSample(int format)
{
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
        return 1;
    case SF_FORMAT_PCM_16:
        return 2;
    case SF_FORMAT_PCM_24:
        return 3;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
        return 4;
    case SF_FORMAT_DOUBLE:
        return 8;
    default:
        return 0;
    }
}

} // namespace

SoundReader::SoundReader() = default;

SoundReader::~SoundReader() { close(); }

void SoundReader::close()
{
    if (m_sf)
        sf_close(static_cast<SNDFILE *>(m_sf));
    m_sf = nullptr;
}

bool SoundReader::open(const QString &file, QString *error)
{
    close();
    m_rate = m_channels = 0;
    m_expected = m_read = m_nonFinite = 0;
    m_truncated = false;
    m_name = file;
    auto fail = [&](const QString &why) {
        close();
        if (error)
            *error = why;
        return false;
    };
    const QString path = resolvePathCase(file);
    // Opened without waiting, so a pipe or device named in its place is
    // looked at and refused instead of read from.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(errno == ENOENT || errno == ENOTDIR
                        ? QStringLiteral("%1 not found.").arg(file)
                        : QStringLiteral("%1 cannot be read: %2").arg(file, QString::fromLocal8Bit(strerror(errno))));
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("%1 is not a regular file.").arg(file));
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    SF_INFO info{};
    SNDFILE *sf = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
    if (!sf)
        return fail(QStringLiteral("%1 is not a sound file libsndfile can read: %2")
                        .arg(file, QString::fromUtf8(sf_strerror(nullptr))));
    m_sf = sf;
    if (info.channels <= 0 || info.samplerate <= 0)
        return fail(QStringLiteral("%1 is damaged: its header gives no channels or no sample rate.").arg(file));
    m_rate = info.samplerate;
    m_channels = info.channels;
    // What the header claims is only believed as far as the file can hold
    // it; memory is taken as the sound is really read.
    int64_t claimed = std::max<int64_t>(info.frames, 0);
    if (const int bytes = bytesPerSample(info.format)) {
        const int64_t room = int64_t(st.st_size) / (int64_t(bytes) * info.channels);
        if (claimed > room) {
            claimed = room;
            m_truncated = true;
        }
    }
    if (claimed > maxSeconds * m_rate)
        return fail(QStringLiteral("%1 is too long: it lasts %2 minutes, and at most %3 minutes are accepted.")
                        .arg(file, QString::number(double(claimed) / m_rate / 60.0, 'f', 1))
                        .arg(maxSeconds / 60));
    m_expected = claimed;
    return true;
}

size_t SoundReader::read(std::vector<float> *out, size_t maxFrames)
{
    if (!m_sf || m_channels <= 0)
        return 0;
    const int64_t left = maxSeconds * m_rate - m_read;
    const size_t want = size_t(std::min<int64_t>(
        {int64_t(maxFrames), int64_t(std::max<size_t>(1, kPieceSamples / size_t(m_channels))), left}));
    if (want == 0)
        return 0;
    m_interleaved.resize(want * size_t(m_channels));
    const sf_count_t got = sf_readf_float(static_cast<SNDFILE *>(m_sf), m_interleaved.data(), sf_count_t(want));
    if (got <= 0)
        return 0;
    const size_t at = out->size();
    out->resize(at + size_t(got));
    for (size_t i = 0; i < size_t(got); ++i) {
        float s = 0;
        for (int c = 0; c < m_channels; ++c) {
            const float x = m_interleaved[i * size_t(m_channels) + size_t(c)];
            // A sample that is no number would spread through every later
            // step (the stretcher's filters); it is heard as silence.
            if (std::isfinite(x))
                s += x;
            else
                ++m_nonFinite;
        }
        (*out)[at + i] = s / float(m_channels);
    }
    m_read += got;
    return size_t(got);
}

QString SoundReader::damageReport() const
{
    if (m_nonFinite > 0)
        return QStringLiteral("%1 is damaged: %2 of its samples are not numbers and are played as silence.")
            .arg(m_name)
            .arg(m_nonFinite);
    if (m_truncated)
        return QStringLiteral("%1 is damaged: its header promises more sound than the file holds.").arg(m_name);
    return {};
}

bool SoundData::load(const QString &file, QString *error)
{
    m_samples.clear();
    m_rate = 0;
    m_damage.clear();
    SoundReader reader;
    if (!reader.open(file, error))
        return false;
    std::vector<float> samples;
    // Room for what the header claims, within reason: a compressed file's
    // claim cannot be checked, and the vector grows as needed anyway.
    samples.reserve(size_t(std::min<int64_t>(reader.expectedFrames(), int64_t(1) << 22)));
    while (reader.read(&samples, kPieceSamples) > 0) {
    }
    if (samples.empty()) {
        if (error)
            *error = QStringLiteral("%1 holds no sound.").arg(file);
        return false;
    }
    m_samples = std::move(samples);
    m_rate = reader.rate();
    m_damage = reader.damageReport();
    return true;
}

void SoundData::assign(std::vector<float> samples, int rate)
{
    m_samples = std::move(samples);
    m_rate = rate;
    m_damage.clear();
}
