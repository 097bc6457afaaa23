#pragma once
// Draws the pitch window's picture on any QPainter: the legend, one waveform
// lane per file and the pitch pane with every contour over a common time
// axis (semitones from the speaker's median, or Hz). Clicks map back to a
// file through the same layout.
#include "analysis/companion/clsPitchPlotModel.h"

#include <QRectF>

class QPainter;

class PitchPlotPainter {
public:
    PitchPlotPainter(const clsPitchPlotModel &model, bool bShowHz) : m_model(model), m_hz(bShowHz) {}

    void Paint(QPainter &p, const QRectF &area) const;
    // The file whose contour (within a few pixels) or waveform lane is at
    // the point; -1 for none.
    int TrackAt(const QPointF &pt, const QRectF &area) const;

    struct Layout {
        QRectF legend, lanes, pitch;
        double laneHeight = 0;
    };
    Layout Arrange(const QRectF &area) const;
    // Pixel position of a time and of a pitch (in Hz) in the pitch pane.
    double X(double t, const Layout &l) const;
    double Y(double dHz, const Layout &l) const;
    double YSt(double st, const Layout &l) const;

private:
    std::pair<double, double> ValueRange() const; // of the vertical axis, in its unit
    void PaintLegend(QPainter &p, const Layout &l) const;
    void PaintLanes(QPainter &p, const Layout &l) const;
    void PaintAxes(QPainter &p, const Layout &l) const;
    void PaintContours(QPainter &p, const Layout &l) const;

    const clsPitchPlotModel &m_model;
    bool m_hz;
};
