/*
 * Builds the IPA consonant chart as a ChartWindow whose behaviour comes entirely from the Setup
 * record returned by consonantSetup(). It also registers a factory under the chart's window name,
 * so the window registry can create the chart by that name.
 */
#include "charts/ui/ConsonantChartWindow.h"

#include "foundation/WindowRegistry.h"
#include "foundation/WindowNames.h"

namespace {

ChartWindow::Setup consonantSetup()
{
    ChartWindow::Setup s;
    s.name = QLatin1String(WindowNames::ConsonantChart);
    s.caption = QStringLiteral("IPA Consonants");
    s.description = QStringLiteral(":/charts/consonants.chart");
    s.section = QStringLiteral("Consonants");
    s.wavNamePart1 = QStringLiteral("Con");
    s.failureMessage = QStringLiteral("Error reading consonant information from the settings file.");
    // Toolbar entries, separated by semicolons and kept in order. Unlike the diacritics set, this
    // one includes Test and TestSeparator, alongside testBoard below.
    s.buttonSet = QStringLiteral("PlayOnly;PlayInterVocalic;PlaySeparator;Record;StopRec;PlayRec;PlayRecSpeaker;"
                                 "RecSeparator;Test;TestSeparator;Exit;");
    s.loadWidth = 9045;
    s.loadHeight = 5550;
    s.sendCellsToBack = true;
    s.testBoard = true;
    s.shiftEnterInContext = true;
    s.printTitle = QStringLiteral("IPA Consonants");
    return s;
}

} // namespace

// The constructor only hands the setup to the base class.
ConsonantChartWindow::ConsonantChartWindow() : ChartWindow(consonantSetup()) {}

// The constant exists so that its initializer calls registerFactory when the program's statics are
// initialised.
static const bool registered =
    WindowRegistry::registerFactory(QLatin1String(WindowNames::ConsonantChart), &ChartWindow::newWindow<ConsonantChartWindow>);
