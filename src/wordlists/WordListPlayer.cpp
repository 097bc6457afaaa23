/*
 * Clears the cancel flag, then plays one word through a hook shared by every player, or through
 * playWaveFile when no hook is set.
 */
#include "wordlists/WordListPlayer.h"

#include "audio/WaveDevice.h"

namespace {
WordListPlayer::PlayFunction &playHook()
{
    static WordListPlayer::PlayFunction fn;
    return fn;
}
} // namespace

void WordListPlayer::setPlayFunction(PlayFunction fn) { playHook() = std::move(fn); }

void WordListPlayer::play(const QString &wavFile)
{
    m_cancel = false;
    if (playHook())
        playHook()(wavFile);
    else
        playWaveFile(wavFile);
}
