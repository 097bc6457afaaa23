#pragma once
// Draws the pitch window's picture on any QPainter: the legend, one waveform
// lane per file and the pitch pane with every contour over a common time
// axis (semitones from the speaker's median, or Hz), and the playback cursor.
// Clicks map back to a file through the same layout. However long the files,
// a paint hands the QPainter a few points per pixel column.
#include "analysis/companion/PitchPlotModel.h"

#include <QFont>
#include <QRect>
#include <QRectF>
#include <QVector>

class QPainter;
class QPainterPath;

class PitchPlotPainter {
public:
    PitchPlotPainter(const PitchPlotModel &model, bool bShowHz, const QFont &font = QFont());

    // Where the sound is while a file plays: a line across that file's lane
    // and the pitch pane.
    void SetCursor(int iTrack, double dSeconds)
    {
        m_cursorTrack = iTrack;
        m_cursorSeconds = dSeconds;
    }

    void Paint(QPainter &p, const QRectF &area) const;
    // The file whose contour (within a few pixels) or waveform lane is at
    // the point; -1 for none.
    int TrackAt(const QPointF &pt, const QRectF &area) const;
    // The file whose name is at the point, left of its lane; -1 for none.
    int LabelAt(const QPointF &pt, const QRectF &area) const;
    // The name as the lane shows it (elided when too long for the margin).
    QString LaneLabel(int iTrack, const QRectF &area) const;

    struct Layout {
        QRectF legend, lanes, pitch;
        double laneHeight = 0;
        double margin = 0; // left of the lanes and the pane: names and the value axis
    };
    Layout Arrange(const QRectF &area) const;
    // Pixel position of a time and of a pitch (in Hz) in the pitch pane.
    double X(double t, const Layout &l) const;
    double Y(double dHz, const Layout &l) const;
    double YSt(double st, const Layout &l) const;
    // The range of the vertical axis, in its unit.
    std::pair<double, double> ValueRange() const { return m_range; }
    static QColor CursorColour() { return QColor(200, 0, 0); }

private:
    std::pair<double, double> ComputeRange() const;
    double TimeAt(double x, const Layout &l) const; // time at a pixel position
    void PaintLegend(QPainter &p, const Layout &l) const;
    void PaintLanes(QPainter &p, const Layout &l) const;
    void PaintAxes(QPainter &p, const Layout &l) const;
    void PaintContours(QPainter &p, const Layout &l) const;
    void PaintCursor(QPainter &p, const Layout &l) const;
    // A line through the values, or, with more frames than pixels, one band
    // per pixel column from its lowest to its highest value.
    template <class T, class ToY>
    void AddSeries(QPainterPath &path, QVector<QRect> &bands, const std::vector<double> &times,
                   const std::vector<T> &v, const MinMaxPyramid &levels, bool bZeroIsGap, ToY toY,
                   const Layout &l) const;

    const PitchPlotModel &m_model;
    bool m_hz;
    QFont m_font;
    std::pair<double, double> m_range;
    int m_cursorTrack = -1;
    double m_cursorSeconds = -1;
};
