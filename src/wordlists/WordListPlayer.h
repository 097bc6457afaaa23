#pragma once
// One running playback sequence of a word list window: the cancel flag and
// the play of one word.
#include <QString>
#include <functional>

class WordListPlayer {
public:
    using PlayFunction = std::function<void(const QString &sWavFile)>;

    bool Cancel() const { return m_bCancel; }
    void SetCancel(bool bVal) { m_bCancel = bVal; }

    // Clears Cancel, then plays the file through the wave device.
    void Play(const QString &sWavFile);

    // Where plays go; tests record them instead of making sound. An empty
    // function puts PlayWaveFile back.
    static void SetPlayFunction(PlayFunction fn);

private:
    bool m_bCancel = false;
};
