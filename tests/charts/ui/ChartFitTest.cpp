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

QScrollArea *scrollOf(ChartCanvas *canvas)
{
    QWidget *viewport = canvas->parentWidget();
    return viewport ? qobject_cast<QScrollArea *>(viewport->parentWidget()) : nullptr;
}

// The part of the cell the learner can see, in the scroll area's viewport.
QRect seenPart(ChartCanvas *canvas, int i)
{
    QScrollArea *area = scrollOf(canvas);
    QWidget *viewport = area ? area->viewport() : canvas;
    const QRect r = canvas->cellRect(i);
    return QRect(canvas->mapTo(viewport, r.topLeft()), r.size()).intersected(viewport->rect());
}

int lastEnabledCell(ChartCanvas *canvas)
{
    for (int i = canvas->cellCount() - 1; i >= 0; --i)
        if (canvas->cells()[i].enabled)
            return i;
    return -1;
}

class ChartFit : public ChartWindowFixture {
protected:
    void shrink(QSize s)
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
    shrink(kSmallScreen);
    for (const char *name : {"frmDispCon", "frmDispVow", "frmDispSSeg"}) {
        SCOPED_TRACE(name);
        ChartWindow *w = open(QString::fromLatin1(name));
        ASSERT_TRUE(w);
        ChartCanvas *c = w->canvas();
        const double factor = c->mapping().factor();
        EXPECT_LT(factor, 1.0) << "not drawn smaller than designed";
        EXPECT_GE(factor, ChartCanvas::smallestFactor - 1e-9);
        if (factor > ChartCanvas::smallestFactor + 1e-9) {
            for (int i = 0; i < c->cellCount(); ++i)
                if (c->cells()[i].enabled)
                    EXPECT_EQ(seenPart(c, i), QRect(c->mapTo(scrollOf(c)->viewport(), c->cellRect(i).topLeft()),
                                                    c->cellRect(i).size()))
                        << "cell " << i << " cut off";
        }
        frame->closeChild(w);
        QApplication::processEvents();
    }
}

// Below the smallest legible size the chart scrolls: scroll bars show, and
// a cell reached with the arrow keys is brought into sight, never selected
// blind; the wheel scrolls too.
TEST_F(ChartFit, BelowTheSmallestSizeTheChartScrollsAndTheSelectionStaysInSight)
{
    shrink(QSize(420, 300));
    for (const char *name : {"frmDispCon", "frmDispDia"}) {
        SCOPED_TRACE(name);
        ChartWindow *w = open(QString::fromLatin1(name));
        ASSERT_TRUE(w);
        ChartCanvas *c = w->canvas();
        QScrollArea *area = scrollOf(c);
        ASSERT_TRUE(area) << "no scroll bars to reach the rest";
        EXPECT_NEAR(c->mapping().factor(), ChartCanvas::smallestFactor, 0.01) << "drawn smaller than legible";
        EXPECT_TRUE(area->verticalScrollBar()->isVisible());
        EXPECT_EQ(area->verticalScrollBar()->value(), 0);

        // Back from the first cell to the last: the chart scrolls to it.
        const int last = lastEnabledCell(c);
        w->setFocus();
        for (int n = 0; n < c->cellCount() && w->currIndex() != 0; ++n)
            key(w, Qt::Key_Left);
        ASSERT_EQ(w->currIndex(), 0);
        key(w, Qt::Key_Left);
        ASSERT_EQ(w->currIndex(), last);
        EXPECT_EQ(seenPart(c, last).size(), c->cellRect(last).size()) << "the selected cell is out of sight";
        // Every cell in turn, and the chart scrolls on the way.
        int lowest = 0, highest = 0;
        for (int n = 0; n < c->cellCount(); ++n) {
            key(w, Qt::Key_Right);
            const int i = w->currIndex();
            EXPECT_EQ(seenPart(c, i).size(), c->cellRect(i).size()) << "cell " << i << " selected out of sight";
            lowest = std::min(lowest, area->verticalScrollBar()->value());
            highest = std::max(highest, area->verticalScrollBar()->value());
        }
        EXPECT_GT(highest, lowest) << "never scrolled";
        frame->closeChild(w);
        QApplication::processEvents();
    }
}

// An arrow key shows what the newly selected symbol is in the status bar,
// as resting the pointer on it does.
TEST_F(ChartFit, ArrowKeysShowTheSelectedSymbolsDescription)
{
    for (const char *name : {"frmDispCon", "frmDispVow", "frmDispDia", "frmDispSSeg"}) {
        SCOPED_TRACE(name);
        ChartWindow *w = open(QString::fromLatin1(name));
        ASSERT_TRUE(w);
        ChartCanvas *c = w->canvas();
        for (int keyValue : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Left}) {
            key(w, keyValue);
            const int i = w->currIndex();
            const QString hover = showSymbolStatus(c->cells()[i].tag);
            ASSERT_FALSE(hover.isEmpty());
            EXPECT_EQ(frame->statusText(), hover) << "cell " << i;
        }
        frame->closeChild(w);
        QApplication::processEvents();
    }
}

// Resting the pointer on a symbol shows its name beside it; on the
// reference charts, what the symbol stands for.
TEST_F(ChartFit, SymbolsNameThemselvesInATooltip)
{
    ChartWindow *w = open(QStringLiteral("frmDispCon"));
    ASSERT_TRUE(w);
    ChartCanvas *c = w->canvas();
    // The tip shown last (each asked for below differs from the one before).
    auto tipAt = [](QWidget *target, QPoint at) {
        QHelpEvent e(QEvent::ToolTip, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &e);
        return QToolTip::text();
    };
    EXPECT_EQ(tipAt(c, QPoint(1, c->height() - 2)), QString()) << "nothing off the symbols";
    EXPECT_EQ(tipAt(c, c->cellRect(0).center()), QStringLiteral("Voiceless bilabial plosive"));
    EXPECT_EQ(tipAt(c, c->cellRect(1).center()), QStringLiteral("Voiced bilabial plosive"));

    auto *ref = dynamic_cast<StaticChartWindow *>(frame->openChildWindow(QStringLiteral("frmDispAmerOther2")));
    ASSERT_TRUE(ref);
    QApplication::processEvents();
    ChartCanvas *rc = ref->canvas();
    QPoint withTip(-1, -1);
    for (const ChartItem &item : rc->model().items())
        if (!item.tip.isEmpty() && item.visible && rc->model().containerShown(item.container)) {
            withTip = rc->itemRect(item).center();
            break;
        }
    ASSERT_NE(withTip, QPoint(-1, -1));
    EXPECT_EQ(tipAt(rc, withTip), ref->tipAt(withTip));
}
