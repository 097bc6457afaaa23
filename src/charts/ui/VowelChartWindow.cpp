#include "charts/ui/VowelChartWindow.h"

#include "foundation/WindowRegistry.h"
#include "foundation/WindowNames.h"

namespace {

ChartWindow::Setup vowelSetup()
{
    ChartWindow::Setup s;
    s.name = QLatin1String(WindowNames::VowelChart);
    s.caption = QStringLiteral("IPA Vowels");
    s.description = QStringLiteral(":/charts/vowels.chart");
    s.section = QStringLiteral("Vowels");
    s.wavNamePart1 = QStringLiteral("Vow");
    s.failureMessage = QStringLiteral("Error reading vowel information from the settings file.");
    s.buttonSet = QStringLiteral("PlayOnly;PlaySeparator;Record;StopRec;PlayRec;PlayRecSpeaker;"
                                 "RecSeparator;Test;TestSeparator;Exit;");
    s.testBoard = true;
    s.clickPlaysAtOnce = true;
    s.modifiersIgnoreKeys = true;
    s.printTitle = QStringLiteral("IPA Vowels");
    return s;
}

} // namespace

VowelChartWindow::VowelChartWindow() : ChartWindow(vowelSetup()) {}

static const bool registered =
    WindowRegistry::registerFactory(QLatin1String(WindowNames::VowelChart), &ChartWindow::newWindow<VowelChartWindow>);
