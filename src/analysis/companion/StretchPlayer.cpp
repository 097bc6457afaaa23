#include "analysis/companion/StretchPlayer.h"

#include "analysis/companion/CompanionSignals.h"
#include "analysis/companion/PeakLimiter.h"
#include "analysis/companion/TimeStretcher.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Pieces read and stretched at a time: a few milliseconds of work each.
constexpr size_t kPiece = 4096;

// The device's buffer, sized in time rather than samples: the smallest power
// of two holding 10 ms, so a low rate does not mean a long first wait.
Uint16 bufferFrames(int rate)
{
    Uint16 n = 64;
    while (n < 8192 && n < rate / 100)
        n = Uint16(n * 2);
    return n;
}

} // namespace

StretchPlayer::StretchPlayer() = default;

void StretchPlayer::prepare()
{
    if (!m_sdlInit && !m_preparing.joinable())
        m_preparing = std::thread([this] { m_sdlInit = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; });
}

StretchPlayer::~StretchPlayer()
{
    if (m_preparing.joinable())
        m_preparing.join();
    stop();
    closeDevice();
    if (m_sdlInit)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void StretchPlayer::closeDevice()
{
    if (m_device)
        SDL_CloseAudioDevice(m_device);
    m_device = 0;
    m_deviceRate = 0;
}

void StretchPlayer::stop()
{
    m_stop = true;
    if (m_worker.joinable())
        m_worker.join();
    m_stop = false;
    if (m_device) {
        SDL_PauseAudioDevice(m_device, 1);
        SDL_ClearQueuedAudio(m_device);
    }
    m_produced = true;
    m_active = false;
}

bool StretchPlayer::start(const std::vector<float> &samples, int rate, double speedPercent, QString *error)
{
    auto copy = std::make_shared<std::vector<float>>(samples);
    auto at = std::make_shared<size_t>(0);
    return start(
        [copy, at](std::vector<float> *out, size_t n) {
            const size_t take = std::min(n, copy->size() - *at);
            out->insert(out->end(), copy->begin() + long(*at), copy->begin() + long(*at + take));
            *at += take;
            return take;
        },
        rate, speedPercent, error);
}

bool StretchPlayer::start(Source source, int rate, double speedPercent, QString *error)
{
    stop();
    if (m_preparing.joinable())
        m_preparing.join();
    if (!m_sdlInit) {
        m_sdlInit = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!m_sdlInit) {
            if (error)
                *error = QString::fromUtf8(SDL_GetError());
            return false;
        }
    }
    if (m_device && m_deviceRate != rate)
        closeDevice();
    if (!m_device) {
        SDL_AudioSpec want{}, have{};
        want.freq = rate;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = bufferFrames(rate);
        // No allowed changes: SDL converts to whatever the device needs.
        m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!m_device) {
            if (error)
                *error = QString::fromUtf8(SDL_GetError());
            return false;
        }
        m_deviceRate = rate;
        m_bufferFrames = have.samples;
    }
    m_rate = rate;
    m_speed = speedPercent;
    m_queuedFrames = 0;
    m_produced = false;
    m_active = true;
    m_emptySinceMs = -1;
    m_worker = std::thread([this, source = std::move(source), speedPercent] { produce(source, speedPercent); });
    return true;
}

void StretchPlayer::produce(Source source, double speedPercent)
{
    const bool unchanged = std::abs(speedPercent - 100.0) < 1e-6;
    bool started = false;
    // The device starts once a little sound is waiting, so a busy machine
    // does not make the first moments stutter; a few milliseconds of work.
    const Uint32 cushion = Uint32(m_rate / 50) * sizeof(float);
    // Ahead of the device the queue holds about a second, not the whole
    // stretched sound.
    const Uint32 ahead = Uint32(m_rate) * sizeof(float);
    auto queue = [&](const std::vector<float> &v) {
        if (v.empty())
            return;
        SDL_QueueAudio(m_device, v.data(), Uint32(v.size() * sizeof(float)));
        m_queuedFrames += int64_t(v.size());
        if (!started && SDL_GetQueuedAudioSize(m_device) >= cushion) {
            SDL_PauseAudioDevice(m_device, 0);
            started = true;
        }
        while (started && !m_stop && SDL_GetQueuedAudioSize(m_device) > ahead)
            SDL_Delay(5);
    };
    std::vector<float> in, out;
    std::unique_ptr<TimeStretcher> stretcher;
    std::unique_ptr<PeakLimiter> limiter;
    if (!unchanged) {
        stretcher = std::make_unique<TimeStretcher>(m_rate, speedPercent);
        limiter = std::make_unique<PeakLimiter>(m_rate);
    }
    bool ended = false;
    while (!m_stop && !ended) {
        in.clear();
        // Small pieces until the device runs, so the first sound waits for
        // as little work as possible.
        ended = source(&in, started ? kPiece : kPiece / 4) == 0;
        if (unchanged) {
            queue(in);
            continue;
        }
        stretcher->feed(in.data(), in.size(), ended);
        std::vector<float> stretched;
        stretcher->take(&stretched);
        out.clear();
        limiter->process(stretched.data(), stretched.size(), &out);
        if (ended)
            limiter->flush(&out);
        queue(out);
    }
    if (!started && !m_stop)
        SDL_PauseAudioDevice(m_device, 0);
    m_produced = true;
}

bool StretchPlayer::isPlaying()
{
    if (!m_active)
        return false;
    if (!m_produced)
        return true;
    if (SDL_GetQueuedAudioSize(m_device) > 0) {
        m_emptySinceMs = -1;
        return true;
    }
    // The queue is empty once the device has taken the last piece; give it
    // time to get that piece out.
    const int64_t now = int64_t(SDL_GetTicks64());
    if (m_emptySinceMs < 0)
        m_emptySinceMs = now;
    const int64_t tailMs = m_deviceRate > 0 ? 2 * int64_t(m_bufferFrames) * 1000 / m_deviceRate + 10 : 50;
    m_active = now - m_emptySinceMs < tailMs;
    return m_active;
}

double StretchPlayer::playedSeconds()
{
    if (!isPlaying() || !m_device || m_rate <= 0)
        return -1;
    // The device's own buffer is still to be heard.
    const int64_t heard = std::max<int64_t>(0, framesPlayed() - m_bufferFrames);
    return double(heard) / m_rate * m_speed / 100.0;
}

void StretchPlayer::waitToEnd()
{
    while (!quitSignal() && isPlaying())
        SDL_Delay(2);
    if (quitSignal())
        stop();
    if (m_worker.joinable())
        m_worker.join();
}

int64_t StretchPlayer::framesPlayed() const
{
    if (!m_device)
        return 0;
    return std::max<int64_t>(0, m_queuedFrames.load() - int64_t(SDL_GetQueuedAudioSize(m_device) / sizeof(float)));
}

double StretchPlayer::positionMs() const
{
    return m_rate > 0 ? double(framesPlayed()) * 1000.0 / m_rate * m_speed / 100.0 : 0.0;
}
