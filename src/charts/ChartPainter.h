#pragma once
// Draws a chart model on any painter (a window, an image, a printer) at a
// given scale and with a palette's colours. Fonts, line widths and frame
// borders grow with the scale, so a chart drawn twice as large looks the
// same, only bigger.
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QLineF>
#include <QRectF>
#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "charts/ChartModel.h"
#include "charts/InkFit.h"

class QPainter;

// Where a chart lands on a device: device pixels per twip and the device
// point of the chart's top-left corner.
struct ChartMapping {
    // The charts were laid out on a screen of 15 twips to the pixel: a
    // "pixel" in a description (a line's width) is that much.
    static constexpr double kDesignTwipsPerPixel = 15.0;

    double X = 1.0 / kDesignTwipsPerPixel;
    double Y = 1.0 / kDesignTwipsPerPixel;
    QPoint Origin;

    // factor times the size on a device of the given twips per pixel.
    static ChartMapping Scaled(double factor, double twipsPerPixelX = kDesignTwipsPerPixel,
                               double twipsPerPixelY = kDesignTwipsPerPixel, QPoint origin = QPoint());

    // Each edge is rounded on its own, so rectangles that meet in twips meet
    // on the device.
    QRect ToDevice(const QRectF &twips) const;
    QPoint ToDevice(const QPointF &twips) const;
    QPointF ToTwips(const QPointF &device) const;
    // Device pixels for a length given in design pixels, at least one.
    int Thickness(double designPixels) const;
    // Device pixels per design pixel (vertically, which is what text sizes go by).
    double Factor() const { return Y * kDesignTwipsPerPixel; }
};

// Refers to the model it draws: made for a drawing, not kept.
class ChartPainter {
public:
    ChartPainter(const ChartModel &model, const ChartMapping &mapping, const QPalette &palette);

    // The whole chart, its background included, inside ChartRect().
    void Paint(QPainter &p) const;

    // One label, symbol or line alone, just where Paint puts it among the
    // rest of the chart.
    void PaintOne(QPainter &p, const ChartItem &item) const { PaintItem(p, item); }

    const ChartMapping &Mapping() const { return m_map; }
    // Device rectangles at this mapping.
    QRect ChartRect() const;
    QRect CellRect(int i) const;
    QRect ItemRect(const ChartItem &item) const;
    // Where everything shown over the background lies: cells, lines,
    // frames and the ink of all text (the test marks, shown only over a
    // cell, left out).
    QRect DrawingRect() const;

private:
    // A cell's box, then its symbol: lines are drawn between the two.
    void PaintCellBox(QPainter &p, int i) const;
    void PaintCellText(QPainter &p, int i) const;
    void PaintItem(QPainter &p, const ChartItem &item) const;
    static QPointF Aligned(const QRectF &r, int align, const QSizeF &size);
    void DrawText(QPainter &p, const ChartText::Font &font, const QRectF &r, int align, const QString &text,
                  double wrapWidth = -1) const;
    void DrawStatic(QPainter &p, const ChartText::Font &font, const QPointF &at, const QString &text,
                    double wrapWidth = -1, bool centred = false) const;
    // One line of chart text kept clear of what is around r (Room). Text with
    // combining marks is drawn as InkText lays it out, its marks inside r
    // in the given directions.
    void DrawFitted(QPainter &p, const ChartText::Font &font, const QRect &r, int align, const QString &text,
                    Qt::Orientations inside, const ChartItem *self = nullptr) const;
    // Where ink near r may go: clear of the nearest straight line on each
    // side of it and of the text above and below it (self's own aside).
    // Stacked: as that text is fitted (Fit), not as it is set. Marked: for
    // marks, further from text (MarkClear), as all ink is from marked text.
    QRectF Room(const QRect &r, const ChartItem *self, bool stacked = false, bool marked = false) const;
    // How much further than plain text, text with combining marks keeps
    // from the ink above and below it.
    double MarkClear() const;
    // Where a line of chart text is set, its ink and marks there, the rooms
    // they must keep in and the fit that brings them in.
    struct TextFit {
        QPointF at;
        QRectF ink, marks, room, markRoom;
        InkFit fit;
        // How far it could move down and still fit without shrinking (less
        // than nothing: how far up it must move).
        double SlackDown() const
        {
            double slack = room.bottom() - ink.bottom();
            if (!marks.isNull())
                slack = std::min(slack, markRoom.bottom() - marks.bottom());
            return slack;
        }
    };
    TextFit Fit(const ChartText::Font &font, const QRect &r, int align, const QString &text, Qt::Orientations inside,
                const ChartItem *self, bool stacked) const;
    // A label's or symbol's fit, found once; null for text that stays as set.
    const TextFit *ItemFit(const ChartItem &item, bool stacked) const;
    // How a label or symbol is set, and where its ink lies (the box of its
    // lines when wrapped).
    struct TextSetting {
        ChartText::Font font;
        QString text;
        int align = 0;
        bool chartFace = false;
        bool wrapped = false;
    };
    TextSetting Setting(const ChartItem &item) const;
    QRectF TextExtent(const ChartItem &item) const;
    // The font a word-wrapped label is drawn in, to fit its box.
    const ChartText::Font &WrappedFont(const ChartItem &item, const QString &text, const QRect &r) const;
    // The font for a design size at this scale.
    const ChartText::Font &Font(ChartText::Face face, double designPoints, bool bold = false, int stretch = 100) const;

    const ChartModel &m_model;
    ChartMapping m_map;
    QPalette m_palette;
    double m_fontScale = 1.0; // layout points per design point

    // What text keeps clear of, found once per painter: lines (the pixels
    // they cover) and other text (where its ink is).
    struct Obstacle {
        QRectF box;
        const ChartItem *text = nullptr; // null for a line or dot
        // A sloping line, as drawn (its thickness to the right and down);
        // only a vertical run of it beside a cell bounds the cell's ink.
        QLineF slope;
        double width = 0;
        bool marked = false; // text with combining marks: kept further from (MarkClear)
    };
    const std::vector<Obstacle> &Obstacles() const;
    mutable std::optional<std::vector<Obstacle>> m_obstacles;
    mutable std::unordered_map<const ChartItem *, std::optional<TextFit>> m_stackedFits, m_plainFits;
};
