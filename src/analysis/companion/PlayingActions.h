#pragma once
// The companion's actions with real sound: Play reads the file while it
// plays it, to its end, before the next command runs. Showing the pitch plot
// is left to the window module, which derives from this.
#include "analysis/companion/CompanionCommands.h"
#include "analysis/companion/StretchPlayer.h"

class PlayingActions : public CompanionActions {
public:
    // bStopsEarlierReplay: a replay of its own (the hidden mode), which ends
    // the replay another copy of the program is still playing.
    explicit PlayingActions(bool bStopsEarlierReplay = false)
        : m_stopsEarlierReplay(bStopsEarlierReplay)
    {
    }
    bool PlayFile(const QString &sFile, double dSpeedPercent, QString *psError) override;
    void DisplayPitchPlot(const QStringList &, const std::optional<QRect> &) override {}
    // Gets the sound system going while the list and the file are read.
    void Prepare() { m_player.Prepare(); }

private:
    StretchPlayer m_player;
    bool m_stopsEarlierReplay;
};
