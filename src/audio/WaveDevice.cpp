#include "audio/WaveDevice.h"

#include "foundation/ApplicationContext.h"
#include "foundation/Clock.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QPointer>
#include <QSet>

#include <SDL.h>
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// SDL is loaded when sound is first used rather than linked: its library
// brings the sound servers' and the window systems' libraries with it
// (PulseAudio, ALSA, Wayland, DRM, X; some thirty), which a start-up that
// plays nothing has no use for.
#define QUILLET_SDL_CALLS(X)                                                                                         \
    X(SetHint) X(InitSubSystem) X(QuitSubSystem) X(GetError) X(OpenAudioDevice) X(CloseAudioDevice)                  \
    X(PauseAudioDevice) X(LockAudioDevice) X(UnlockAudioDevice) X(NewAudioStream) X(FreeAudioStream)                 \
    X(AudioStreamPut) X(AudioStreamGet) X(AudioStreamAvailable) X(AudioStreamFlush)

struct SdlLibrary {
#define QUILLET_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
    QUILLET_SDL_CALLS(QUILLET_SDL_POINTER)
#undef QUILLET_SDL_POINTER
    bool loaded = false;
    QString error; // why it could not be loaded
};

// Loads it on the first call; the calls are there once ensureAudio succeeded.
SdlLibrary &sdl()
{
    static SdlLibrary lib = [] {
        SdlLibrary l;
        // Kept loaded for good: its audio threads may outlive any one device.
        auto *so = new QLibrary(QStringLiteral("SDL2-2.0"), 0);
        if (!so->load()) {
            l.error = so->errorString();
            return l;
        }
        bool all = true;
#define QUILLET_SDL_RESOLVE(name)                                                                                    \
    l.name = reinterpret_cast<decltype(l.name)>(so->resolve("SDL_" #name));                                          \
    all = all && l.name;
        QUILLET_SDL_CALLS(QUILLET_SDL_RESOLVE)
#undef QUILLET_SDL_RESOLVE
        l.loaded = all;
        if (!all)
            l.error = QStringLiteral("%1 lacks the calls this program uses").arg(so->fileName());
        return l;
    }();
    return lib;
}

// Used when the recording's file gives no format (no template).
constexpr int kDefaultRate = 22050;
constexpr int kDefaultChannels = 1;
constexpr int kDefaultFormat = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
// Frames read from a file at a time when converting.
constexpr int kReadChunkFrames = 1024;

qint64 steadyNowNs()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

// Header values SDL can play and a person could mean; anything else is a
// damaged or hostile file and is treated as unreadable.
bool saneFormat(const SF_INFO &info)
{
    return info.channels >= 1 && info.channels <= 8 && info.samplerate >= 1000 && info.samplerate <= 384000 &&
           info.frames >= 0;
}

// About 10 ms of sound, a power of two, never more than 512 frames.
int bufferFramesFor(int rate)
{
    int n = 128;
    while (n < 512 && n * 100 < rate)
        n *= 2;
    return n;
}

SNDFILE *openForReading(const QString &path, SF_INFO &info)
{
    // Only plain files: opening a FIFO or a device node could block forever.
    const QFileInfo fi(path);
    if (!fi.isFile())
        return nullptr;
    info = SF_INFO{};
    SNDFILE *sf = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (sf && !saneFormat(info)) {
        sf_close(sf);
        sf = nullptr;
    }
    return sf;
}

int pcmBits(int subtype)
{
    switch (subtype) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return 8;
    case SF_FORMAT_PCM_16:
        return 16;
    case SF_FORMAT_PCM_24:
        return 24;
    case SF_FORMAT_PCM_32:
        return 32;
    default:
        return 0;
    }
}

// Writes float frames in the given file format. PCM is quantised here,
// scaled by 2^(bits-1), so that a sample read back as float by libsndfile
// (which divides by the same power of two) comes back unchanged.
bool writeWave(const QString &path, int rate, int channels, int format, const float *data, qint64 frames)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    if (!sf_format_check(&info))
        return false;
    SNDFILE *sf = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!sf)
        return false;
    const int bits = pcmBits(format & SF_FORMAT_SUBMASK);
    bool ok = true;
    if (bits == 0) {
        ok = sf_writef_float(sf, data, frames) == frames;
    } else {
        const double scale = std::ldexp(1.0, bits - 1);
        const double lo = -scale;
        const double hi = scale - 1;
        const int shift = 32 - bits;
        std::vector<int> chunk(size_t(kReadChunkFrames) * size_t(channels));
        for (qint64 done = 0; ok && done < frames;) {
            const qint64 n = std::min<qint64>(kReadChunkFrames, frames - done);
            const float *src = data + done * channels;
            for (qint64 i = 0; i < n * channels; ++i) {
                const double q = std::clamp(std::nearbyint(double(src[i]) * scale), lo, hi);
                chunk[size_t(i)] = int(uint32_t(int64_t(q)) << shift);
            }
            ok = sf_writef_int(sf, chunk.data(), n) == n;
            done += n;
        }
    }
    return sf_close(sf) == 0 && ok;
}

} // namespace

