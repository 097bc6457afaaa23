/*
 * Paints a bar from the palette: the splitter fills with the button colour, the drag bar with the
 * dark colour, and each draws a light line at the left and a darker one near the right edge.
 */
#include "wordlists/ui/SplitterBar.h"

#include <QPainter>
#include <QPalette>

SplitterBar::SplitterBar(Kind kind, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    setCursor(Qt::SplitHCursor);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window,
                 palette().color(kind == Kind::Splitter ? QPalette::Button : QPalette::Dark));
    setPalette(pal);
}

void SplitterBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int h = height();
    const int right = width() - 2; // one pixel in from the right edge
    // The drag bar's light line sits one pixel in, and its right line uses the shadow colour,
    // deeper than the splitter's dark one.
    if (m_kind == Kind::DragBar) {
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(1, 0, 1, h);
        p.setPen(palette().color(QPalette::Shadow));
        p.drawLine(right, 0, right, h);
    } else {
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(0, 0, 0, h);
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(right, 0, right, h);
    }
}
