#include "wordlists/WordListPlayer.h"

#include "audio/WaveDevice.h"

namespace {
WordListPlayer::PlayFunction &PlayHook()
{
    static WordListPlayer::PlayFunction fn;
    return fn;
}
} // namespace

void WordListPlayer::SetPlayFunction(PlayFunction fn) { PlayHook() = std::move(fn); }

void WordListPlayer::Play(const QString &sWavFile)
{
    m_bCancel = false;
    if (PlayHook())
        PlayHook()(sWavFile);
    else
        PlayWaveFile(sWavFile);
}
