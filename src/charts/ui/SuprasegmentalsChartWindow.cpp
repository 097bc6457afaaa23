#include "charts/ui/SuprasegmentalsChartWindow.h"

#include "foundation/WindowRegistry.h"
#include "foundation/WindowNames.h"

namespace {

ChartWindow::Setup SupraSegSetup()
{
    ChartWindow::Setup s;
    s.Name = QLatin1String(WindowNames::SuprasegmentalsChart);
    s.Caption = QStringLiteral("IPA Suprasegmentals");
    s.Description = QStringLiteral(":/charts/suprasegmentals.chart");
    s.Section = QStringLiteral("SupraSeg");
    s.WavNamePart1 = QStringLiteral("Sseg");
    s.FailureMessage = QStringLiteral("Error reading suprasegmental information from the settings file.");
    s.ButtonSet = QStringLiteral("PlayOnly;PlaySeparator;Record;StopRec;PlayRec;PlayRecSpeaker;RecSeparator;Exit;");
    s.LoadWidth = 8550;
    s.LoadHeight = 4080;
    s.SelectByPressOnLoad = true;
    s.MenusLastOnActivate = true;
    s.ClickPlaysAtOnce = true;
    s.ModifiersStopAfterEnter = true;
    s.PrintTitle = QStringLiteral("IPA Suprasegmentals, Tones and Word Accents");
    return s;
}

} // namespace

SuprasegmentalsChartWindow::SuprasegmentalsChartWindow() : ChartWindow(SupraSegSetup()) {}

static const bool registered =
    WindowRegistry::Register(QLatin1String(WindowNames::SuprasegmentalsChart), &ChartWindow::Create<SuprasegmentalsChartWindow>);
