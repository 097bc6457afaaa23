#include "charts/ui/DiacriticsChartWindow.h"

#include "foundation/WindowRegistry.h"
#include "foundation/WindowNames.h"

namespace {

ChartWindow::Setup DiacriticSetup()
{
    ChartWindow::Setup s;
    s.Name = QLatin1String(WindowNames::DiacriticsChart);
    s.Caption = QStringLiteral("IPA Diacritics");
    s.Description = QStringLiteral(":/charts/diacritics.chart");
    s.Section = QStringLiteral("Diacritics");
    s.WavNamePart1 = QStringLiteral("Dia");
    s.FailureMessage = QStringLiteral("Error reading diacritic information from the settings file.");
    s.ButtonSet = QStringLiteral("PlayOnly;PlayInterVocalic;PlaySeparator;Record;StopRec;PlayRec;PlayRecSpeaker;"
                                 "RecSeparator;Exit;");
    s.LoadWidth = 8115;
    s.LoadHeight = 5010;
    s.SendCellsToBack = true;
    s.SelectByPressOnLoad = true;
    s.MenusLastOnActivate = true;
    s.InContextCheck = true;
    s.ModifiersStopAfterEnter = true;
    s.ShiftEnterInContext = true;
    s.PrintTitle = QStringLiteral("IPA Diacritics");
    return s;
}

} // namespace

DiacriticsChartWindow::DiacriticsChartWindow() : ChartWindow(DiacriticSetup()) {}

static const bool registered =
    WindowRegistry::Register(QLatin1String(WindowNames::DiacriticsChart), &ChartWindow::Create<DiacriticsChartWindow>);
