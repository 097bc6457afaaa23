/*
 * Plays mono float samples through SDL's queued audio at a chosen speed. Start copies the sound,
 * reopens the device when the rate differs, and launches a worker running Produce. The worker
 * queues the samples unchanged or the stretcher's pieces, and unpauses the device once a short
 * cushion is waiting. IsPlaying and PlayedSeconds are polled from the calling thread; they read
 * the queue size and m_queuedFrames, which the worker updates under the device lock. Each Start
 * first stops and joins the previous worker and any Prepare thread.
 */
#include "analysis/companion/clsStretchPlayer.h"

#include "analysis/companion/clsTimeStretcher.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

clsStretchPlayer::clsStretchPlayer() = default;

void clsStretchPlayer::Prepare()
{
    // At most one init thread runs, and none once SDL is up; Start joins it before reading
    // m_sdlInit.
    if (!m_sdlInit && !m_preparing.joinable())
        m_preparing = std::thread([this] { m_sdlInit = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; });
}

clsStretchPlayer::~clsStretchPlayer()
{
    if (m_preparing.joinable())
        m_preparing.join();
    // The worker is joined before the device closes, since it may still be queueing into it.
    Stop();
    CloseDevice();
    if (m_sdlInit)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void clsStretchPlayer::CloseDevice()
{
    if (m_device)
        SDL_CloseAudioDevice(m_device);
    m_device = 0;
    m_deviceRate = 0;
}

void clsStretchPlayer::Stop()
{
    // The stretch loop checks this flag between pieces; it is cleared after the join so the next
    // play starts unstopped.
    m_stop = true;
    if (m_worker.joinable())
        m_worker.join();
    m_stop = false;
    if (m_device) {
        SDL_PauseAudioDevice(m_device, 1);
        SDL_ClearQueuedAudio(m_device);
    }
    // With m_produced true and m_active false, IsPlaying reports false at once.
    m_produced = true;
    m_active = false;
}

bool clsStretchPlayer::Start(const std::vector<float> &samples, int iRate, double dSpeedPercent, QString *psError)
{
    Stop();
    if (m_preparing.joinable())
        m_preparing.join();
    if (!m_sdlInit) {
        m_sdlInit = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!m_sdlInit) {
            if (psError)
                *psError = QString::fromUtf8(SDL_GetError());
            return false;
        }
    }
    // The device is opened for the sound's rate with SDL converting, so a sound at another rate
    // needs a new device.
    if (m_device && m_deviceRate != iRate)
        CloseDevice();
    if (!m_device) {
        SDL_AudioSpec want{}, have{};
        want.freq = iRate;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        // Small buffers: the first sound must come out quickly.
        want.samples = 512;
        // No allowed changes: SDL converts to whatever the device needs.
        m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!m_device) {
            if (psError)
                *psError = QString::fromUtf8(SDL_GetError());
            return false;
        }
        m_deviceRate = iRate;
        // The buffer size SDL actually granted, used for the end delay and the position lag.
        m_bufferFrames = have.samples;
    }
    m_samples = samples;
    m_rate = iRate;
    m_produced = false;
    m_active = true;
    m_emptySinceMs = -1;
    m_queuedFrames = 0;
    m_speed = dSpeedPercent;
    // The speed is passed by value; m_speed keeps a copy for PlayedSeconds on the calling thread.
    m_worker = std::thread([this, dSpeedPercent] { Produce(dSpeedPercent); });
    return true;
}

void clsStretchPlayer::Produce(double dSpeedPercent)
{
    // Within 1e-6 of 100 % the sound is queued whole, skipping the stretcher.
    const bool unchanged = std::abs(dSpeedPercent - 100.0) < 1e-6;
    bool started = false;
    // The device starts once a little sound is waiting, so a busy machine
    // does not make the first moments stutter; a few milliseconds of work.
    const Uint32 cushion = Uint32(m_rate / 20) * sizeof(float);
    auto queue = [&](const float *p, size_t n) {
        SDL_LockAudioDevice(m_device);
        SDL_QueueAudio(m_device, p, Uint32(n * sizeof(float)));
        m_queuedFrames += int64_t(n);
        SDL_UnlockAudioDevice(m_device);
        // The cushion is 1/20 s: at 44100 Hz that is 2205 frames, or 8820 bytes.
        if (!started && SDL_GetQueuedAudioSize(m_device) >= cushion) {
            SDL_PauseAudioDevice(m_device, 0);
            started = true;
        }
    };
    if (unchanged) {
        queue(m_samples.data(), m_samples.size());
    } else {
        clsTimeStretcher stretcher(m_samples, m_rate, dSpeedPercent);
        std::vector<float> piece;
        while (!m_stop && stretcher.Next(&piece)) {
            queue(piece.data(), piece.size());
            piece.clear();
        }
    }
    // A sound shorter than the cushion would otherwise never be unpaused; a stopped play stays
    // paused.
    if (!started && !m_stop)
        SDL_PauseAudioDevice(m_device, 0);
    m_produced = true;
}

bool clsStretchPlayer::IsPlaying()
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
    // Two device buffers plus 10 ms: 512 frames at 48000 Hz gives 1024000/48000 = 21, so 31 ms; 50
    // ms if no rate is known.
    const int64_t tailMs = m_deviceRate > 0 ? 2 * int64_t(m_bufferFrames) * 1000 / m_deviceRate + 10 : 50;
    // Once the tail has passed, m_active stays false until the next Start.
    m_active = now - m_emptySinceMs < tailMs;
    return m_active;
}

double clsStretchPlayer::PlayedSeconds()
{
    if (!IsPlaying() || !m_device || m_rate <= 0)
        return -1;
    SDL_LockAudioDevice(m_device);
    const int64_t waiting = int64_t(SDL_GetQueuedAudioSize(m_device) / sizeof(float));
    // Frames queued in this play minus those still waiting are the ones the device has pulled.
    const int64_t taken = m_queuedFrames - waiting;
    SDL_UnlockAudioDevice(m_device);
    // The device's own buffer is still to be heard.
    const double out = double(std::max<int64_t>(0, taken - m_bufferFrames)) / m_rate;
    // Output time maps back to the sound's own time by the speed: 1 s heard at 50 % is 0.5 s in;
    // capped at the sound's length.
    return std::min(out * m_speed / 100.0, double(m_samples.size()) / m_rate);
}

void clsStretchPlayer::WaitToEnd()
{
    while (IsPlaying())
        SDL_Delay(2);
    // IsPlaying can turn false just as Produce finishes, so the worker thread is joined here as
    // well.
    if (m_worker.joinable())
        m_worker.join();
}
