/*
 * Clears the cancel flag, then plays one file through a hook shared by every player, or through
 * PlayWaveFile when no hook is set.
 */
#include "wordlists/clsWordListPlayer.h"

#include "audio/WaveDevice.h"

namespace {
clsWordListPlayer::PlayFunction &PlayHook()
{
    static clsWordListPlayer::PlayFunction fn;
    return fn;
}
} // namespace

void clsWordListPlayer::SetPlayFunction(PlayFunction fn) { PlayHook() = std::move(fn); }

void clsWordListPlayer::Play(const QString &sWavFile)
{
    m_bCancel = false;
    if (PlayHook())
        PlayHook()(sWavFile);
    else
        PlayWaveFile(sWavFile);
}
