#include "charts/ui/ConsonantChartWindow.h"

#include "foundation/WindowRegistry.h"
#include "foundation/WindowNames.h"

namespace {

ChartWindow::Setup ConsonantSetup()
{
    ChartWindow::Setup s;
    s.Name = QLatin1String(WindowNames::ConsonantChart);
    s.Caption = QStringLiteral("IPA Consonants");
    s.Description = QStringLiteral(":/charts/consonants.chart");
    s.Section = QStringLiteral("Consonants");
    s.WavNamePart1 = QStringLiteral("Con");
    s.FailureMessage = QStringLiteral("Error reading consonant information from the settings file.");
    s.ButtonSet = QStringLiteral("PlayOnly;PlayInterVocalic;PlaySeparator;Record;StopRec;PlayRec;PlayRecSpeaker;"
                                 "RecSeparator;Test;TestSeparator;Exit;");
    s.LoadWidth = 9045;
    s.LoadHeight = 5550;
    s.SendCellsToBack = true;
    s.TestBoard = true;
    s.ShiftEnterInContext = true;
    s.PrintTitle = QStringLiteral("IPA Consonants");
    return s;
}

} // namespace

ConsonantChartWindow::ConsonantChartWindow() : ChartWindow(ConsonantSetup()) {}

static const bool registered =
    WindowRegistry::Register(QLatin1String(WindowNames::ConsonantChart), &ChartWindow::Create<ConsonantChartWindow>);