struct WaveDevice::Impl {
    WaveDevice *q = nullptr;

    int mode = NotOpen;
    QString recordError; // why the last Record did not start
    quint64 openGen = 0; // changes at every Open and Close
    QString openPath;
    SNDFILE *file = nullptr; // the open file, when it can be played
    SF_INFO fileInfo{};
    qint64 stoppedPos = 0;

    // Format a recording is made and saved in.
    int recRate = kDefaultRate;
    int recChannels = kDefaultChannels;
    int recFormat = kDefaultFormat;
    bool recordIssued = false;

    // The play under way.
    quint64 playSeq = 0;
    quint64 playId = 0;
    bool playNotify = false;
    qint64 playStartMs = 0;
    QSet<quint64> waitingPlays;
    quint64 idleGen = 0;

    // Output device; the feed is shared with its callback under the SDL lock.
    bool sdlInit = false;
    SDL_AudioDeviceID out = 0;
    SDL_AudioSpec outHave{};
    int outWantRate = 0;
    int outWantChannels = 0;
    int outRequested = 0;
    int forceRate = 0;
    int forceChannels = 0;
    qint64 outRetryAt = -1; // after a failed open, not before this time
    struct Feed {
        SNDFILE *sf = nullptr;
        int srcChannels = 1;
        int srcRate = 0;
        SDL_AudioStream *conv = nullptr;
        qint64 srcFrames = 0; // read from the file
        qint64 outFrames = 0; // handed to the device
        qint64 expectedOut = -1; // known once the whole file is read
        bool eof = false;
        bool drainPosted = false;
        quint64 id = 0;
        std::vector<float> buf;
        std::vector<float> pad; // silence that pushes the resampler's tail out
    } feed;
    std::atomic<qint64> framesHanded{0};
    std::atomic<bool> drained{false};
    std::atomic<qint64> firstDataNs{0};

    // Capture device; recorded is shared with its callback under the SDL lock.
    SDL_AudioDeviceID cap = 0;
    SDL_AudioSpec capHave{};
    SDL_AudioStream *capConv = nullptr;
    std::vector<float> recorded;
    size_t recordedMax = 0;
    std::vector<float> capScratch;
    std::atomic<qint64> capturedFrames{0};
    std::atomic<float> capLevel{0};
    qint64 recStartMs = 0;

    qint64 framesToMs(qint64 frames, int rate) const { return rate > 0 ? frames * 1000 / rate : 0; }

    void detachFeed()
    {
        if (out)
            sdl().LockAudioDevice(out);
        SDL_AudioStream *conv = feed.conv;
        feed.sf = nullptr;
        feed.conv = nullptr;
        feed.id = 0;
        if (out) {
            sdl().UnlockAudioDevice(out);
            sdl().PauseAudioDevice(out, 1);
        }
        if (conv)
            sdl().FreeAudioStream(conv);
    }
};

