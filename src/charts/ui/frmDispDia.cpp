/*
 * Builds the IPA diacritics chart's setup and hands it to ChartWindow. Every field not set here
 * keeps Setup's default. A static initializer registers the window's factory under the same text
 * as its Name.
 */
#include "charts/ui/frmDispDia.h"

#include "app/WindowRegistry.h"

namespace {

ChartWindow::Setup DiacriticSetup()
{
    ChartWindow::Setup s;
    s.Name = QStringLiteral("frmDispDia");
    s.Caption = QStringLiteral("IPA Diacritics");
    s.Description = QStringLiteral(":/charts/diacritics.chart");
    s.Section = QStringLiteral("Diacritics");
    s.WavNamePart1 = QStringLiteral("Dia");
    s.FailureMessage = QStringLiteral("Error reading diacritic information from the settings file.");
    // One string of button names, each ended by ';'. The two literals are joined into one at
    // compile time.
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

frmDispDia::frmDispDia() : ChartWindow(DiacriticSetup()) {}

static const bool frmDispDia_registered =
    WindowRegistry::Register(QStringLiteral("frmDispDia"), &ChartWindow::Create<frmDispDia>);
