// The Americanist and Americanist-IPA reference charts: opened from the main
// menu, their captions, toolbar and greyed Test menu, the tab pages, the
// symbol descriptions, the size snap and the frame caption of the large
// consonant chart.
#include "ChartWindowFixture.h"
#include "foundation/ApplicationContext.h"
#include "shell/MainMenu.h"
#include "charts/ui/StaticChartWindow.h"

#include <QAction>
#include <QMenu>
#include <QStatusBar>
#include <QTabBar>

namespace {

class StaticChartFixture : public ChartWindowFixture {
protected:
    // The main menu, opened once as the start-up opens it.
    MainMenu *menu()
    {
        // menu() looks for an already open "frmMenu" window first, so that calling it once per
        // case never stacks a second main menu. Bringing that window forward makes it the active
        // child again, which the later Test-menu check relies on.
        if (QuilletChild *open = frame->findChildWindow(QStringLiteral("frmMenu"))) {
            frame->bringForward(open);
            return dynamic_cast<MainMenu *>(open);
        }
        auto *menuItem = new MainMenu();
        frame->addChild(menuItem);
        return menuItem;
    }
    // Returns null when the active child is not a StaticChartWindow, so an ASSERT_TRUE on the
    // result catches a wrong window as well as a missing one.
    StaticChartWindow *active() { return dynamic_cast<StaticChartWindow *>(frame->activeChild()); }
};

// A point of the canvas inside the first visible label whose tip starts so.
QPoint pointOfTip(StaticChartWindow *w, const QString &tipStart)
{
    // Scans the chart model's items in order and takes the first whose tip begins with the prefix,
    // is itself visible and sits in a container that is shown. A symbol on a hidden tab page
    // therefore yields the (-1, -1) sentinel, which the tests detect by checking for x() < 0.
    ChartCanvas *c = w->canvas();
    for (const ChartItem &item : c->model().items())
        if (item.tip.startsWith(tipStart) && item.visible && c->model().containerShown(item.container))
            return c->itemRect(item).center();
    return QPoint(-1, -1);
}

} // namespace

TEST_F(StaticChartFixture, EveryReferenceChartOpensFromTheMainMenuWithExitOnlyAndTestGreyed)
{
    struct Case {
        const char *name;
        const char *caption;
        // With link -1, the chart is opened by the action whose object name equals the window
        // name, found inside the QMenu named by popup.
        int link;           // main menu link, or -1 for a popup entry
        const char *popup;  // the popup holding the entry
    };
    const Case cases[] = {
        {"frmDispAmerCon", "Americanist Consonants", -1, "brenlowConsMenu"},
        {"frmDispAmerCon2", "Americanist - IPA Consonants", -1, "brenlowConsMenu"},
        {"frmDispAmerVow", "Americanist Vowels", -1, "brenlowVowsMenu"},
        {"frmDispAmerVow2", "Americanist - IPA Vowels", -1, "brenlowVowsMenu"},
        {"frmDispAmerDia2", "Americanist - IPA Diacritics", 13, nullptr},
        {"frmDispAmerOther2", "Americanist - IPA Other Symbols", 14, nullptr},
    };
    // Escape closes each chart at the end of the loop, so every case reopens the main menu first;
    // the Test action is enabled while the menu is active and greyed once a chart is active.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MainMenu *menuItem = menu();
        ASSERT_TRUE(menuItem);
        EXPECT_TRUE(frame->testAction->isEnabled());
        if (c.link >= 0) {
            menuItem->chartLinkClicked(c.link);
        } else {
            auto *popup = frame->findChild<QMenu *>(QString::fromLatin1(c.popup));
            ASSERT_TRUE(popup);
            QAction *entry = popup->findChild<QAction *>(QString::fromLatin1(c.name));
            ASSERT_TRUE(entry);
            entry->trigger();
        }
        // Lets the triggered link or action finish opening its window before the active child is
        // read.
        QApplication::processEvents();
        StaticChartWindow *w = active();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->name(), QString::fromLatin1(c.name));
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_TRUE(frame->button(QStringLiteral("Exit"))->isVisible());
        // Of the toolbar buttons only Exit may show; each hidden key is named in the failure
        // message.
        for (const char *key : {"PlayOnly", "PlayInterVocalic", "PlaySlow", "Record", "PlayRec", "Test"})
            EXPECT_FALSE(frame->button(QString::fromLatin1(key))->isVisible()) << key;
        EXPECT_TRUE(frame->panStatus->isVisible());
        EXPECT_FALSE(frame->testAction->isEnabled());
        EXPECT_FALSE(frame->exportBitmapAction->isVisible());
        EXPECT_FALSE(frame->printAction[0]->isVisible());
        // A chart with nothing drawn would pass the rest.
        EXPECT_GT(w->canvas()->model().items().size(), 40);
        // Opened once: the link again brings the same window forward.
        if (c.link >= 0) {
            // A second click on the same link must bring forward the very same window, checked by
            // pointer identity; popup-opened cases skip this check.
            menuItem->chartLinkClicked(c.link);
            EXPECT_EQ(active(), w);
        }
        QTest::keyClick(w, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(isOpen(QString::fromLatin1(c.name)));
    }
    // The fixture's collected messages stay empty across all six openings.
    EXPECT_TRUE(messages.isEmpty());
}

