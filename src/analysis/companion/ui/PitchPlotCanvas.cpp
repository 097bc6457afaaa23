#include "analysis/companion/ui/PitchPlotCanvas.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

PitchPlotCanvas::PitchPlotCanvas(const PitchPlotModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PitchPlotCanvas::SetShowHz(bool b)
{
    m_hz = b;
    update();
}

void PitchPlotCanvas::SetCursor(int iTrack, double dSeconds)
{
    if (iTrack == m_cursorTrack && dSeconds == m_cursorSeconds)
        return;
    m_cursorTrack = iTrack;
    m_cursorSeconds = iTrack >= 0 ? dSeconds : -1;
    update();
}

PitchPlotPainter PitchPlotCanvas::Painter() const
{
    PitchPlotPainter painter(m_model, m_hz, font());
    painter.SetCursor(m_cursorTrack, m_cursorSeconds);
    return painter;
}

int PitchPlotCanvas::TrackAt(const QPoint &pt) const { return Painter().TrackAt(pt, rect()); }

QString PitchPlotCanvas::ToolTipAt(const QPoint &pt) const
{
    const PitchPlotPainter painter = Painter();
    const int i = painter.LabelAt(pt, rect());
    if (i < 0)
        return {};
    const PitchPlotTrack &t = m_model.Tracks()[i];
    if (t.missing)
        return t.Caption() + QStringLiteral(": ") + t.problem;
    return painter.LaneLabel(i, rect()) != t.word ? t.word : QString();
}

bool PitchPlotCanvas::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(e);
        const QString tip = ToolTipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(e);
}

void PitchPlotCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Painter().Paint(p, rect());
}

void PitchPlotCanvas::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const int i = TrackAt(e->position().toPoint());
    if (i >= 0)
        emit TrackClicked(i);
}

void PitchPlotCanvas::mouseMoveEvent(QMouseEvent *e)
{
    // A hand over anything that plays.
    setCursor(TrackAt(e->position().toPoint()) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}