// The SDL callbacks run on SDL's audio threads.
struct WaveDeviceCallbacks {
    static void output(void *userdata, Uint8 *stream, int len)
    {
        auto *d = static_cast<WaveDevice::Impl *>(userdata);
        auto &f = d->feed;
        const int frameBytes = int(SDL_AUDIO_BITSIZE(d->outHave.format) / 8) * d->outHave.channels;
        int got = 0;
        if (f.sf && frameBytes > 0) {
            if (!f.conv) {
                // The device takes the file's own frames as float.
                const sf_count_t want = len / frameBytes;
                sf_count_t n = f.eof ? 0 : sf_readf_float(f.sf, reinterpret_cast<float *>(stream), want);
                if (n < want) {
                    f.eof = true;
                    n = std::max<sf_count_t>(n, 0);
                }
                got = int(n) * frameBytes;
            } else {
                const sf_count_t chunk = sf_count_t(f.buf.size()) / f.srcChannels;
                while (!f.eof && sdl().AudioStreamAvailable(f.conv) < len) {
                    const sf_count_t n = sf_readf_float(f.sf, f.buf.data(), chunk);
                    bool last = n < chunk;
                    if (n > 0) {
                        f.srcFrames += n;
                        if (sdl().AudioStreamPut(f.conv, f.buf.data(), int(n * f.srcChannels * sizeof(float))) != 0)
                            last = true;
                    }
                    if (last) {
                        // The converter holds back the last frames until more
                        // input comes: feed it silence, then cut the output to
                        // the file's length at the device rate.
                        sdl().AudioStreamPut(f.conv, f.pad.data(), int(f.pad.size() * sizeof(float)));
                        sdl().AudioStreamFlush(f.conv);
                        f.expectedOut = (f.srcFrames * d->outHave.freq + f.srcRate / 2) / f.srcRate;
                        f.eof = true;
                    }
                }
                int want = len;
                if (f.expectedOut >= 0)
                    want = int(std::min<qint64>(len / frameBytes, std::max<qint64>(0, f.expectedOut - f.outFrames))) *
                           frameBytes;
                got = want > 0 ? std::max(0, sdl().AudioStreamGet(f.conv, stream, want)) : 0;
                got -= got % frameBytes;
            }
            f.outFrames += got / frameBytes;
        }
        if (got < len)
            std::memset(stream + got, d->outHave.silence, size_t(len - got));
        if (got > 0) {
            if (d->firstDataNs.load(std::memory_order_relaxed) == 0)
                d->firstDataNs.store(steadyNowNs());
            d->framesHanded.fetch_add(got / frameBytes);
        }
        if (f.sf && f.eof && !f.drainPosted &&
            (!f.conv || f.outFrames >= f.expectedOut || sdl().AudioStreamAvailable(f.conv) == 0)) {
            f.drainPosted = true;
            WaveDevice *q = d->q;
            const quint64 id = f.id;
            const qint64 frames = d->framesHanded.load();
            QMetaObject::invokeMethod(q, [q, id, frames] { q->onDrained(id, frames); }, Qt::QueuedConnection);
            // Raised only once the notice is queued: whoever sees the flag and
            // then runs the event loop is sure to handle the notice.
            d->drained.store(true);
        }
    }

    static void capture(void *userdata, Uint8 *stream, int len)
    {
        auto *d = static_cast<WaveDevice::Impl *>(userdata);
        if (d->capConv) {
            if (sdl().AudioStreamPut(d->capConv, stream, len) != 0)
                return;
            for (;;) {
                const int n = sdl().AudioStreamGet(d->capConv, d->capScratch.data(),
                                                 int(d->capScratch.size() * sizeof(float)));
                if (n <= 0)
                    break;
                append(d, d->capScratch.data(), size_t(n) / sizeof(float));
            }
        } else {
            append(d, reinterpret_cast<const float *>(stream), size_t(len) / sizeof(float));
        }
    }

    static void append(WaveDevice::Impl *d, const float *src, size_t count)
    {
        const size_t ch = size_t(d->recChannels);
        size_t take = std::min(count, d->recordedMax - d->recorded.size());
        take -= take % ch;
        if (take == 0)
            return;
        d->recorded.insert(d->recorded.end(), src, src + take);
        d->capturedFrames.fetch_add(qint64(take / ch));
        float peak = 0;
        for (size_t i = 0; i < take; ++i)
            peak = std::max(peak, std::fabs(src[i]));
        d->capLevel.store(std::min(peak, 1.0f));
    }
};

namespace {
WaveDevice *g_programDevice = nullptr;
} // namespace

WaveDevice *programWaveDevice() { return g_programDevice; }
void setProgramWaveDevice(WaveDevice *device) { g_programDevice = device; }

