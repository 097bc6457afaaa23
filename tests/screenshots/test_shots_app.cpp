// Pictures of the shell's windows for a person to look at (real windows
// under Xvfb when a display is there).
#include "app/frmHelpAbout.h"
#include "app/frmHelpViewer.h"
#include "app/frmMenu.h"
#include "app/mdiQuilletCharts.h"
#include "prefs/basWordListCatalogue.h"
#include "support/Screenshot.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {
// The picture is not blank: more than a handful of distinct colours.
int DistinctColours(const QString &file)
{
    QImage img(file);
    QSet<QRgb> colours;
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3)
            colours.insert(img.pixel(x, y));
    return colours.size();
}
} // namespace

TEST(Screenshots, FrameWithMainMenu)
{
    TempProgramFolder dir;
    dir.write(QStringLiteral("Quillet.ini"), "");
    dir.write(QStringLiteral("a.xml"), "x");
    mdiQuilletCharts frame;
    frame.TempFolderOverride = dir.path(QStringLiteral("tmp"));
    ASSERT_TRUE(frame.Startup());
    gaWordLists = WordListTable{{QStringLiteral("English Vowel Contrasts"), dir.path(QStringLiteral("a.xml"))},
                                {QStringLiteral("Mandarin Tones"), dir.path(QStringLiteral("missing.xml"))}};
    frame.MainMenu()->SetupWordListOptions();
    QTest::qWait(200);
    const QString file = SaveScreenshot(&frame, QStringLiteral("frame-main-menu"));
    EXPECT_GT(DistinctColours(file), 20);
    gaWordLists.reset();
    frame.close();
}

TEST(Screenshots, AboutBox)
{
    frmHelpAbout about;
    about.show();
    QTest::qWait(100);
    const QString file = SaveScreenshot(&about, QStringLiteral("about-box"));
    EXPECT_GT(DistinctColours(file), 10);
}

TEST(Screenshots, HelpOpensAtContents)
{
    // The help book as shipped in the program folder.
    SetProgramFolder(QStringLiteral(QUILLET_PROGRAM_DIR));
    frmHelpViewer help(nullptr);
    help.ShowContents();
    QTest::qWait(100);
    EXPECT_TRUE(help.Browser()->source().toLocalFile().endsWith(QStringLiteral("help/index.html")));
    EXPECT_TRUE(help.Browser()->toPlainText().contains(QStringLiteral("Contents")));
    SaveScreenshot(&help, QStringLiteral("help-contents"));
    SetProgramFolder(QString());
}
