#pragma once
// The hand-off to Ondrel: the list file it reads and the way it is started.
// Nothing here needs a display; the window layer hands in the dialogs.
#include <QString>
#include <QStringList>
#include <functional>

struct AnalysisWindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Where the first pitch graph goes: from the frame's outer rectangle in twips
// and the twips per pixel, with whole-number divisions.
AnalysisWindowPlacement PitchPlotPlacement(double dLeft, double dTop, double dWidth, double dHeight, int iTwipsPerPixelX,
                                   int iTwipsPerPixelY);
// "Size(x,y,width,height)"
QString PitchPlotShowWindow(const AnalysisWindowPlacement &p);

// Writes the slowed-replay list file anew (an existing file is removed first).
// False, and no list file left, when it could not be written completely.
bool WriteSlowedReplayList(const QString &sListFile, const QString &sCallingApp, const QString &sWavFile,
                           int iSpeed);

// Writes the pitch-graph list file anew. sShowWindow empty: no placement entry.
// False, and no list file left, when it could not be written completely.
bool WritePitchPlotList(const QString &sListFile, const QString &sCallingApp, const QString &sShowWindow,
                        const QStringList &audioFiles);

// True, and [Settings] PitchPlotHasBeenShown set to "1", when no pitch graph
// has been handed off before.
bool ClaimFirstPitchPlot(const QString &sIniFile);

// The program [Paths] OND names: a bare name from the search path, a
// relative path from the program folder, letter case looked up as for any
// file. Empty when there is no such file.
QString ResolveOndrelProgram(const QString &sProgram);

enum class AnalysisStart { Started, NotFound, Failed };

// Starts sProgram with the arguments "-l" and sListFile as a detached process,
// never through a shell. A name with a "/" is a path; a bare name is looked up
// on the search path only. On failure *psError holds the system's description.
AnalysisStart StartOndrel(const QString &sProgram, const QString &sListFile, QString *psError = nullptr);

// What CallOND needs from the desktop; tests put their own in.
struct AnalysisHandOffUi {
    std::function<void(const QString &sListFile)> openInEditor;
    std::function<bool(const QString &sQuestion)> confirm;
    std::function<void(const QString &sMessage)> inform;
    std::function<AnalysisStart(const QString &, const QString &, QString *)> start = StartOndrel;
};

// The launch: reads [Paths] OND into gsOndrelPath and starts it on
// gsOndrelListFile. Returns the new value of the Ctrl-launch flag.
bool RunOndrelHandOff(bool bCtrlLaunch, const AnalysisHandOffUi &ui);