WaveDevice::WaveDevice(QObject *parent) : QObject(parent), d(std::make_unique<Impl>())
{
    d->q = this;
}

WaveDevice::~WaveDevice()
{
    // A play waiting for this device unwinds instead of waiting for ever.
    if (d->playId) {
        const quint64 id = d->playId;
        d->playId = 0;
        emit playEnded(id, false);
    }
    stopCapture();
    releaseOutput();
    if (d->file)
        sf_close(d->file);
    if (d->sdlInit)
        sdl().QuitSubSystem(SDL_INIT_AUDIO);
}

qint64 WaveDevice::now() const { return theClock().nowMs(); }



void WaveDevice::setOutputFormat(int rate, int channels)
{
    d->forceRate = std::max(0, rate);
    d->forceChannels = std::clamp(channels, 0, 8);
}

bool WaveDevice::command(const QString &command)
{
    const QString c = command.trimmed().toLower();
    if (c == QLatin1String("open"))
        return open();
    if (c == QLatin1String("play"))
        return play();
    if (c == QLatin1String("record"))
        return record();
    if (c == QLatin1String("stop"))
        return stop();
    if (c == QLatin1String("save"))
        return save();
    if (c == QLatin1String("close"))
        return close();
    // An unknown command still uses up the flags meant for it.
    wait.take();
    notify.take();
    return false;
}

bool WaveDevice::open()
{
    wait.take();
    const bool notifyFlag = notify.take();
    bool ok = false;
    if (!fileName.isEmpty()) {
        if (d->mode != NotOpen) {
            // Each open replaces what the device held.
            abortPlay();
            stopCapture();
            if (d->file) {
                sf_close(d->file);
                d->file = nullptr;
            }
        }
        const QString path = resolvePathCase(fileName);
        d->openPath = path;
        d->recRate = kDefaultRate;
        d->recChannels = kDefaultChannels;
        d->recFormat = kDefaultFormat;
        d->recordIssued = false;
        d->recorded.clear();
        d->stoppedPos = 0;
        d->framesHanded.store(0);
        d->drained.store(false);
        d->firstDataNs.store(0);
        SF_INFO info{};
        // A missing or unreadable file opens as an empty sound: it cannot be
        // played, but a recording can be made into it.
        if (SNDFILE *sf = openForReading(path, info)) {
            d->file = sf;
            d->fileInfo = info;
            d->recRate = info.samplerate;
            d->recChannels = info.channels;
            SF_INFO want = info;
            want.format = SF_FORMAT_WAV | (info.format & SF_FORMAT_SUBMASK);
            d->recFormat = sf_format_check(&want) ? want.format : kDefaultFormat;
        }
        d->mode = Stopped;
        ++d->openGen;
        scheduleTick(d->openGen);
        ok = true;
    }
    if (notifyFlag)
        postDone(d->openGen);
    return ok;
}

