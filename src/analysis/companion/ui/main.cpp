// quillet-analysis -l <list file>: slowed replay and pitch graphs for the
// files a list file names, as the word list window hands them off.
#include "analysis/companion/basCompanionCommands.h"
#include "analysis/companion/clsAnalysisList.h"
#include "analysis/companion/clsSoundData.h"
#include "analysis/companion/clsStretchPlayer.h"
#include "analysis/companion/ui/frmPitchPlot.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

void Complain(const QString &s)
{
    std::fprintf(stderr, "quillet-analysis: %s\n", s.toLocal8Bit().constData());
    std::fflush(stderr);
}

bool CanShowWindows()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// A message nobody sees on the console (the hand-off starts us detached)
// also goes into a box when there is a screen to show it on.
int Fail(int argc, char **argv, const QString &sMessage)
{
    Complain(sMessage);
    if (CanShowWindows() && qgetenv("QT_QPA_PLATFORM") != "offscreen") {
        QApplication app(argc, argv);
        QMessageBox::information(nullptr, QStringLiteral("Quillet analysis"), sMessage);
    }
    return 1;
}

// Plays to the end before the next command runs.
class BlockingPlayer : public CompanionActions {
public:
    bool PlayFile(const QString &sFile, double dSpeedPercent, QString *psError) override
    {
        clsSoundData sound;
        if (!sound.Load(sFile, psError) || !m_player.Start(sound.Samples(), sound.Rate(), dSpeedPercent, psError))
            return false;
        m_player.WaitToEnd();
        return true;
    }
    void DisplayPitchPlot(const QStringList &files, const std::optional<QRect> &placement) override
    {
        m_window = new frmPitchPlot(files);
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        if (placement)
            m_window->setGeometry(*placement);
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
        // QUILLET_ANALYSIS_SNAPSHOT=<file.png>: save a picture of the window
        // and end, for documentation and for checking a hand-off end to end.
        const QString snapshot = qEnvironmentVariable("QUILLET_ANALYSIS_SNAPSHOT");
        if (!snapshot.isEmpty())
            QTimer::singleShot(300, m_window, [w = m_window, snapshot] {
                const bool saved = w->grab().save(snapshot);
                if (!saved)
                    Complain(QStringLiteral("Cannot save the picture %1").arg(snapshot));
                QCoreApplication::exit(saved ? 0 : 1);
            });
    }

private:
    clsStretchPlayer m_player;
    QPointer<frmPitchPlot> m_window;
};

} // namespace

int main(int argc, char **argv)
{
    QString listFile;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        if (a == "-l" && i + 1 < argc)
            listFile = QString::fromLocal8Bit(argv[++i]);
        else if (a.startsWith("-l") && a.size() > 2)
            listFile = QString::fromLocal8Bit(a.mid(2));
    }
    if (listFile.isEmpty())
        return Fail(argc, argv, QStringLiteral("Usage: quillet-analysis -l <list file>"));

    clsAnalysisList list;
    QString error;
    if (!list.Load(listFile, &error))
        return Fail(argc, argv, error);
    for (const QString &w : list.Warnings())
        Complain(w);

    bool wantsWindow = false;
    for (const AnalysisCommand &c : list.Commands())
        wantsWindow = wantsWindow || c.Is("DisplayPlot");
    if (wantsWindow && !CanShowWindows())
        return Fail(argc, argv, QStringLiteral("There is no display to show the pitch plot on."));

    // Slowed replay alone needs no window system at all: it starts sooner so.
    std::unique_ptr<QCoreApplication> app;
    if (wantsWindow)
        app = std::make_unique<QApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillet analysis"));

    BlockingPlayer actions;
    const CompanionOutcome out = RunAnalysisCommands(list, actions, Complain);
    if (out.windowShown)
        return QCoreApplication::exec();
    return out.exitCode;
}
