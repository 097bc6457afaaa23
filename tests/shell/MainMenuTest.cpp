// The main menu from the keyboard, with long list titles, and with links to
// windows that are not there yet.
#include "foundation/WindowRegistry.h"
#include "shell/HyperLinkLabel.h"
#include "shell/HelpWindow.h"
#include "shell/MainMenu.h"
#include "shell/MainWindow.h"
#include "wordlists/WordListCatalogue.h"
#include "support/TempProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QMenu>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct MenuOnFrame {
    MenuOnFrame()
    {
        dir.write(QStringLiteral("Quillet.ini"), "");
        frame = std::make_unique<MainWindow>();
        frame->tempFolderOverride = dir.path(QStringLiteral("tmp"));
        started = frame->startup();
        QApplication::setActiveWindow(frame.get());
    }
    ~MenuOnFrame()
    {
        frame->close();
        frame.reset();
        wordListCatalogue().reset();
    }
    MainMenu *menu() const { return frame->menuWindow(); }
    QWidget *focused() const { return QApplication::focusWidget(); }

    TempProgramFolder dir;
    std::unique_ptr<MainWindow> frame;
    bool started = false;
};

QImage grab(QWidget *w)
{
    return w->grab().toImage();
}

} // namespace

TEST(MainMenuKeyboard, TabAndArrowsWalkTheLinksInReadingOrderAndEnterOrSpaceTakeThem)
{
    MenuOnFrame f;
    ASSERT_TRUE(f.started);
    MainMenu *m = f.menu();
    f.dir.write(QStringLiteral("french.xml"), "<x/>");
    wordListCatalogue() = WordListTable{{QStringLiteral("French"), f.dir.path(QStringLiteral("french.xml"))}};
    m->setupWordListOptions();
    m->chartLink[0]->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(f.focused(), m->chartLink[0]);

    // Tab: the IPA charts, then the word list; the hidden scroll links are
    // passed over.
    QStringList tabbed;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(f.focused(), Qt::Key_Tab);
        tabbed << f.focused()->objectName();
    }
    EXPECT_EQ(tabbed, QStringList({"chartLink1", "chartLink2", "chartLink3", "chartLink4"}))
        << tabbed.join(',').toStdString();
    QTest::keyClick(f.focused(), Qt::Key_Backtab);
    EXPECT_EQ(f.focused(), m->chartLink[3]);

    // Arrows step through the same order, both ways, round the ends.
    m->chartLink[0]->setFocus(Qt::TabFocusReason);
    const struct {
        Qt::Key key;
        const char *to;
    } steps[] = {{Qt::Key_Down, "chartLink1"}, {Qt::Key_Right, "chartLink2"}, {Qt::Key_Up, "chartLink1"},
                 {Qt::Key_Left, "chartLink0"}, {Qt::Key_Up, "chartLink14"},   {Qt::Key_Down, "chartLink0"}};
    for (const auto &s : steps) {
        QTest::keyClick(f.focused(), s.key);
        EXPECT_EQ(f.focused()->objectName(), s.to) << s.to;
    }

    // Enter and Space take the link with the focus: the word list opens once
    // and is brought forward after that.
    int clicks = 0;
    QObject::connect(m->chartLink[4], &HyperLinkLabel::clicked, [&] { ++clicks; });
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        f.frame->openChildWindow(QStringLiteral("frmMenu"));
        m->chartLink[4]->setFocus(Qt::TabFocusReason);
        QTest::keyClick(m->chartLink[4], key);
        ASSERT_NE(f.frame->activeChild(), nullptr);
        EXPECT_EQ(f.frame->activeChild()->name(), QStringLiteral("frmWordList"));
    }
    EXPECT_EQ(clicks, 3);
}

TEST(MainMenuKeyboard, TheLinkWithTheFocusIsMarked)
{
    MenuOnFrame f;
    HyperLinkLabel *link = f.menu()->chartLink[1];
    f.menu()->chartLink[0]->setFocus(Qt::TabFocusReason);
    const QImage without = grab(link);
    link->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(link->hasFocus());
    const QImage with = grab(link);
    ASSERT_EQ(with.size(), without.size());
    int changed = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            changed += with.pixel(x, y) != without.pixel(x, y);
    EXPECT_GT(changed, with.width()) << "a visible mark, not a pixel or two";
    int topEdge = 0; // the dotted frame runs round the edge
    for (int x = 0; x < with.width(); ++x)
        topEdge += with.pixel(x, 0) != without.pixel(x, 0);
    EXPECT_GT(topEdge, with.width() / 4);
}

