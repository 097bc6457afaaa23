/*
 * Captures mono float audio from SDL's default recording device into a growing buffer and decides
 * when to stop by rescanning that whole buffer in 20 ms blocks. start opens and unpauses the
 * device. Each poll drains what SDL has queued and asks endOfRecording how much to keep; a nonzero
 * answer trims the buffer and closes the device. The destructor closes the device and releases the
 * audio subsystem if this object initialised it.
 */
#include "analysis/companion/LearnerRecorder.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace {
// At 22050 Hz this is 441 samples per block.
constexpr size_t kBlock = LearnerRecorder::rate / 50; // 20 ms
// Voice: a block at least this loud (40 dB below full scale) ...
constexpr double kVoiceRms = 0.01;
// ... and quiet again below a tenth of the loudest block so far.
constexpr double kQuietFraction = 0.1;
} // namespace

LearnerRecorder::~LearnerRecorder()
{
    stop();
    if (m_sdlInit)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

size_t LearnerRecorder::endOfRecording(const std::vector<float> &samples, bool *voiceHeard)
{
    const size_t minimum = size_t(minSeconds * rate), maximum = size_t(maxSeconds * rate);
    // With 0.4 s this is 8820 samples, or 20 blocks of quiet.
    const size_t quietBlocks = size_t(quietSeconds * rate) / kBlock;
    double loudest = 0;
    bool voice = false;
    size_t quiet = 0;
    // Only whole blocks are measured; a partial tail is measured on a later call once more samples
    // have arrived.
    for (size_t b = 0; b + kBlock <= samples.size(); b += kBlock) {
        double e = 0;
        for (size_t i = b; i < b + kBlock; ++i)
            e += double(samples[i]) * samples[i];
        const double rms = std::sqrt(e / kBlock);
        loudest = std::max(loudest, rms);
        if (rms >= kVoiceRms)
            voice = true;
        // The quiet threshold follows the loudest block so far; for example, with a loudest block
        // of 0.3 it is 0.03. Any block at or above it resets the count to zero.
        quiet = voice && rms < std::max(kVoiceRms, kQuietFraction * loudest) ? quiet + 1 : 0;
        const size_t end = b + kBlock;
        if (voiceHeard)
            *voiceHeard = voice;
        // The cap is checked before the quiet rule, so it ends the recording even mid-speech;
        // 110250 samples is exactly 250 blocks.
        if (end >= maximum)
            return maximum;
        if (end >= minimum && voice && quiet >= quietBlocks)
            return end;
    }
    // 0 means not yet: no stopping condition has been reached.
    return 0;
}

bool LearnerRecorder::start(QString *error)
{
    stop();
    m_samples.clear();
    m_voiceHeard = false;
    if (!m_sdlInit)
        m_sdlInit = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_AudioSpec want{}, have{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    if (m_sdlInit)
        m_device = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (!m_device) {
        if (error)
            *error = QString::fromUtf8(SDL_GetError());
        return false;
    }
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

bool LearnerRecorder::poll()
{
    if (!m_device)
        return false;
    float buf[4096];
    // got is in bytes; the loop ends when SDL has nothing more queued.
    while (const Uint32 got = SDL_DequeueAudio(m_device, buf, sizeof buf))
        m_samples.insert(m_samples.end(), buf, buf + got / sizeof(float));
    const size_t end = endOfRecording(m_samples, &m_voiceHeard);
    if (end == 0)
        return true;
    // Drops anything captured past the stopping point, so the result depends only on the samples
    // and not on poll timing.
    m_samples.resize(end);
    stop();
    return false;
}

void LearnerRecorder::stop()
{
    if (m_device)
        SDL_CloseAudioDevice(m_device);
    // Zeroing makes isRecording false and lets stop be called again harmlessly.
    m_device = 0;
}
