#pragma once
// One running playback sequence of a word list window: the cancel flag and
// the play of one word.
#include <QString>
#include <functional>

class WordListPlayer {
public:
    using PlayFunction = std::function<void(const QString &wavFile)>;

    bool cancel() const { return m_cancel; }
    void setCancel(bool val) { m_cancel = val; }

    // Clears Cancel, then plays the file through the wave device.
    void play(const QString &wavFile);

    // Where plays go; tests record them instead of making sound. An empty
    // function puts playWaveFile back.
    static void setPlayFunction(PlayFunction fn);

private:
    bool m_cancel = false;
};
