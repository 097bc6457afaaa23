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
    // An empty settings file and a one-character word list; the catalogue's second entry points at
    // a file that is never written.
    dir.write(QStringLiteral("Quillet.ini"), "");
    dir.write(QStringLiteral("a.xml"), "x");
    MainWindow frame;
    // The temporary folder is set before startup, which is when it is used.
    frame.tempFolderOverride = dir.path(QStringLiteral("tmp"));
    ASSERT_TRUE(frame.startup());
    // The catalogue is replaced after startup, and setupWordListOptions rebuilds the menu's
    // word-list links from it; it is global, so reset() is called before the test ends.
    wordListCatalogue() = WordListTable{{QStringLiteral("English Consonant Contrasts"), dir.path(QStringLiteral("a.xml"))},
                                {QStringLiteral("Mandarin Tones"), dir.path(QStringLiteral("missing.xml"))}};
    frame.menuWindow()->setupWordListOptions();
    // The keyboard's place shows on the first link.
    QApplication::setActiveWindow(&frame);
    // The window is made active first, because focus is only shown in the active window.
    frame.menuWindow()->chartLink[0]->setFocus(Qt::TabFocusReason);
    QTest::qWait(200);
    // Link 4 holds the first word list's title, here the long "English Consonant Contrasts".
    const QRect title = frame.menuWindow()->chartLink[4]->geometry();
    EXPECT_LE(title.right(), frame.menuWindow()->width()) << "the long title stays on the page";
    const QString file = saveScreenshot(&frame, QStringLiteral("frame-main-menu"));
    // More than 20 distinct colours shows a drawn window rather than a blank grab.
    EXPECT_GT(distinctColours(file), 20);
    wordListCatalogue().reset();
    frame.close();
}

TEST(Screenshots, AboutBox)
{
    AboutDialog about;
    about.show();
    QTest::qWait(100);
    const QString file = saveScreenshot(&about, QStringLiteral("about-box"));
    EXPECT_GT(distinctColours(file), 10);
}

TEST(Screenshots, HelpOpensAtContents)
{
    // The help book as shipped in the program folder.
    setProgramFolder(QStringLiteral(QUILLET_PROGRAM_DIR));
    HelpWindow help(nullptr);
    help.showContents();
    QTest::qWait(100);
    // The help opens at index.html under the program folder's help directory.
    EXPECT_TRUE(help.browser()->source().toLocalFile().endsWith(QStringLiteral("help/index.html")));
    EXPECT_TRUE(help.browser()->toPlainText().contains(QStringLiteral("Contents")));
    saveScreenshot(&help, QStringLiteral("help-contents"));
    // Clears the program folder so later tests do not find the shipped help book.
    setProgramFolder(QString());
}

TEST(Screenshots, HelpWithoutItsBook)
{
    // No help book is written into this folder, so showContents must show a "not found" page.
    TempProgramFolder dir;
    HelpWindow help(nullptr);
    help.showContents();
    QTest::qWait(100);
    EXPECT_TRUE(help.browser()->toPlainText().contains(QStringLiteral("not found")));
    saveScreenshot(&help, QStringLiteral("help-missing-book"));
}

namespace {
// Recursive copy that leaves out any file named "quillet" at every level.
void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir src(from);
    for (const QFileInfo &fi : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (fi.isDir())
            copyTree(fi.filePath(), to + QLatin1Char('/') + fi.fileName());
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
    copyTree(QStringLiteral(QUILLET_PROGRAM_DIR), dir.path());
    // The shipped settings, not whatever an earlier run left in the build's folder.
    QFile::remove(dir.path(QStringLiteral("Quillet.ini")));
    // QFile::copy does not overwrite an existing file, hence the remove just before it.
    QFile::copy(QStringLiteral(QUILLET_SOURCE_DIR "/data/Quillet.ini"), dir.path(QStringLiteral("Quillet.ini")));
    // A first-time user would get a modal advice box; this run is not a first time.
    writeIni(QStringLiteral("Settings"), QStringLiteral("NewUserAdvice"), QStringLiteral("0"),
             dir.path(QStringLiteral("Quillet.ini")));
    MainWindow frame;
    frame.tempFolderOverride = dir.path(QStringLiteral("tmp"));
    ASSERT_TRUE(frame.startup());
    frame.resize(1000, 720);
    EXPECT_EQ(appContext().soundFolder, dir.path(QStringLiteral("Sounds/")));
    MainMenu *menu = frame.menuWindow();
    ASSERT_NE(menu, nullptr);
    ASSERT_GE(wordListCount(), 2);
    // Checks the word-list links from index 4 upward, never past 8.
    for (int k = 4; k <= 4 + wordListCount() && k <= 8; ++k) {
        EXPECT_TRUE(menu->chartLink[k]->isVisibleTo(menu)) << k;
        EXPECT_TRUE(menu->chartLink[k]->isEnabled()) << k;
    }
    QTest::qWait(100);
    saveScreenshot(&frame, QStringLiteral("shipped-main-menu"));

    // Link 0 opens the consonant chart.
    menu->chartLinkClicked(0);
    QTest::qWait(100);
    ASSERT_NE(frame.activeChild(), nullptr);
    EXPECT_EQ(frame.activeChild()->name(), QStringLiteral("frmDispCon"));
    EXPECT_TRUE(frame.toolbar->isVisible());
    // Test is enabled only because the copied samples include Con*.wav.
    EXPECT_TRUE(frame.testAction->isEnabled()); // the shipped samples include Con*.wav
    saveScreenshot(&frame, QStringLiteral("shipped-consonants"));

    // The chart is now the active child, so the menu is opened again before its next link is
    // clicked.
    frame.openChildWindow(QStringLiteral("frmMenu"));
    menu->chartLinkClicked(4);
    QTest::qWait(100);
    ASSERT_NE(frame.activeChild(), nullptr);
    EXPECT_EQ(frame.activeChild()->name(), QStringLiteral("frmWordList"));
    // Tag "0" marks the first word list, the one link 4 opens.
    EXPECT_EQ(frame.activeChild()->formTag(), QStringLiteral("0"));
    saveScreenshot(&frame, QStringLiteral("shipped-wordlist"));
    frame.close();
    wordListCatalogue().reset();
}
