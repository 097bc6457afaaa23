/*
 * Draws the pitch plot through a fresh PitchPlotPainter built from the model, the Hz setting, the
 * font and the cursor. The same kind of painter is built for every paint, hit test and tooltip, so
 * all three share one layout. A left click on a track emits trackClicked, and the mouse cursor and
 * tooltips come from the same hit tests.
 */
#include "analysis/companion/ui/PitchPlotCanvas.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

PitchPlotCanvas::PitchPlotCanvas(const PitchPlotModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    // Needed so mouseMoveEvent arrives without a pressed button.
    setMouseTracking(true);
    // Qt then skips clearing the background, so each paint has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PitchPlotCanvas::setShowHz(bool b)
{
    m_hz = b;
    update();
}

void PitchPlotCanvas::setPlayCursor(int track, double seconds)
{
    // A call with an unchanged position is skipped, so no repaint is asked for.
    if (track == m_cursorTrack && seconds == m_cursorSeconds)
        return;
    m_cursorTrack = track;
    // A hidden cursor always stores -1 seconds.
    m_cursorSeconds = track >= 0 ? seconds : -1;
    update();
}

PitchPlotPainter PitchPlotCanvas::painter() const
{
    PitchPlotPainter painter(m_model, m_hz, font());
    painter.setCursor(m_cursorTrack, m_cursorSeconds);
    return painter;
}

int PitchPlotCanvas::trackAt(const QPoint &pt) const { return painter().trackAt(pt, rect()); }

QString PitchPlotCanvas::toolTipAt(const QPoint &pt) const
{
    const PitchPlotPainter chartPainter = painter();
    const int i = chartPainter.labelAt(pt, rect());
    if (i < 0)
        return {};
    const PitchPlotTrack &t = m_model.tracks()[i];
    if (t.missing)
        return t.caption() + QStringLiteral(": ") + t.problem;
    // A name that shows whole in its lane needs no tooltip; only a shortened one gets the full
    // word.
    return chartPainter.laneLabel(i, rect()) != t.word ? t.word : QString();
}

bool PitchPlotCanvas::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(e);
        const QString tip = toolTipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        // The event is consumed even when there is no tip, and any earlier tip is hidden.
        return true;
    }
    return QWidget::event(e);
}

void PitchPlotCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    painter().paint(p, rect());
}

void PitchPlotCanvas::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const int i = trackAt(e->position().toPoint());
    if (i >= 0)
        emit trackClicked(i);
}

void PitchPlotCanvas::mouseMoveEvent(QMouseEvent *e)
{
    // A hand over anything that plays.
    setCursor(trackAt(e->position().toPoint()) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}
