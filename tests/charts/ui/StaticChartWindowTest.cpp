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
    MainMenu *Menu()
    {
        if (QuilletChild *open = frame->FindChild(QStringLiteral("frmMenu"))) {
            frame->BringForward(open);
            return dynamic_cast<MainMenu *>(open);
        }
        auto *menu = new MainMenu();
        frame->AddChild(menu);
        return menu;
    }
    StaticChartWindow *Active() { return dynamic_cast<StaticChartWindow *>(frame->ActiveChild()); }
};

// A point of the canvas inside the first visible label whose tip starts so.
QPoint PointOfTip(StaticChartWindow *w, const QString &tipStart)
{
    ChartCanvas *c = w->Canvas();
    for (const ChartItem &item : c->Model().Items())
        if (item.Tip.startsWith(tipStart) && item.Visible && c->Model().ContainerShown(item.Container))
            return c->ItemRect(item).center();
    return QPoint(-1, -1);
}

} // namespace

TEST_F(StaticChartFixture, EveryReferenceChartOpensFromTheMainMenuWithExitOnlyAndTestGreyed)
{
    struct Case {
        const char *name;
        const char *caption;
        int link;           // main menu link, or -1 for a popup entry
        const char *popup;  // the popup holding the entry
    };
    const Case cases[] = {
        {"frmDispAmerCon", "Americanist Consonants", -1, "mnuBrenlowCons"},
        {"frmDispAmerCon2", "Americanist - IPA Consonants", -1, "mnuBrenlowCons"},
        {"frmDispAmerVow", "Americanist Vowels", -1, "mnuBrenlowVows"},
        {"frmDispAmerVow2", "Americanist - IPA Vowels", -1, "mnuBrenlowVows"},
        {"frmDispAmerDia2", "Americanist - IPA Diacritics", 13, nullptr},
        {"frmDispAmerOther2", "Americanist - IPA Other Symbols", 14, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MainMenu *menu = Menu();
        ASSERT_TRUE(menu);
        EXPECT_TRUE(frame->mnuTestAction->isEnabled());
        if (c.link >= 0) {
            menu->lnkChart_Click(c.link);
        } else {
            auto *popup = frame->findChild<QMenu *>(QString::fromLatin1(c.popup));
            ASSERT_TRUE(popup);
            QAction *entry = popup->findChild<QAction *>(QString::fromLatin1(c.name));
            ASSERT_TRUE(entry);
            entry->trigger();
        }
        QApplication::processEvents();
        StaticChartWindow *w = Active();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->Name(), QString::fromLatin1(c.name));
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_TRUE(frame->Button(QStringLiteral("Exit"))->isVisible());
        for (const char *key : {"PlayOnly", "PlayInterVocalic", "PlaySlow", "Record", "PlayRec", "Test"})
            EXPECT_FALSE(frame->Button(QString::fromLatin1(key))->isVisible()) << key;
        EXPECT_TRUE(frame->panStatus->isVisible());
        EXPECT_FALSE(frame->mnuTestAction->isEnabled());
        EXPECT_FALSE(frame->mnuExportBitmap->isVisible());
        EXPECT_FALSE(frame->mnuPrint[0]->isVisible());
        // A chart with nothing drawn would pass the rest.
        EXPECT_GT(w->Canvas()->Model().Items().size(), 40);
        // Opened once: the link again brings the same window forward.
        if (c.link >= 0) {
            menu->lnkChart_Click(c.link);
            EXPECT_EQ(Active(), w);
        }
        QTest::keyClick(w, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(IsOpen(QString::fromLatin1(c.name)));
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(StaticChartFixture, LargeConsonantChartNamesItselfInTheFramesCaption)
{
    MainMenu *menu = Menu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Quillet"));
    frame->OpenChildWindow(QStringLiteral("frmDispAmerCon2"));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Quillet - [Americanist - IPA Consonants]"));
    // Another reference chart, the main menu: the plain title again.
    frame->OpenChildWindow(QStringLiteral("frmDispAmerVow"));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Quillet"));
    frame->OpenChildWindow(QStringLiteral("frmDispAmerCon2"));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Quillet - [Americanist - IPA Consonants]"));
    QTest::keyClick(Active(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Quillet"));
}

TEST_F(StaticChartFixture, ConsonantTabsShowOnePageAtATime)
{
    StaticChartWindow *w =
        dynamic_cast<StaticChartWindow *>(frame->OpenChildWindow(QStringLiteral("frmDispAmerCon")));
    ASSERT_TRUE(w);
    const QStringList captions{QStringLiteral(" Stops  "),   QStringLiteral(" Nasal  "),
                               QStringLiteral("  Trill    "), QStringLiteral("  Flap   "),
                               QStringLiteral("Fricatives"),  QStringLiteral("Laterals "),
                               QStringLiteral("Affricates  "), QStringLiteral("Semivowels"),
                               QStringLiteral("Non-syllabic Vocoids")};
    ASSERT_EQ(w->Tabs()->count(), captions.size());
    for (int i = 0; i < captions.size(); ++i)
        EXPECT_EQ(w->Tabs()->tabText(i), captions[i]);
    // The stops are on the first page; the nasals only once their tab is chosen.
    EXPECT_GE(PointOfTip(w, QStringLiteral("voiceless bilabial stop")).x(), 0);
    EXPECT_LT(PointOfTip(w, QStringLiteral("voiced bilabial nasal")).x(), 0);
    w->Tabs()->setCurrentIndex(1);
    EXPECT_LT(PointOfTip(w, QStringLiteral("voiceless bilabial stop")).x(), 0);
    const QPoint nasal = PointOfTip(w, QStringLiteral("voiced bilabial nasal"));
    ASSERT_GE(nasal.x(), 0);
    EXPECT_EQ(w->TipAt(nasal), QStringLiteral("voiced bilabial nasal"));
}

TEST_F(StaticChartFixture, PointerOnASymbolShowsWhatItIsAndOffItClearsTheStatus)
{
    StaticChartWindow *w =
        dynamic_cast<StaticChartWindow *>(frame->OpenChildWindow(QStringLiteral("frmDispAmerCon2")));
    ASSERT_TRUE(w);
    const QPoint lateral = PointOfTip(w, QStringLiteral("voiceless and voiced alveolar affricate: Americanist"));
    ASSERT_GE(lateral.x(), 0);
    QTest::mouseMove(w->Canvas(), lateral);
    QMouseEvent move(QEvent::MouseMove, QPointF(lateral), w->Canvas()->mapToGlobal(QPointF(lateral)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w->Canvas(), &move);
    EXPECT_EQ(frame->StatusText(), QStringLiteral("voiceless and voiced alveolar affricate: Americanist ƛ λ"));
    QMouseEvent away(QEvent::MouseMove, QPointF(2, 2), w->Canvas()->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w->Canvas(), &away);
    EXPECT_EQ(frame->StatusText(), QString());
}

TEST(StaticChartWindow, RestoredChartSnapsBackToItsLargestSizeExceptTheLargeConsonantChart)
{
    const QSize largest(TwipsToPixelsX(7830), TwipsToPixelsY(4020));
    struct Case {
        const char *name;
        bool snaps;
    };
    for (const Case &c : {Case{"frmDispAmerVow", true}, Case{"frmDispAmerOther2", true},
                          Case{"frmDispAmerCon2", false}}) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QuilletChild> child(StaticChartWindow::Create(QString::fromLatin1(c.name)));
        ASSERT_TRUE(child);
        QWidget *w = child->Widget();
        w->show();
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
