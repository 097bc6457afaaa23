#pragma once
// The pitch window's drawing surface: paints the model through
// PitchPlotPainter, with the playback cursor, and reports which file a click
// landed on. A name cut short in the margin shows whole in its tooltip.
#include "analysis/companion/PitchPlotPainter.h"
#include "analysis/companion/PitchPlotModel.h"

#include <QWidget>

class PitchPlotCanvas : public QWidget {
    Q_OBJECT
public:
    PitchPlotCanvas(const PitchPlotModel &model, QWidget *parent = nullptr);
    void setShowHz(bool b);
    bool showHz() const { return m_hz; }
    // The playback cursor at seconds into file track; track -1 hides it.
    void setPlayCursor(int track, double seconds);
    int cursorTrack() const { return m_cursorTrack; }
    double cursorSeconds() const { return m_cursorSeconds; }
    // The painter as this widget paints, for mapping points.
    PitchPlotPainter painter() const;
    // The file under a point of the widget, -1 for none.
    int trackAt(const QPoint &pt) const;
    // The tooltip for a point: the whole name and any problem of the file
    // whose name is there; empty elsewhere.
    QString toolTipAt(const QPoint &pt) const;
    QSize sizeHint() const override { return {760, 440}; }
    QSize minimumSizeHint() const override { return {360, 240}; }

signals:
    void trackClicked(int track);

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    const PitchPlotModel &m_model;
    bool m_hz = false;
    int m_cursorTrack = -1;
    double m_cursorSeconds = -1;
};
