/*
 * Builds the IPA diacritics chart as a ChartWindow configured by the Setup record from
 * diacriticSetup(). It registers a factory under the chart's window name, so the window registry
 * can create it by name.
 */
#include "charts/ui/DiacriticsChartWindow.h"

#include "foundation/WindowRegistry.h"
#include "foundation/WindowNames.h"

namespace {

ChartWindow::Setup diacriticSetup()
{
    ChartWindow::Setup s;
    s.name = QLatin1String(WindowNames::DiacriticsChart);
    s.caption = QStringLiteral("IPA Diacritics");
    s.description = QStringLiteral(":/charts/diacritics.chart");
    s.section = QStringLiteral("Diacritics");
    s.wavNamePart1 = QStringLiteral("Dia");
    s.failureMessage = QStringLiteral("Error reading diacritic information from the settings file.");
    // This set has no Test or TestSeparator entries, and testBoard is left unset below.
    s.buttonSet = QStringLiteral("PlayOnly;PlayInterVocalic;PlaySeparator;Record;StopRec;PlayRec;PlayRecSpeaker;"
                                 "RecSeparator;Exit;");
    s.loadWidth = 8115;
    s.loadHeight = 5010;
    s.sendCellsToBack = true;
    s.selectByPressOnLoad = true;
    s.menusLastOnActivate = true;
    s.inContextCheck = true;
    s.modifiersStopAfterEnter = true;
    s.shiftEnterInContext = true;
    s.printTitle = QStringLiteral("IPA Diacritics");
    return s;
}

} // namespace

// All the window's behaviour comes from ChartWindow and the setup passed here.
DiacriticsChartWindow::DiacriticsChartWindow() : ChartWindow(diacriticSetup()) {}

// Registration happens in this constant's initializer, when statics are initialised.
static const bool registered =
    WindowRegistry::registerFactory(QLatin1String(WindowNames::DiacriticsChart), &ChartWindow::newWindow<DiacriticsChartWindow>);
