/*
 * Loads a sound file, plays it through m_player at the given speed and blocks until it ends; false
 * if loading or starting fails.
 */
#include "analysis/companion/clsPlayingActions.h"

#include "analysis/companion/clsSoundData.h"

bool clsPlayingActions::PlayFile(const QString &sFile, double dSpeedPercent, QString *psError)
{
    clsSoundData sound;
    if (!sound.Load(sFile, psError) || !m_player.Start(sound.Samples(), sound.Rate(), dSpeedPercent, psError))
        return false;
    m_player.WaitToEnd();
    return true;
}
