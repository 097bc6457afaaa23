#include "charts/ui/ChartCanvas.h"

#include "foundation/ApplicationContext.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QPainter>
#include <QRegion>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

ChartCanvas::ChartCanvas(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&m_model, &ChartModel::changed, this, [this] {
        // Only a new chart changes the size wanted; a layout pass for every mark shown is waste.
        if (sizeHint() != m_designPixels) {
            m_designPixels = sizeHint();
            updateGeometry();
        }
        update();
    });
    connect(&m_model, &ChartModel::cellChanged, this, [this](int i) { update(cellRect(i)); });
}

QSize ChartCanvas::sizeHint() const
{
    return QSize(twipsToPixelsX(m_model.designWidth()), twipsToPixelsY(m_model.designHeight()));
}

QSize ChartCanvas::minimumSizeHint() const
{
    const QSize design = sizeHint();
    return QSize(int(std::ceil(design.width() * smallestFactor)), int(std::ceil(design.height() * smallestFactor)));
}

ChartMapping ChartCanvas::mapping() const
{
    const QSize design = sizeHint();
    double factor = 1.0;
    if (!design.isEmpty())
        factor = std::max(smallestFactor,
                          std::min(double(width()) / design.width(), double(height()) / design.height()));
    // Centred across: a maximised window is mostly wider than the chart's
    // proportions, and a chart hugging the left edge leaves a lopsided gap.
    // Kept at the top, under the toolbar where the eye starts, rather than
    // floating in the middle of a tall window.
    ChartMapping m = ChartMapping::scaled(factor, appContext().twipsPerPixelX, appContext().twipsPerPixelY);
    const int drawnWidth = m.toDevice(QPointF(m_model.designWidth(), 0)).x();
    m.origin = QPoint(std::max(0, (width() - drawnWidth) / 2), 0);
    return m;
}

ChartPainter ChartCanvas::painter() const
{
    return ChartPainter(m_model, mapping(), palette());
}

QRect ChartCanvas::cellRect(int i) const
{
    return painter().cellRect(i);
}

QRect ChartCanvas::itemRect(const ChartItem &item) const
{
    return painter().itemRect(item);
}

QRect ChartCanvas::chartRect() const
{
    return painter().chartRect();
}

int ChartCanvas::cellAt(const QPoint &pt) const
{
    // The pixel's centre, so that a pixel belongs to the cell it is drawn in.
    return m_model.cellAt(mapping().toTwips(QPointF(pt) + QPointF(0.5, 0.5)));
}

QWidget *ChartCanvas::inScrollArea()
{
    auto *area = new QScrollArea(parentWidget());
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    // The window keeps the keys: the arrows select cells, not scroll.
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidget(this);
    return area;
}

void ChartCanvas::scrollToCell(int i)
{
    QWidget *viewport = parentWidget();
    auto *area = viewport ? qobject_cast<QScrollArea *>(viewport->parentWidget()) : nullptr;
    if (!area || i < 0 || i >= cellCount())
        return;
    const QRect r = cellRect(i);
    const int margin = r.height();
    area->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + margin, r.height() / 2 + margin);
}

QString ChartCanvas::symbolNameAt(const QPoint &pt) const
{
    const int cell = cellAt(pt);
    if (cell < 0)
        return QString();
    // The tag reads "name;example".
    const QString &tag = m_model.cells()[cell].tag;
    return tag.left(tag.indexOf(QLatin1Char(';'))).trimmed();
}

bool ChartCanvas::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(e);
        const QString name = symbolNameAt(help->pos());
        if (name.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), name, this);
        return true;
    }
    return QWidget::event(e);
}

void ChartCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const ChartPainter chartPainter = painter();
    // The chart fills its own rectangle; only the margins beside it need the background.
    for (const QRect &r : QRegion(rect()).subtracted(chartPainter.chartRect()))
        p.fillRect(r, palette().color(QPalette::Button));
    chartPainter.paint(p);
}

void ChartCanvas::mousePressEvent(QMouseEvent *e)
{
    m_afterDoubleClick = false;
    m_pressedCell = cellAt(e->position().toPoint());
    if (m_pressedCell >= 0)
        emit cellPressed(m_pressedCell, e->button(), e->modifiers());
}

void ChartCanvas::mouseReleaseEvent(QMouseEvent *e)
{
    const int pressed = m_pressedCell;
    m_pressedCell = -1;
    // The release that ends a double click is no click of its own.
    if (m_afterDoubleClick) {
        m_afterDoubleClick = false;
        return;
    }
    if (pressed >= 0 && cellAt(e->position().toPoint()) == pressed)
        emit cellClicked(pressed);
}

void ChartCanvas::mouseDoubleClickEvent(QMouseEvent *e)
{
    m_afterDoubleClick = true;
    const int cell = cellAt(e->position().toPoint());
    if (cell >= 0)
        emit cellDoubleClicked(cell);
}

void ChartCanvas::mouseMoveEvent(QMouseEvent *e)
{
    emit mouseOverCell(cellAt(e->position().toPoint()));
}
