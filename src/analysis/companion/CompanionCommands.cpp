#include "analysis/companion/CompanionCommands.h"

#include "analysis/companion/CompanionSignals.h"

#include <algorithm>
#include <cstdio>

void CompanionComplain(const QString &sText)
{
    std::fprintf(stderr, "quillet-analysis: %s\n", sText.toLocal8Bit().constData());
    std::fflush(stderr);
}

double PlaySpeedPercent(const AnalysisCommand &play, bool *pbValid)
{
    bool ok = false;
    const double d = play.args.isEmpty() ? 0.0 : play.args[0].toDouble(&ok);
    if (pbValid)
        *pbValid = ok && d > 0;
    if (!ok || d <= 0)
        return 100.0;
    return std::clamp(d, 10.0, 400.0);
}

CompanionOutcome RunAnalysisCommands(const AnalysisList &list, CompanionActions &actions,
                                     const std::function<void(const QString &)> &sComplain)
{
    CompanionOutcome out;
    const QMap<int, QString> &files = list.AudioFiles();
    // Until a SelectFile says otherwise, Play plays the first entry.
    int selected = files.isEmpty() ? -1 : files.firstKey();
    for (const AnalysisCommand &c : list.Commands()) {
        // SIGTERM or SIGINT: what is left undone stays undone.
        if (QuitSignal())
            break;
        if (c.Is("SelectFile")) {
            bool ok = false;
            const int n = c.args.value(0).toInt(&ok);
            if (!ok || !files.contains(n)) {
                sComplain(QStringLiteral("%1: no such audio file entry; the selection is unchanged.").arg(c.text));
                continue;
            }
            selected = n;
        } else if (c.Is("Play")) {
            bool valid = false;
            const double speed = PlaySpeedPercent(c, &valid);
            if (!valid)
                sComplain(QStringLiteral("%1: the speed is not a positive number; playing at normal speed.").arg(c.text));
            if (selected < 0) {
                sComplain(QStringLiteral("%1: the list names no audio file.").arg(c.text));
                out.exitCode = 1;
                continue;
            }
            QString err;
            if (!actions.PlayFile(files.value(selected), speed, &err)) {
                sComplain(QStringLiteral("%1: %2").arg(c.text, err));
                out.exitCode = 1;
            }
        } else if (c.Is("DisplayPlot")) {
            if (c.args.value(0).compare(QLatin1String("Pitch"), Qt::CaseInsensitive) != 0) {
                sComplain(QStringLiteral("%1: only the pitch plot is available; ignored.").arg(c.text));
                continue;
            }
            if (out.windowShown) // one window shows every file already
                continue;
            actions.DisplayPitchPlot(files.values(), list.Placement());
            out.windowShown = true;
        } else if (c.Is("Return")) {
            out.returnRequested = true;
        } else {
            sComplain(QStringLiteral("%1: unknown command; ignored.").arg(c.text));
        }
    }
    return out;
}