bool WaveDevice::play()
{
    const bool waitFlag = wait.take();
    const bool notifyFlag = notify.take();
    const quint64 gen = d->openGen;
    if (d->mode == NotOpen || d->mode == Recording || !d->file) {
        if (notifyFlag)
            postDone(gen);
        return false;
    }
    abortPlay(); // a play under way starts again from the beginning
    bool ok = sf_seek(d->file, 0, SEEK_SET) == 0 && ensureOutput(d->fileInfo.samplerate, d->fileInfo.channels);
    SDL_AudioStream *conv = nullptr;
    if (ok) {
        const SDL_AudioSpec &h = d->outHave;
        if (h.format != AUDIO_F32SYS || h.channels != d->fileInfo.channels || h.freq != d->fileInfo.samplerate) {
            conv = sdl().NewAudioStream(AUDIO_F32SYS, Uint8(d->fileInfo.channels), d->fileInfo.samplerate, h.format,
                                      h.channels, h.freq);
            ok = conv != nullptr;
        }
    }
    if (!ok) {
        if (notifyFlag)
            postDone(gen);
        return false;
    }
    const quint64 id = ++d->playSeq;
    std::vector<float> buf(size_t(kReadChunkFrames) * size_t(d->fileInfo.channels));
    std::vector<float> pad(conv ? size_t(d->fileInfo.samplerate / 10) * size_t(d->fileInfo.channels) : 0, 0.0f);
    sdl().LockAudioDevice(d->out);
    d->feed.sf = d->file;
    d->feed.srcChannels = d->fileInfo.channels;
    d->feed.srcRate = d->fileInfo.samplerate;
    d->feed.conv = conv;
    d->feed.srcFrames = 0;
    d->feed.outFrames = 0;
    d->feed.expectedOut = -1;
    d->feed.eof = false;
    d->feed.drainPosted = false;
    d->feed.id = id;
    d->feed.buf.swap(buf);
    d->feed.pad.swap(pad);
    d->framesHanded.store(0);
    d->drained.store(false);
    d->firstDataNs.store(0);
    sdl().UnlockAudioDevice(d->out);

    d->playId = id;
    d->playNotify = notifyFlag;
    d->playStartMs = now();
    d->mode = Playing;
    ++d->idleGen;
    sdl().PauseAudioDevice(d->out, 0);
    if (!waitFlag)
        return true;

    // Wait for the end while window events keep running.
    QPointer<WaveDevice> self(this);
    bool ended = false;
    bool natural = false;
    QEventLoop loop;
    connect(this, &WaveDevice::playEnded, &loop, [&](quint64 endedValue, bool naturalFlag) {
        if (endedValue == id) {
            ended = true;
            natural = naturalFlag;
            loop.quit();
        }
    });
    d->waitingPlays.insert(id);
    if (!ended)
        loop.exec();
    if (!self)
        return true;
    d->waitingPlays.remove(id);
    // The notification comes after the play has returned, from the event loop.
    if (natural && notifyFlag)
        postDone(gen);
    return true;
}

bool WaveDevice::record()
{
    wait.take(); // a recording has no end of its own to wait for
    const bool notifyFlag = notify.take();
    bool ok = false;
    d->recordError = QStringLiteral("the device is not open.");
    if (d->mode == Stopped || d->mode == Playing) {
        abortPlay();
        d->recordIssued = true;
        d->recorded.clear();
        d->capturedFrames.store(0);
        d->capLevel.store(0);
        d->stoppedPos = 0;
        if (ensureAudio()) {
            SDL_AudioSpec want{};
            want.freq = d->recRate;
            want.format = AUDIO_F32SYS;
            want.channels = Uint8(d->recChannels);
            want.samples = Uint16(bufferFramesFor(d->recRate));
            want.callback = &WaveDeviceCallbacks::capture;
            want.userdata = d.get();
            d->recordedMax = size_t(maxRecordingSeconds) * size_t(d->recRate) * size_t(d->recChannels);
            d->recorded.reserve(d->recordedMax);
            d->capScratch.assign(4096, 0.0f);
            d->cap = sdl().OpenAudioDevice(nullptr, 1, &want, &d->capHave, SDL_AUDIO_ALLOW_ANY_CHANGE);
            if (d->cap) {
                const SDL_AudioSpec &h = d->capHave;
                if (h.format != AUDIO_F32SYS || h.channels != d->recChannels || h.freq != d->recRate) {
                    d->capConv = sdl().NewAudioStream(h.format, h.channels, h.freq, AUDIO_F32SYS,
                                                    Uint8(d->recChannels), d->recRate);
                    if (!d->capConv) {
                        sdl().CloseAudioDevice(d->cap);
                        d->cap = 0;
                    }
                }
            }
            if (d->cap) {
                d->mode = Recording;
                d->recStartMs = now();
                sdl().PauseAudioDevice(d->cap, 0);
                d->recordError.clear();
                ok = true;
            } else {
                const QString why = QString::fromUtf8(sdl().GetError()).trimmed();
                d->recordError = why.isEmpty() ? QStringLiteral("no capture device.") : why;
            }
        } else {
            d->recordError = QStringLiteral("no sound system: %1")
                                 .arg(sdl().loaded ? QString::fromUtf8(sdl().GetError())
                                                          : QStringLiteral("the sound library could not be loaded (%1)")
                                                                .arg(sdl().error));
        }
    }
    if (notifyFlag)
        postDone(d->openGen);
    return ok;
}

