/*
 * Builds the IPA suprasegmentals chart's setup and hands it to ChartWindow, and every field not
 * set keeps Setup's default. Unlike the caption, the printed title also names tones and word
 * accents. A static initializer registers the window's factory under the same text as its Name.
 */
#include "charts/ui/frmDispSSeg.h"

#include "app/WindowRegistry.h"

namespace {

ChartWindow::Setup SupraSegSetup()
{
    ChartWindow::Setup s;
    s.Name = QStringLiteral("frmDispSSeg");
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

frmDispSSeg::frmDispSSeg() : ChartWindow(SupraSegSetup()) {}

// The bool exists only so that this registration call runs during static initialization.
static const bool frmDispSSeg_registered =
    WindowRegistry::Register(QStringLiteral("frmDispSSeg"), &ChartWindow::Create<frmDispSSeg>);
