#pragma once
// The companion's actions with real sound: Play reads the file while it
// plays it, to its end, before the next command runs. Showing the pitch plot
// is left to the window module, which derives from this.
#include "analysis/companion/CompanionCommands.h"
#include "analysis/companion/StretchPlayer.h"

class PlayingActions : public CompanionActions {
public:
    // stopsEarlierReplay: a replay of its own (the hidden mode), which ends
    // the replay another copy of the program is still playing.
    explicit PlayingActions(bool stopsEarlierReplay = false)
        : m_stopsEarlierReplay(stopsEarlierReplay)
    {
    }
    bool playFile(const QString &file, double speedPercent, QString *error) override;
    void displayPitchPlot(const QStringList &, const std::optional<QRect> &) override {}
    // Gets the sound system going while the list and the file are read.
    void prepare() { m_player.prepare(); }

private:
    StretchPlayer m_player;
    bool m_stopsEarlierReplay;
};
