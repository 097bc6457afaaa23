// Charts in a small window: drawn smaller to fit, down to a size that can
// still be read, and scrolled below that, with the keyboard's selection kept
// in sight; the keyboard's selection says what the symbol is, as the pointer
// does, and every symbol names itself in a tooltip.
#include "ChartWindowFixture.h"
#include "charts/ChartSymbols.h"
#include "charts/ui/StaticChartWindow.h"

#include <QHelpEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>

namespace {

// The frame of a 1366x768 screen at scale 2: 683x384 logical pixels.
const QSize kSmallScreen(683, 384);

QScrollArea *ScrollOf(ChartCanvas *canvas)
{
    QWidget *viewport = canvas->parentWidget();
    return viewport ? qobject_cast<QScrollArea *>(viewport->parentWidget()) : nullptr;
}

// The part of the cell the learner can see, in the scroll area's viewport.
QRect SeenPart(ChartCanvas *canvas, int i)
{
    QScrollArea *area = ScrollOf(canvas);
    QWidget *viewport = area ? area->viewport() : canvas;
    const QRect r = canvas->CellRect(i);
    return QRect(canvas->mapTo(viewport, r.topLeft()), r.size()).intersected(viewport->rect());
}

int LastEnabledCell(ChartCanvas *canvas)
{
    for (int i = canvas->CellCount() - 1; i >= 0; --i)
        if (canvas->Cells()[i].Enabled)
            return i;
    return -1;
}

class ChartFit : public ChartWindowFixture {
protected:
    void Shrink(QSize s)
    {
        frame->resize(s);
        QApplication::processEvents();
    }
};

} // namespace

// At the small screen's size the charts are drawn smaller than designed and
// whole: every cell can be seen, none lies below the window's edge.
TEST_F(ChartFit, ChartsShrinkToFitASmallScreen)
{
    Shrink(kSmallScreen);
    for (const char *name : {"frmDispCon", "frmDispVow", "frmDispSSeg"}) {
        SCOPED_TRACE(name);
        ChartWindow *w = Open(QString::fromLatin1(name));
        ASSERT_TRUE(w);
        ChartCanvas *c = w->Canvas();
        const double factor = c->Mapping().Factor();
        EXPECT_LT(factor, 1.0) << "not drawn smaller than designed";
        EXPECT_GE(factor, ChartCanvas::SmallestFactor - 1e-9);
        if (factor > ChartCanvas::SmallestFactor + 1e-9) {
            for (int i = 0; i < c->CellCount(); ++i)
                if (c->Cells()[i].Enabled)
                    EXPECT_EQ(SeenPart(c, i), QRect(c->mapTo(ScrollOf(c)->viewport(), c->CellRect(i).topLeft()),
                                                    c->CellRect(i).size()))
                        << "cell " << i << " cut off";
        }
        frame->CloseChild(w);
        QApplication::processEvents();
    }
}

// Below the smallest legible size the chart scrolls: scroll bars show, and
// a cell reached with the arrow keys is brought into sight, never selected
// blind; the wheel scrolls too.
TEST_F(ChartFit, BelowTheSmallestSizeTheChartScrollsAndTheSelectionStaysInSight)
{
    Shrink(QSize(420, 300));
    for (const char *name : {"frmDispCon", "frmDispDia"}) {
        SCOPED_TRACE(name);
        ChartWindow *w = Open(QString::fromLatin1(name));
        ASSERT_TRUE(w);
        ChartCanvas *c = w->Canvas();
        QScrollArea *area = ScrollOf(c);
        ASSERT_TRUE(area) << "no scroll bars to reach the rest";
        EXPECT_NEAR(c->Mapping().Factor(), ChartCanvas::SmallestFactor, 0.01) << "drawn smaller than legible";
        EXPECT_TRUE(area->verticalScrollBar()->isVisible());
        EXPECT_EQ(area->verticalScrollBar()->value(), 0);

        // Back from the first cell to the last: the chart scrolls to it.
        const int last = LastEnabledCell(c);
        w->setFocus();
        for (int n = 0; n < c->CellCount() && w->CurrIndex() != 0; ++n)
            Key(w, Qt::Key_Left);
        ASSERT_EQ(w->CurrIndex(), 0);
        Key(w, Qt::Key_Left);
        ASSERT_EQ(w->CurrIndex(), last);
        EXPECT_EQ(SeenPart(c, last).size(), c->CellRect(last).size()) << "the selected cell is out of sight";
        // Every cell in turn, and the chart scrolls on the way.
        int lowest = 0, highest = 0;
        for (int n = 0; n < c->CellCount(); ++n) {
            Key(w, Qt::Key_Right);
            const int i = w->CurrIndex();
            EXPECT_EQ(SeenPart(c, i).size(), c->CellRect(i).size()) << "cell " << i << " selected out of sight";
            lowest = std::min(lowest, area->verticalScrollBar()->value());
            highest = std::max(highest, area->verticalScrollBar()->value());
        }
        EXPECT_GT(highest, lowest) << "never scrolled";
        frame->CloseChild(w);
        QApplication::processEvents();
    }
}

// An arrow key shows what the newly selected symbol is in the status bar,
// as resting the pointer on it does.
TEST_F(ChartFit, ArrowKeysShowTheSelectedSymbolsDescription)
{
    for (const char *name : {"frmDispCon", "frmDispVow", "frmDispDia", "frmDispSSeg"}) {
        SCOPED_TRACE(name);
        ChartWindow *w = Open(QString::fromLatin1(name));
        ASSERT_TRUE(w);
        ChartCanvas *c = w->Canvas();
        for (int key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Left}) {
            Key(w, key);
            const int i = w->CurrIndex();
            const QString hover = ShowSymbolStatus(c->Cells()[i].Tag);
            ASSERT_FALSE(hover.isEmpty());
            EXPECT_EQ(frame->StatusText(), hover) << "cell " << i;
        }
        frame->CloseChild(w);
        QApplication::processEvents();
    }
}

// Resting the pointer on a symbol shows its name beside it; on the
// reference charts, what the symbol stands for.
TEST_F(ChartFit, SymbolsNameThemselvesInATooltip)
{
    ChartWindow *w = Open(QStringLiteral("frmDispCon"));
    ASSERT_TRUE(w);
    ChartCanvas *c = w->Canvas();
    // The tip shown last (each asked for below differs from the one before).
    auto tipAt = [](QWidget *target, QPoint at) {
        QHelpEvent e(QEvent::ToolTip, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &e);
        return QToolTip::text();
    };
    EXPECT_EQ(tipAt(c, QPoint(1, c->height() - 2)), QString()) << "nothing off the symbols";
    EXPECT_EQ(tipAt(c, c->CellRect(0).center()), QStringLiteral("Voiceless bilabial plosive"));
    EXPECT_EQ(tipAt(c, c->CellRect(1).center()), QStringLiteral("Voiced bilabial plosive"));

    auto *ref = dynamic_cast<StaticChartWindow *>(frame->OpenChildWindow(QStringLiteral("frmDispAmerOther2")));
    ASSERT_TRUE(ref);
    QApplication::processEvents();
    ChartCanvas *rc = ref->Canvas();
    QPoint withTip(-1, -1);
    for (const ChartItem &item : rc->Model().Items())
        if (!item.Tip.isEmpty() && item.Visible && rc->Model().ContainerShown(item.Container)) {
            withTip = rc->ItemRect(item).center();
            break;
        }
    ASSERT_NE(withTip, QPoint(-1, -1));
    EXPECT_EQ(tipAt(rc, withTip), ref->TipAt(withTip));
}