// Only frmDispAmerCon2 puts its caption into the frame title as "Quillet - [caption]"; activating
// another chart or closing it brings back the plain title.
TEST_F(StaticChartFixture, LargeConsonantChartNamesItselfInTheFramesCaption)
{
    MainMenu *menuItem = menu();
    ASSERT_TRUE(menuItem);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Quillet"));
    frame->openChildWindow(QStringLiteral("frmDispAmerCon2"));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Quillet - [Americanist - IPA Consonants]"));
    // Another reference chart, the main menu: the plain title again.
    frame->openChildWindow(QStringLiteral("frmDispAmerVow"));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Quillet"));
    frame->openChildWindow(QStringLiteral("frmDispAmerCon2"));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Quillet - [Americanist - IPA Consonants]"));
    QTest::keyClick(active(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Quillet"));
}

TEST_F(StaticChartFixture, ConsonantTabsShowOnePageAtATime)
{
    StaticChartWindow *w =
        dynamic_cast<StaticChartWindow *>(frame->openChildWindow(QStringLiteral("frmDispAmerCon")));
    ASSERT_TRUE(w);
    // The captions keep their padding spaces because tabText is compared exactly.
    const QStringList captions{QStringLiteral(" Stops  "),   QStringLiteral(" Nasal  "),
                               QStringLiteral("  Trill    "), QStringLiteral("  Flap   "),
                               QStringLiteral("Fricatives"),  QStringLiteral("Laterals "),
                               QStringLiteral("Affricates  "), QStringLiteral("Semivowels"),
                               QStringLiteral("Non-syllabic Vocoids")};
    ASSERT_EQ(w->tabs()->count(), captions.size());
    for (int i = 0; i < captions.size(); ++i)
        EXPECT_EQ(w->tabs()->tabText(i), captions[i]);
    // The stops are on the first page; the nasals only once their tab is chosen.
    EXPECT_GE(pointOfTip(w, QStringLiteral("voiceless bilabial stop")).x(), 0);
    EXPECT_LT(pointOfTip(w, QStringLiteral("voiced bilabial nasal")).x(), 0);
    // Choosing index 1 hides the stops and shows the nasals; tipAt at the nasal's centre must
    // return the full tip.
    w->tabs()->setCurrentIndex(1);
    EXPECT_LT(pointOfTip(w, QStringLiteral("voiceless bilabial stop")).x(), 0);
    const QPoint nasal = pointOfTip(w, QStringLiteral("voiced bilabial nasal"));
    ASSERT_GE(nasal.x(), 0);
    EXPECT_EQ(w->tipAt(nasal), QStringLiteral("voiced bilabial nasal"));
}

TEST_F(StaticChartFixture, PointerOnASymbolShowsWhatItIsAndOffItClearsTheStatus)
{
    StaticChartWindow *w =
        dynamic_cast<StaticChartWindow *>(frame->openChildWindow(QStringLiteral("frmDispAmerCon2")));
    ASSERT_TRUE(w);
    const QPoint lateral = pointOfTip(w, QStringLiteral("voiceless and voiced alveolar affricate: Americanist"));
    ASSERT_GE(lateral.x(), 0);
    QTest::mouseMove(w->canvas(), lateral);
    // A MouseMove with no buttons pressed is sent straight to the canvas, so its handler has run
    // before the status text is read.
    QMouseEvent move(QEvent::MouseMove, QPointF(lateral), w->canvas()->mapToGlobal(QPointF(lateral)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w->canvas(), &move);
    // The status shows the symbol's tip followed by the symbols themselves.
    EXPECT_EQ(frame->statusText(), QStringLiteral("voiceless and voiced alveolar affricate: Americanist ƛ λ"));
    // Moving the pointer to canvas point (2, 2) is expected to clear the status.
    QMouseEvent away(QEvent::MouseMove, QPointF(2, 2), w->canvas()->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w->canvas(), &away);
    EXPECT_EQ(frame->statusText(), QString());
}

TEST(StaticChartWindow, RestoredChartSnapsBackToItsLargestSizeExceptTheLargeConsonantChart)
{
    // The snap limit is given in twips and converted separately for each axis.
    const QSize largest(twipsToPixelsX(7830), twipsToPixelsY(4020));
    struct Case {
        const char *name;
        bool snaps;
    };
    for (const Case &c : {Case{"frmDispAmerVow", true}, Case{"frmDispAmerOther2", true},
                          Case{"frmDispAmerCon2", false}}) {
        SCOPED_TRACE(c.name);
        // The window is made without the frame; the unique_ptr deletes it at the end of each case.
        std::unique_ptr<QuilletChild> child(StaticChartWindow::newWindow(QString::fromLatin1(c.name)));
        ASSERT_TRUE(child);
        QWidget *w = child->widget();
        w->show();
        // The window is resized 300 by 200 past the limit, and the events are then processed so
        // that any snap takes effect; frmDispAmerCon2 keeps the oversized size.
        w->resize(largest + QSize(300, 200));
        QApplication::processEvents();
        if (c.snaps)
            EXPECT_EQ(w->size(), largest);
        else
            EXPECT_EQ(w->size(), largest + QSize(300, 200));
        // Smaller sizes are left alone.
        w->resize(largest - QSize(100, 100));
        QApplication::processEvents();
        EXPECT_EQ(w->size(), largest - QSize(100, 100));
    }
}
