// libFuzzer target: any bytes as the analysis program's list file. A list
// that parses is carried out with actions that only note what they are
// asked, so every command path runs without sound or windows.
#include <QCoreApplication>
#include <cstdint>
#include <cstdlib>

#include "analysis/companion/CompanionCommands.h"
#include "analysis/companion/AnalysisList.h"

namespace {

class NotingActions : public CompanionActions {
public:
    bool playFile(const QString &sFile, double dSpeedPercent, QString *) override
    {
        // The speed reaching the player is always one it can use.
        if (!(dSpeedPercent >= 10.0 && dSpeedPercent <= 400.0))
            std::abort();
        return !sFile.isEmpty();
    }
    void displayPitchPlot(const QStringList &, const std::optional<QRect> &placement) override
    {
        if (placement && (placement->width() <= 0 || placement->height() <= 0))
            std::abort();
        ++windows;
    }
    int windows = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    AnalysisList list;
    QString error;
    const bool ok = list.parse(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), &error);
    if (!ok) {
        if (error.isEmpty())
            std::abort(); // a refusal always says why
        return 0;
    }
    if (list.commands().isEmpty())
        std::abort();
    (void)list.hidden();
    (void)list.placement();
    NotingActions actions;
    const CompanionOutcome out = runAnalysisCommands(list, actions, [](const QString &) {});
    if (actions.windows > 1 || out.windowShown != (actions.windows == 1))
        std::abort(); // one window shows every file
    return 0;
}
