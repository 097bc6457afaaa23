/*
 * Runs a parsed list's commands in order, keeping the selected audio file number between them and
 * sending playback and the pitch window to the given actions. Each problem goes to complain as one
 * line. A Play with no file, or a playback that fails, sets exit code 1; other problems only
 * complain.
 */
#include "analysis/companion/CompanionCommands.h"

#include "analysis/companion/CompanionSignals.h"

#include <algorithm>
#include <cstdio>

void companionComplain(const QString &text)
{
    std::fprintf(stderr, "quillet-analysis: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

double playSpeedPercent(const AnalysisCommand &play, bool *valid)
{
    bool ok = false;
    // No argument reads as 0 and so falls back to 100, like a non-number. valid is true for any
    // positive number even when clamped: "1000" gives 400, "5" gives 10, and "abc" gives 100 with
    // valid false.
    const double d = play.args.isEmpty() ? 0.0 : play.args[0].toDouble(&ok);
    if (valid)
        *valid = ok && d > 0;
    if (!ok || d <= 0)
        return 100.0;
    return std::clamp(d, 10.0, 400.0);
}

CompanionOutcome runAnalysisCommands(const AnalysisList &list, CompanionActions &actions,
                                     const std::function<void(const QString &)> &complain)
{
    CompanionOutcome out;
    const QMap<int, QString> &files = list.audioFiles();
    // Until a SelectFile says otherwise, Play plays the first entry.
    int selected = files.isEmpty() ? -1 : files.firstKey();
    for (const AnalysisCommand &c : list.commands()) {
        // SIGTERM or SIGINT: what is left undone stays undone.
        if (quitSignal())
            break;
        if (c.is("SelectFile")) {
            bool ok = false;
            const int n = c.args.value(0).toInt(&ok);
            // A missing argument reads as an empty string and fails toInt. The earlier selection
            // stays, and the exit code is untouched.
            if (!ok || !files.contains(n)) {
                complain(QStringLiteral("%1: no such audio file entry; the selection is unchanged.").arg(c.text));
                continue;
            }
            selected = n;
        } else if (c.is("Play")) {
            bool valid = false;
            const double speed = playSpeedPercent(c, &valid);
            if (!valid)
                complain(QStringLiteral("%1: the speed is not a positive number; playing at normal speed.").arg(c.text));
            if (selected < 0) {
                complain(QStringLiteral("%1: the list names no audio file.").arg(c.text));
                out.exitCode = 1;
                continue;
            }
            QString err;
            // A failed playback sets exit code 1, but later commands still run.
            if (!actions.playFile(files.value(selected), speed, &err)) {
                complain(QStringLiteral("%1: %2").arg(c.text, err));
                out.exitCode = 1;
            }
        } else if (c.is("DisplayPlot")) {
            if (c.args.value(0).compare(QLatin1String("Pitch"), Qt::CaseInsensitive) != 0) {
                complain(QStringLiteral("%1: only the pitch plot is available; ignored.").arg(c.text));
                continue;
            }
            // Later pitch plots are dropped without a complaint.
            if (out.windowShown) // one window shows every file already
                continue;
            // Every audio file entry goes in, in ascending number order, whatever the selection.
            actions.displayPitchPlot(files.values(), list.placement());
            out.windowShown = true;
        } else if (c.is("Return")) {
            // Only recorded: its arguments are not read, and later commands still run.
            out.returnRequested = true;
        } else {
            complain(QStringLiteral("%1: unknown command; ignored.").arg(c.text));
        }
    }
    return out;
}