// A long title at the default frame size stays inside the page, cut with an
// ellipsis; the tooltip holds it whole, and a wider page shows it whole.
TEST(MainMenuLayout, LongListTitlesFitThePage)
{
    const QString title = QStringLiteral("English Consonant Contrasts of the Northern Dialects");
    MenuOnFrame f;
    f.dir.write(QStringLiteral("long.xml"), "<x/>");
    wordListCatalogue() = WordListTable{{title, f.dir.path(QStringLiteral("long.xml"))}};
    MainMenu *m = f.menu();
    m->setupWordListOptions();
    QApplication::processEvents();
    HyperLinkLabel *link = m->chartLink[4];
    EXPECT_LE(link->geometry().right(), m->width()) << "runs past the right edge";
    EXPECT_TRUE(link->text().endsWith(QChar(0x2026))) << link->text().toStdString();
    EXPECT_TRUE(link->toolTip().contains(title));

    f.frame->resize(1600, 900);
    QApplication::processEvents();
    EXPECT_EQ(link->text(), title);
    EXPECT_LE(link->geometry().right(), m->width());
}

// The links ask for a family that is installed, so measuring and drawing
// them needs no font substitution; at the first platform's 14.25 points.
TEST(MainMenuLayout, LinksAreInAnInstalledFamily)
{
    MenuOnFrame f;
    MainMenu *m = f.menu();
    QList<HyperLinkLabel *> links(std::begin(m->chartLink), std::end(m->chartLink));
    links << m->upDownLink[0] << m->upDownLink[1];
    for (HyperLinkLabel *l : links) {
        SCOPED_TRACE(l->objectName().toStdString());
        EXPECT_EQ(QFontInfo(l->font()).family(), l->font().family());
    }
    EXPECT_EQ(m->chartLink[0]->font().pointSizeF(), 14.25);
}

// Links to windows that do not exist yet look dead, not live: greyed, and
// nothing happens on a click; the same for the Americanist popup entries.
TEST(MainMenuLayout, LinksToMissingWindowsAreGreyed)
{
    MenuOnFrame f;
    MainMenu *m = f.menu();
    for (int i : {0, 1, 2, 3, 9, 10, 11, 12, 13, 14})
        EXPECT_TRUE(m->chartLink[i]->isEnabled()) << i;
    for (QMenu *popup : {f.frame->brenlowConsMenu, f.frame->brenlowVowsMenu})
        for (QAction *a : popup->actions())
            EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();

    // A window that is not there (left out of a build) is shown greyed; a
    // pop-up link stays live while either of its windows exists.
    const QStringList gone{QStringLiteral("frmDiagArtrs"), QStringLiteral("frmDispAmerCon"),
                           QStringLiteral("frmDispAmerCon2"), QStringLiteral("frmDispAmerVow")};
    QList<WindowRegistry::Factory> saved;
    for (const QString &name : gone) {
        saved << WindowRegistry::find(name);
        ASSERT_TRUE(saved.back()) << name.toStdString();
        WindowRegistry::unregister(name);
    }
    MainMenu another;
    EXPECT_FALSE(another.chartLink[9]->isEnabled());
    EXPECT_TRUE(another.chartLink[10]->isEnabled());
    EXPECT_FALSE(another.chartLink[11]->isEnabled()) << "neither consonant window";
    EXPECT_TRUE(another.chartLink[12]->isEnabled()) << "one vowel window left";
    for (int i = 0; i < gone.size(); ++i)
        WindowRegistry::registerFactory(gone[i], saved[i]);
}

// The help window opens centred on the frame, closes with Escape and Ctrl+W,
// and says so when the help book is missing.
TEST(HelpWindow, CentredClosedFromTheKeyboardAndClearWhenTheBookIsMissing)
{
    MenuOnFrame f;
    f.frame->move(200, 150);
    for (const QKeySequence &close : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        SCOPED_TRACE(close.toString().toStdString());
        HelpWindow help(f.frame.get());
        help.showContents();
        QApplication::setActiveWindow(&help);
        QApplication::processEvents();
        EXPECT_TRUE(help.browser()->toPlainText().contains(QStringLiteral("not found"))) << "no blank window";
        EXPECT_TRUE(help.browser()->toPlainText().contains(f.dir.path(QStringLiteral("help"))));
        const QPoint helpCentre = help.frameGeometry().center();
        const QPoint frameCentre = f.frame->frameGeometry().center();
        EXPECT_LE((helpCentre - frameCentre).manhattanLength(), 2)
            << "help at " << helpCentre.x() << "," << helpCentre.y();
        QTest::keySequence(help.browser(), close);
        QApplication::processEvents();
        EXPECT_FALSE(help.isVisible());
    }
}
