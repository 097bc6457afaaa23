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
    PitchPlotPainter(const PitchPlotModel &model, bool showHz, const QFont &font = QFont());

    // Where the sound is while a file plays: a line across that file's lane
    // and the pitch pane.
    void setCursor(int track, double seconds)
    {
        m_cursorTrack = track;
        m_cursorSeconds = seconds;
    }

    void paint(QPainter &p, const QRectF &area) const;
    // The file whose contour (within a few pixels) or waveform lane is at
    // the point; -1 for none.
    int trackAt(const QPointF &pt, const QRectF &area) const;
    // The file whose name is at the point, left of its lane; -1 for none.
    int labelAt(const QPointF &pt, const QRectF &area) const;
    // The name as the lane shows it (elided when too long for the margin).
    QString laneLabel(int track, const QRectF &area) const;

    struct Layout {
        QRectF legend, lanes, pitch;
        double laneHeight = 0;
        double margin = 0; // left of the lanes and the pane: names and the value axis
    };
    Layout arrange(const QRectF &area) const;
    // Pixel position of a time and of a pitch (in Hz) in the pitch pane.
    double x(double t, const Layout &l) const;
    double y(double hz, const Layout &l) const;
    double ySt(double st, const Layout &l) const;
    // The range of the vertical axis, in its unit.
    std::pair<double, double> valueRange() const { return m_range; }
    static QColor cursorColour() { return QColor(200, 0, 0); }

private:
    std::pair<double, double> computeRange() const;
    double timeAt(double x, const Layout &l) const; // time at a pixel position
    void paintLegend(QPainter &p, const Layout &l) const;
    void paintLanes(QPainter &p, const Layout &l) const;
    void paintAxes(QPainter &p, const Layout &l) const;
    void paintContours(QPainter &p, const Layout &l) const;
    void paintCursor(QPainter &p, const Layout &l) const;
    // A line through the values, or, with more frames than pixels, one band
    // per pixel column from its lowest to its highest value.
    template <class T, class ToY>
    void addSeries(QPainterPath &path, QVector<QRect> &bands, const std::vector<double> &times,
                   const std::vector<T> &v, const MinMaxPyramid &levels, bool zeroIsGap, ToY toY,
                   const Layout &l) const;

    const PitchPlotModel &m_model;
    bool m_hz;
    QFont m_font;
    std::pair<double, double> m_range;
    int m_cursorTrack = -1;
    double m_cursorSeconds = -1;
};
