/*
 * Builds the IPA vowels chart's setup and hands it to ChartWindow, and every field not set keeps
 * Setup's default. Its button list includes Test and TestSeparator, and TestBoard is set. A static
 * initializer registers the window's factory under the same text as its Name.
 */
#include "charts/ui/frmDispVow.h"

#include "app/WindowRegistry.h"

namespace {

ChartWindow::Setup VowelSetup()
{
    ChartWindow::Setup s;
    s.Name = QStringLiteral("frmDispVow");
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

frmDispVow::frmDispVow() : ChartWindow(VowelSetup()) {}

static const bool frmDispVow_registered =
    WindowRegistry::Register(QStringLiteral("frmDispVow"), &ChartWindow::Create<frmDispVow>);
