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
AnalysisWindowPlacement pitchPlotPlacement(double left, double top, double width, double height, int twipsPerPixelX,
                                   int twipsPerPixelY);
// "Size(x,y,width,height)"
QString pitchPlotShowWindow(const AnalysisWindowPlacement &p);

// Writes the slowed-replay list file anew (an existing file is removed first).
// False, and no list file left, when it could not be written completely.
bool writeSlowedReplayList(const QString &listFile, const QString &callingApp, const QString &wavFile,
                           int speed);

// Writes the pitch-graph list file anew. showWindow empty: no placement entry.
// False, and no list file left, when it could not be written completely.
bool writePitchPlotList(const QString &listFile, const QString &callingApp, const QString &showWindow,
                        const QStringList &audioFiles);

// True, and [Settings] PitchPlotHasBeenShown set to "1", when no pitch graph
// has been handed off before.
bool claimFirstPitchPlot(const QString &iniFile);

// The program [Paths] OND names: a bare name from the search path, a
// relative path from the program folder, letter case looked up as for any
// file. Empty when there is no such file.
QString resolveOndrelProgram(const QString &program);

enum class AnalysisStart { Started, NotFound, Failed };

// Starts sProgram with the arguments "-l" and listFile as a detached process,
// never through a shell. A name with a "/" is a path; a bare name is looked up
// on the search path only. On failure *error holds the system's description.
AnalysisStart startOndrel(const QString &program, const QString &listFile, QString *error = nullptr);

// What callOND needs from the desktop; tests put their own in.
struct AnalysisHandOffUi {
    std::function<void(const QString &listFile)> openInEditor;
    std::function<bool(const QString &question)> confirm;
    std::function<void(const QString &message)> inform;
    std::function<AnalysisStart(const QString &, const QString &, QString *)> start = startOndrel;
};

// The launch: reads [Paths] OND into analysisProgram and starts it on
// analysisListFile. Returns the new value of the Ctrl-launch flag.
bool runOndrelHandOff(bool ctrlLaunch, const AnalysisHandOffUi &ui);
