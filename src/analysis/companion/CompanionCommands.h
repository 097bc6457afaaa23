#pragma once
// Carries out a list file's commands in order. What a command does to the
// outside world (sound, windows) goes through CompanionActions, which the
// program fills in and tests replace.
#include "analysis/companion/AnalysisList.h"

#include <QRect>
#include <QStringList>
#include <functional>
#include <optional>

class CompanionActions {
public:
    virtual ~CompanionActions() = default;
    // Plays the file at speedPercent of normal speed to its end.
    virtual bool playFile(const QString &file, double speedPercent, QString *error) = 0;
    // Shows the pitch window for these files (every entry, missing ones too).
    virtual void displayPitchPlot(const QStringList &files, const std::optional<QRect> &placement) = 0;
};

struct CompanionOutcome {
    int exitCode = 0;              // 1 when a command could not be carried out
    bool windowShown = false;      // the program goes on until the window closes
    bool returnRequested = false;  // Return(n) was among the commands
};

// complain receives one line per ignored or failed command.
CompanionOutcome runAnalysisCommands(const AnalysisList &list, CompanionActions &actions,
                                     const std::function<void(const QString &)> &complain);

// One line on standard error: "quillet-analysis: " and the text.
void companionComplain(const QString &text);

// The speed of Play(speed,...): a percentage kept within 10..400; 100 when
// the argument is missing or not a number.
double playSpeedPercent(const AnalysisCommand &play, bool *valid = nullptr);
