/*
 * Builds the IPA suprasegmentals chart as a ChartWindow configured by supraSegSetup(). It
 * registers a factory under the chart's window name.
 */
#include "charts/ui/SuprasegmentalsChartWindow.h"

#include "foundation/WindowRegistry.h"
#include "foundation/WindowNames.h"

namespace {

ChartWindow::Setup supraSegSetup()
{
    ChartWindow::Setup s;
    s.name = QLatin1String(WindowNames::SuprasegmentalsChart);
    s.caption = QStringLiteral("IPA Suprasegmentals");
    s.description = QStringLiteral(":/charts/suprasegmentals.chart");
    s.section = QStringLiteral("SupraSeg");
    s.wavNamePart1 = QStringLiteral("Sseg");
    s.failureMessage = QStringLiteral("Error reading suprasegmental information from the settings file.");
    // No PlayInterVocalic and no Test entries; testBoard is not set for this chart.
    s.buttonSet = QStringLiteral("PlayOnly;PlaySeparator;Record;StopRec;PlayRec;PlayRecSpeaker;RecSeparator;Exit;");
    s.loadWidth = 8550;
    s.loadHeight = 4080;
    s.selectByPressOnLoad = true;
    s.menusLastOnActivate = true;
    s.clickPlaysAtOnce = true;
    s.modifiersStopAfterEnter = true;
    // The printed title is wider than the window caption and names tones and word accents as well.
    s.printTitle = QStringLiteral("IPA Suprasegmentals, Tones and Word Accents");
    return s;
}

} // namespace

// All the window's behaviour comes from ChartWindow and the setup passed here.
SuprasegmentalsChartWindow::SuprasegmentalsChartWindow() : ChartWindow(supraSegSetup()) {}

// Registration runs in this constant's initializer.
static const bool registered =
    WindowRegistry::registerFactory(QLatin1String(WindowNames::SuprasegmentalsChart), &ChartWindow::newWindow<SuprasegmentalsChartWindow>);