bool WaveDevice::stop()
{
    wait.take();
    const bool notifyFlag = notify.take();
    abortPlay();
    stopCapture();
    const bool ok = d->mode != NotOpen;
    if (notifyFlag)
        postDone(d->openGen);
    return ok;
}

bool WaveDevice::save()
{
    wait.take();
    const bool notifyFlag = notify.take();
    bool ok = false;
    if (d->mode != NotOpen) {
        abortPlay();
        stopCapture();
        ok = true;
        if (d->recordIssued) {
            // Even an empty recording is written, so an old sound (the
            // template's copy) never passes for the learner's.
            if (d->file) {
                sf_close(d->file);
                d->file = nullptr;
            }
            const qint64 frames = qint64(d->recorded.size()) / d->recChannels;
            ok = writeWave(d->openPath, d->recRate, d->recChannels, d->recFormat, d->recorded.data(), frames);
            SF_INFO info{};
            if ((d->file = openForReading(d->openPath, info)))
                d->fileInfo = info;
        }
    }
    if (notifyFlag)
        postDone(d->openGen);
    return ok;
}

bool WaveDevice::close()
{
    wait.take();
    const bool notifyFlag = notify.take();
    abortPlay();
    stopCapture();
    if (d->file) {
        sf_close(d->file);
        d->file = nullptr;
    }
    d->recorded.clear();
    d->recorded.shrink_to_fit();
    d->recordIssued = false;
    d->openPath.clear();
    d->stoppedPos = 0;
    d->mode = NotOpen;
    ++d->openGen;
    scheduleIdleRelease();
    if (notifyFlag)
        postDone(d->openGen);
    return true;
}

int WaveDevice::mode() const { return d->mode; }
QString WaveDevice::recordError() const { return d->recordError; }

qint64 WaveDevice::position() const
{
    switch (d->mode) {
    case Playing:
        return std::max<qint64>(
            0, std::min(now() - d->playStartMs, d->framesToMs(d->framesHanded.load(), d->outHave.freq)));
    case Recording:
        return std::max<qint64>(
            0, std::min(now() - d->recStartMs, d->framesToMs(d->capturedFrames.load(), d->recRate)));
    case NotOpen:
        return 0;
    default:
        return d->stoppedPos;
    }
}

WaveDevice::DeviceFormat WaveDevice::outputFormat() const
{
    DeviceFormat f;
    if (d->out) {
        f.rate = d->outHave.freq;
        f.channels = d->outHave.channels;
        f.bufferFrames = d->outHave.samples;
        f.requestedFrames = d->outRequested;
        f.sdlFormat = d->outHave.format;
    }
    return f;
}

bool WaveDevice::outputDeviceOpen() const { return d->out != 0; }

qint64 WaveDevice::firstDataHandedNs() const { return d->firstDataNs.load(); }

qint64 WaveDevice::framesHanded() const { return d->framesHanded.load(); }

bool WaveDevice::drained() const { return d->drained.load(); }

qint64 WaveDevice::capturedMs() const { return d->framesToMs(d->capturedFrames.load(), d->recRate); }

float WaveDevice::captureLevel() const { return d->mode == Recording ? d->capLevel.load() : 0.0f; }

void WaveDevice::releaseAudio()
{
    abortPlay();
    releaseOutput();
}

void WaveDevice::onDrained(quint64 playId, qint64 frames)
{
    if (playId != d->playId || d->mode != Playing)
        return;
    // The last frames are still in the device's buffer: the sound ends one
    // buffer later, or at its full length after the start, whichever is later.
    const int rate = d->outHave.freq;
    const qint64 bufferMs = std::max<qint64>(1, d->framesToMs(d->outHave.samples, rate));
    const qint64 endAt = std::max(now() + bufferMs, d->playStartMs + d->framesToMs(frames, rate));
    theClock().callAt(endAt, this, [this, playId] { finishPlay(playId); });
}

void WaveDevice::finishPlay(quint64 playId)
{
    if (playId != d->playId || d->mode != Playing)
        return;
    d->stoppedPos = d->framesToMs(d->framesHanded.load(), d->outHave.freq);
    d->detachFeed();
    d->playId = 0;
    d->mode = Stopped;
    if (d->playNotify && !d->waitingPlays.contains(playId))
        postDone(d->openGen);
    scheduleIdleRelease();
    emit playEnded(playId, true);
}

