// The window half of quillet-analysis, built as the module
// quillet-analysis-window: the pitch window and message boxes, loaded by
// the program only when a list asks for a window.
#include "analysis/companion/CompanionModule.h"
#include "analysis/companion/CompanionCommands.h"
#include "analysis/companion/CompanionSignals.h"
#include "analysis/companion/PlayingActions.h"
#include "analysis/companion/ui/PitchPlotWindow.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace {

class WindowActions : public PlayingActions {
public:
    void displayPitchPlot(const QStringList &files, const std::optional<QRect> &placement) override
    {
        auto *w = new PitchPlotWindow(files);
        w->setAttribute(Qt::WA_DeleteOnClose);
        if (placement)
            w->setGeometry(*placement);
        w->show();
        w->raise();
        w->activateWindow();
        // QUILLET_ANALYSIS_SNAPSHOT=<file.png>: save a picture of the window
        // and end, for documentation and for checking a hand-off end to end.
        const QString snapshot = qEnvironmentVariable("QUILLET_ANALYSIS_SNAPSHOT");
        if (!snapshot.isEmpty())
            QTimer::singleShot(300, w, [w, snapshot] {
                const bool saved = w->grab().save(snapshot);
                if (!saved)
                    companionComplain(QStringLiteral("Cannot save the picture %1").arg(snapshot));
                QCoreApplication::exit(saved ? 0 : 1);
            });
    }
};

} // namespace

extern "C" Q_DECL_EXPORT int quilletAnalysisRunWindow(int *argc, char **argv, const AnalysisList *list)
{
    QApplication app(*argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillet analysis"));
    quitEventLoopsOnSignal([] { QApplication::closeAllWindows(); });
    WindowActions actions;
    const CompanionOutcome out = runAnalysisCommands(*list, actions, companionComplain);
    const int code = out.windowShown && !quitSignal() ? QApplication::exec() : out.exitCode;
    return quitSignal() ? quitExitCode() : code;
}

extern "C" Q_DECL_EXPORT void quilletAnalysisShowMessage(int *argc, char **argv, const char *message)
{
    QApplication app(*argc, argv);
    quitEventLoopsOnSignal();
    QMessageBox box(QMessageBox::Information, QStringLiteral("Quillet analysis"), QString::fromUtf8(message),
                    QMessageBox::Ok);
    // As for the pitch window: a picture of the box instead of waiting for a click.
    const QString snapshot = qEnvironmentVariable("QUILLET_ANALYSIS_SNAPSHOT");
    if (!snapshot.isEmpty())
        QTimer::singleShot(300, &box, [&box, snapshot] {
            if (!box.grab().save(snapshot))
                companionComplain(QStringLiteral("Cannot save the picture %1").arg(snapshot));
            box.accept();
        });
    box.exec();
}
