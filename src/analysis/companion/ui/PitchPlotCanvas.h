#pragma once
// The pitch window's drawing surface: paints the model through
// PitchPlotPainter and reports which file a click landed on.
#include "analysis/companion/clsPitchPlotModel.h"

#include <QWidget>

class PitchPlotCanvas : public QWidget {
    Q_OBJECT
public:
    PitchPlotCanvas(const clsPitchPlotModel &model, QWidget *parent = nullptr);
    void SetShowHz(bool b);
    bool ShowHz() const { return m_hz; }
    // The file under a point of the widget, -1 for none.
    int TrackAt(const QPoint &pt) const;
    QSize sizeHint() const override { return {760, 440}; }
    QSize minimumSizeHint() const override { return {360, 240}; }

signals:
    void TrackClicked(int iTrack);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    const clsPitchPlotModel &m_model;
    bool m_hz = false;
};
