// Pictures of the shell's windows for a person to look at (real windows
// under Xvfb when a display is there).
#include "shell/AboutDialog.h"
#include "shell/HyperLinkLabel.h"
#include "foundation/QuilletChild.h"
#include "shell/HelpWindow.h"
#include "foundation/SettingsFile.h"
#include "shell/MainMenu.h"
#include "shell/MainWindow.h"
#include "wordlists/WordListCatalogue.h"
#include "support/Screenshot.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QToolBar>
#include <QImage>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

TEST(Screenshots, FrameWithMainMenu)
{
    TempProgramFolder dir;
    dir.write(QStringLiteral("Quillet.ini"), "");
    dir.write(QStringLiteral("a.xml"), "x");
    MainWindow frame;
    frame.TempFolderOverride = dir.path(QStringLiteral("tmp"));
    ASSERT_TRUE(frame.Startup());
    gaWordLists = WordListTable{{QStringLiteral("English Consonant Contrasts"), dir.path(QStringLiteral("a.xml"))},
                                {QStringLiteral("Mandarin Tones"), dir.path(QStringLiteral("missing.xml"))}};
    frame.MenuWindow()->SetupWordListOptions();
    // The keyboard's place shows on the first link.
    QApplication::setActiveWindow(&frame);
    frame.MenuWindow()->lnkChart[0]->setFocus(Qt::TabFocusReason);
    QTest::qWait(200);
    const QRect title = frame.MenuWindow()->lnkChart[4]->geometry();
    EXPECT_LE(title.right(), frame.MenuWindow()->width()) << "the long title stays on the page";
    const QString file = SaveScreenshot(&frame, QStringLiteral("frame-main-menu"));
    EXPECT_GT(DistinctColours(file), 20);
    gaWordLists.reset();
    frame.close();
}

TEST(Screenshots, AboutBox)
{
    AboutDialog about;
    about.show();
    QTest::qWait(100);
    const QString file = SaveScreenshot(&about, QStringLiteral("about-box"));
    EXPECT_GT(DistinctColours(file), 10);
}

TEST(Screenshots, HelpOpensAtContents)
{
    // The help book as shipped in the program folder.
    SetProgramFolder(QStringLiteral(QUILLET_PROGRAM_DIR));
    HelpWindow help(nullptr);
    help.ShowContents();
    QTest::qWait(100);
    EXPECT_TRUE(help.Browser()->source().toLocalFile().endsWith(QStringLiteral("help/index.html")));
    EXPECT_TRUE(help.Browser()->toPlainText().contains(QStringLiteral("Contents")));
    SaveScreenshot(&help, QStringLiteral("help-contents"));
    SetProgramFolder(QString());
}

TEST(Screenshots, HelpWithoutItsBook)
{
    TempProgramFolder dir;
    HelpWindow help(nullptr);
    help.ShowContents();
    QTest::qWait(100);
    EXPECT_TRUE(help.Browser()->toPlainText().contains(QStringLiteral("not found")));
    SaveScreenshot(&help, QStringLiteral("help-missing-book"));
}

namespace {
void CopyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir src(from);
    for (const QFileInfo &fi : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (fi.isDir())
            CopyTree(fi.filePath(), to + QLatin1Char('/') + fi.fileName());
        else if (fi.fileName() != QLatin1String("quillet"))
            QFile::copy(fi.filePath(), to + QLatin1Char('/') + fi.fileName());
    }
}
} // namespace

// The shipped program folder, started as a user would, opening a chart and a
// word list from the main menu's links.
TEST(Screenshots, ShippedProgramFolderEndToEnd)
{
    TempProgramFolder dir;
    CopyTree(QStringLiteral(QUILLET_PROGRAM_DIR), dir.path());
    // The shipped settings, not whatever an earlier run left in the build's folder.
    QFile::remove(dir.path(QStringLiteral("Quillet.ini")));
    QFile::copy(QStringLiteral(QUILLET_SOURCE_DIR "/data/Quillet.ini"), dir.path(QStringLiteral("Quillet.ini")));
    // A first-time user would get a modal advice box; this run is not a first time.
    WriteIni(QStringLiteral("Settings"), QStringLiteral("NewUserAdvice"), QStringLiteral("0"),
             dir.path(QStringLiteral("Quillet.ini")));
    MainWindow frame;
    frame.TempFolderOverride = dir.path(QStringLiteral("tmp"));
    ASSERT_TRUE(frame.Startup());
    frame.resize(1000, 720);
    EXPECT_EQ(gsSoundPath, dir.path(QStringLiteral("Sounds/")));
    MainMenu *menu = frame.MenuWindow();
    ASSERT_NE(menu, nullptr);
    ASSERT_GE(WordListCount(), 2);
    for (int k = 4; k <= 4 + WordListCount() && k <= 8; ++k) {
        EXPECT_TRUE(menu->lnkChart[k]->isVisibleTo(menu)) << k;
        EXPECT_TRUE(menu->lnkChart[k]->isEnabled()) << k;
    }
    QTest::qWait(100);
    SaveScreenshot(&frame, QStringLiteral("shipped-main-menu"));

    menu->lnkChart_Click(0);
    QTest::qWait(100);
    ASSERT_NE(frame.ActiveChild(), nullptr);
    EXPECT_EQ(frame.ActiveChild()->Name(), QStringLiteral("frmDispCon"));
    EXPECT_TRUE(frame.TBar->isVisible());
    EXPECT_TRUE(frame.mnuTestAction->isEnabled()); // the shipped samples include Con*.wav
    SaveScreenshot(&frame, QStringLiteral("shipped-consonants"));

    frame.OpenChildWindow(QStringLiteral("frmMenu"));
    menu->lnkChart_Click(4);
    QTest::qWait(100);
    ASSERT_NE(frame.ActiveChild(), nullptr);
    EXPECT_EQ(frame.ActiveChild()->Name(), QStringLiteral("frmWordList"));
    EXPECT_EQ(frame.ActiveChild()->FormTag(), QStringLiteral("0"));
    SaveScreenshot(&frame, QStringLiteral("shipped-wordlist"));
    frame.close();
    gaWordLists.reset();
}
