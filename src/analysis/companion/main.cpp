// quillet-analysis -l <list file>: slowed replay and pitch graphs for the
// files a list file names, as the word list window hands them off.
//
// Slowed replay must be heard at once, so this program links no window
// system: the pitch window and message boxes live in the module
// quillet-analysis-window beside it, loaded only when they are needed.
#include "analysis/companion/CompanionModule.h"
#include "analysis/companion/CompanionCommands.h"
#include "analysis/companion/CompanionSignals.h"
#include "analysis/companion/AnalysisList.h"
#include "analysis/companion/PlayingActions.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace {

bool canShowWindows()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QFunctionPointer windowModule(const char *symbol, QString *error)
{
    static QLibrary module(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() +
                           QStringLiteral("/quillet-analysis-window"));
    if (!module.isLoaded() && !module.load()) {
        *error = module.errorString();
        return nullptr;
    }
    return module.resolve(symbol);
}

// A message nobody sees on the console (the hand-off starts us detached)
// also goes into a box when there is a screen to show it on.
int fail(int &argc, char **argv, const QString &message, bool toConsole = true)
{
    if (toConsole)
        companionComplain(message);
    if (quitSignal())
        return quitExitCode();
    if (canShowWindows() &&
        (qgetenv("QT_QPA_PLATFORM") != "offscreen" || qEnvironmentVariableIsSet("QUILLET_ANALYSIS_SNAPSHOT"))) {
        QString err;
        if (auto show = reinterpret_cast<CompanionMessageFn>(windowModule(kCompanionMessageSymbol, &err)))
            show(&argc, argv, message.toUtf8().constData());
    }
    return quitSignal() ? quitExitCode() : 1;
}

} // namespace

int main(int argc, char **argv)
{
    installQuitSignals();
    QString listFile;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        if (a == "-l" && i + 1 < argc)
            listFile = QString::fromLocal8Bit(argv[++i]);
        else if (a.startsWith("-l") && a.size() > 2)
            listFile = QString::fromLocal8Bit(a.mid(2));
    }
    if (listFile.isEmpty())
        return fail(argc, argv, QStringLiteral("Usage: quillet-analysis -l <list file>"));

    AnalysisList list;
    QString error;
    if (!list.load(listFile, &error))
        return fail(argc, argv, error);
    for (const QString &w : list.warnings())
        companionComplain(w);

    bool wantsWindow = false;
    for (const AnalysisCommand &c : list.commands())
        wantsWindow = wantsWindow || c.is("DisplayPlot");
    if (wantsWindow) {
        if (!canShowWindows())
            return fail(argc, argv, QStringLiteral("There is no display to show the pitch plot on."));
        auto run = reinterpret_cast<CompanionWindowFn>(windowModule(kCompanionWindowSymbol, &error));
        if (!run)
            return fail(argc, argv, QStringLiteral("Cannot load the pitch window: %1").arg(error));
        return run(&argc, argv, &list);
    }

    // The sound system starts while the sound file is read.
    PlayingActions actions(true);
    actions.prepare();
    int exitCode = 0;
    QStringList said;
    {
        QCoreApplication app(argc, argv);
        exitCode = runAnalysisCommands(list, actions, [&said](const QString &s) {
                       companionComplain(s);
                       said << s;
                   }).exitCode;
    }
    if (quitSignal())
        return quitExitCode();
    // Started from the word list with no console to read, a replay that
    // could not be heard says why where the user is looking.
    if (exitCode != 0 && !said.isEmpty())
        return fail(argc, argv, QStringLiteral("The word could not be played as asked.\n\n") + said.join(QLatin1Char('\n')),
                    false);
    return exitCode;
}
