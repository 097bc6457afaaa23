#include "analysis/companion/ui/PitchPlotCanvas.h"

#include "analysis/companion/PitchPlotPainter.h"

#include <QMouseEvent>
#include <QPainter>

PitchPlotCanvas::PitchPlotCanvas(const clsPitchPlotModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PitchPlotCanvas::SetShowHz(bool b)
{
    m_hz = b;
    update();
}

int PitchPlotCanvas::TrackAt(const QPoint &pt) const
{
    return PitchPlotPainter(m_model, m_hz).TrackAt(pt, rect());
}

void PitchPlotCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    PitchPlotPainter(m_model, m_hz).Paint(p, rect());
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
