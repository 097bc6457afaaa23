#include "charts/ui/VowelChartWindow.h"

#include "foundation/WindowRegistry.h"
#include "foundation/WindowNames.h"

namespace {

ChartWindow::Setup VowelSetup()
{
    ChartWindow::Setup s;
    s.Name = QLatin1String(WindowNames::VowelChart);
    s.Caption = QStringLiteral("IPA Vowels");
    s.Description = QStringLiteral(":/charts/vowels.chart");
    s.Section = QStringLiteral("Vowels");
    s.WavNamePart1 = QStringLiteral("Vow");
    s.FailureMessage = QStringLiteral("Error reading vowel information from the settings file.");
    s.ButtonSet = QStringLiteral("PlayOnly;PlaySeparator;Record;StopRec;PlayRec;PlayRecSpeaker;"
                                 "RecSeparator;Test;TestSeparator;Exit;");
    s.TestBoard = true;
    s.ClickPlaysAtOnce = true;
    s.ModifiersIgnoreKeys = true;
    s.PrintTitle = QStringLiteral("IPA Vowels");
    return s;
}

} // namespace

VowelChartWindow::VowelChartWindow() : ChartWindow(VowelSetup()) {}

static const bool registered =
    WindowRegistry::Register(QLatin1String(WindowNames::VowelChart), &ChartWindow::Create<VowelChartWindow>);