void WaveDevice::abortPlay()
{
    if (!d->playId)
        return;
    const quint64 id = d->playId;
    d->stoppedPos = position();
    d->detachFeed();
    d->playId = 0;
    if (d->mode == Playing)
        d->mode = Stopped;
    // A stopped play raises no done notification: whoever stopped it is in
    // charge, and a late one would close the sound that replaced it.
    emit playEnded(id, false);
}

void WaveDevice::stopCapture()
{
    if (!d->cap)
        return;
    const qint64 keepMs = d->mode == Recording ? position() : 0;
    sdl().CloseAudioDevice(d->cap); // waits for the capture thread
    d->cap = 0;
    if (d->capConv) {
        sdl().FreeAudioStream(d->capConv);
        d->capConv = nullptr;
    }
    // Keep what the position says was recorded, nothing the device ran ahead.
    const size_t keepFrames = size_t(keepMs) * size_t(d->recRate) / 1000;
    const size_t keepSamples = keepFrames * size_t(d->recChannels);
    d->stoppedPos = d->recorded.size() >= keepSamples
                        ? keepMs
                        : d->framesToMs(qint64(d->recorded.size() / size_t(d->recChannels)), d->recRate);
    d->recorded.resize(std::min(d->recorded.size(), keepSamples));
    if (d->mode == Recording)
        d->mode = Stopped;
}

void WaveDevice::postDone(quint64 openGen)
{
    // Dropped when the device has opened or closed anything since: a late
    // notification must not close a newer sound.
    QMetaObject::invokeMethod(
        this,
        [this, openGen] {
            if (openGen == d->openGen)
                emit done();
        },
        Qt::QueuedConnection);
}

void WaveDevice::scheduleTick(quint64 openGen)
{
    theClock().callAt(now() + statusIntervalMs, this, [this, openGen] {
        if (openGen != d->openGen || d->mode == NotOpen)
            return;
        QPointer<WaveDevice> self(this);
        emit statusUpdate();
        if (self && openGen == d->openGen && d->mode != NotOpen)
            scheduleTick(openGen);
    });
}

void WaveDevice::scheduleIdleRelease()
{
    if (!d->out)
        return;
    const quint64 gen = d->idleGen;
    theClock().callAt(now() + idleReleaseMs, this, [this, gen] {
        if (gen == d->idleGen && d->mode != Playing)
            releaseOutput();
    });
}

bool WaveDevice::ensureAudio()
{
    if (!d->sdlInit) {
        if (!sdl().loaded)
            return false;
        sdl().SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Quillet");
        // SDL would otherwise turn SIGTERM and SIGINT into its own quit event,
        // which nobody reads: the program would ignore them.
        sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        d->sdlInit = sdl().InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    return d->sdlInit;
}

bool WaveDevice::ensureOutput(int rateValue, int channelsValue)
{
    const int rate = d->forceRate ? d->forceRate : rateValue;
    const int channels = d->forceChannels ? d->forceChannels : channelsValue;
    if (d->out && d->outWantRate == rate && d->outWantChannels == channels)
        return true;
    releaseOutput();
    // Without a sound device every play would try again and the system's
    // audio libraries would complain each time; try again only now and then.
    if (d->outRetryAt >= 0 && now() < d->outRetryAt)
        return false;
    d->outRetryAt = now() + outputRetryMs;
    if (!ensureAudio())
        return false;
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = Uint8(channels);
    want.samples = Uint16(bufferFramesFor(rate));
    want.callback = &WaveDeviceCallbacks::output;
    want.userdata = d.get();
    d->out = sdl().OpenAudioDevice(nullptr, 0, &want, &d->outHave, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (!d->out) {
        d->outHave = SDL_AudioSpec{};
        return false;
    }
    d->outRetryAt = -1;
    d->outWantRate = rate;
    d->outWantChannels = channels;
    d->outRequested = want.samples;
    return true;
}

void WaveDevice::releaseOutput()
{
    if (!d->out)
        return;
    d->detachFeed();
    sdl().CloseAudioDevice(d->out); // waits for the audio thread
    d->out = 0;
    d->outHave = SDL_AudioSpec{};
    d->outWantRate = d->outWantChannels = 0;
}
