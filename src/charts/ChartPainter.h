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
#include "charts/InkText.h"

class QPainter;

// Where a chart lands on a device: device pixels per twip and the device
// point of the chart's top-left corner.
struct ChartMapping {
    // The charts were laid out on a screen of 15 twips to the pixel: a
    // "pixel" in a description (a line's width) is that much.
    static constexpr double kDesignTwipsPerPixel = 15.0;

    double X = 1.0 / kDesignTwipsPerPixel;
    double Y = 1.0 / kDesignTwipsPerPixel;
    QPoint origin;

    // factor times the size on a device of the given twips per pixel.
    static ChartMapping scaled(double factor, double twipsPerPixelX = kDesignTwipsPerPixel,
                               double twipsPerPixelY = kDesignTwipsPerPixel, QPoint origin = QPoint());

    // Each edge is rounded on its own, so rectangles that meet in twips meet
    // on the device.
    QRect toDevice(const QRectF &twips) const;
    QPoint toDevice(const QPointF &twips) const;
    QPointF toTwips(const QPointF &device) const;
    // Device pixels for a length given in design pixels, at least one.
    int thickness(double designPixels) const;
    // Device pixels per design pixel (vertically, which is what text sizes go by).
    double factor() const { return Y * kDesignTwipsPerPixel; }
};

// Refers to the model it draws: made for a drawing, not kept.
class ChartPainter {
public:
    ChartPainter(const ChartModel &model, const ChartMapping &mapping, const QPalette &palette);

    // The whole chart, its background included, inside chartRect().
    void paint(QPainter &p) const;

    // One label, symbol or line alone, just where Paint puts it among the
    // rest of the chart.
    void paintOne(QPainter &p, const ChartItem &item) const { paintItem(p, item); }

    const ChartMapping &mapping() const { return m_map; }
    // Device rectangles at this mapping.
    QRect chartRect() const;
    QRect cellRect(int i) const;
    QRect itemRect(const ChartItem &item) const;
    // Where everything shown over the background lies: cells, lines,
    // frames and the ink of all text (the test marks, shown only over a
    // cell, left out).
    QRect drawingRect() const;

private:
    // A cell's box, then its symbol: lines are drawn between the two.
    void paintCellBox(QPainter &p, int i) const;
    void paintCellText(QPainter &p, int i) const;
    void paintItem(QPainter &p, const ChartItem &item) const;
    static QPointF aligned(const QRectF &r, int align, const QSizeF &size);
    // Text is shaped at its design size (fonts, wrap widths and the
    // measures of InkText in layout pixels at design size) and drawn scaled
    // by m_textScale: a new size shapes nothing again.
    QSizeF textSize(const QString &text, const ChartText::Font &font, double designWrap = -1) const;
    const InkText &inkOf(const QString &text, const ChartText::Font &font) const;
    QRectF scaled(const QRectF &design) const;
    // A label's box across, in layout pixels at design size.
    double designWidth(const ChartItem &item) const;
    void drawText(QPainter &p, const ChartText::Font &font, const QRectF &r, int align, const QString &text,
                  double designWrap = -1) const;
    void drawStatic(QPainter &p, const ChartText::Font &font, const QPointF &at, const QString &text,
                    double designWrap = -1, bool centred = false) const;
    // One line of chart text kept clear of what is around r (Room). Text with
    // combining marks is drawn as InkText lays it out, its marks inside r
    // in the given directions.
    void drawFitted(QPainter &p, const ChartText::Font &font, const QRect &r, int align, const QString &text,
                    Qt::Orientations inside, const ChartItem *self = nullptr) const;
    // Where ink near r may go: clear of the nearest straight line on each
    // side of it and of the text above and below it (self's own aside).
    // Stacked: as that text is fitted (Fit), not as it is set. Marked: for
    // marks, further from text (markClear), as all ink is from marked text.
    QRectF room(const QRect &r, const ChartItem *self, bool stacked = false, bool marked = false) const;
    // How much further than plain text, text with combining marks keeps
    // from the ink above and below it.
    double markClear() const;
    // Where a line of chart text is set, its ink and marks there, the rooms
    // they must keep in and the fit that brings them in.
    struct TextFit {
        QPointF at;
        QRectF ink, marks, room, markRoom;
        InkFit fit;
        // How far it could move down and still fit without shrinking (less
        // than nothing: how far up it must move).
        double slackDown() const
        {
            double slack = room.bottom() - ink.bottom();
            if (!marks.isNull())
                slack = std::min(slack, markRoom.bottom() - marks.bottom());
            return slack;
        }
    };
    TextFit fit(const ChartText::Font &font, const QRect &r, int align, const QString &text, Qt::Orientations inside,
                const ChartItem *self, bool stacked) const;
    // A label's or symbol's fit, found once; null for text that stays as set.
    const TextFit *itemFit(const ChartItem &item, bool stacked) const;
    // How a label or symbol is set, and where its ink lies (the box of its
    // lines when wrapped).
    struct TextSetting {
        ChartText::Font font;
        QString text;
        int align = 0;
        bool chartFace = false;
        bool wrapped = false;
        bool marked = false; // has combining marks
    };
    // Found once per painter: every text is asked about several times.
    const TextSetting &setting(const ChartItem &item) const;
    QRectF textExtent(const ChartItem &item) const;
    // The font a word-wrapped label is drawn in, to fit its box.
    const ChartText::Font &wrappedFont(const ChartItem &item, const QString &text) const;
    // The font for a design size (drawn at this scale).
    const ChartText::Font &font(ChartText::Face face, double designPoints, bool bold = false, int stretch = 100) const;

    const ChartModel &m_model;
    ChartMapping m_map;
    QPalette m_palette;
    double m_textScale = 1.0; // device pixels per layout pixel of text at design size

    // What text keeps clear of, found once per painter: lines (the pixels
    // they cover) and other text (where its ink is).
    struct Obstacle {
        QRectF box;
        const ChartItem *text = nullptr; // null for a line or dot
        // A sloping line, as drawn (its thickness to the right and down);
        // only a vertical run of it beside a cell bounds the cell's ink.
        QLineF slope;
        double width = 0;
        bool marked = false; // text with combining marks: kept further from (markClear)
    };
    const std::vector<Obstacle> &obstacles() const;
    mutable std::optional<std::vector<Obstacle>> m_obstacles;
    mutable std::unordered_map<const ChartItem *, std::optional<TextFit>> m_stackedFits, m_plainFits;
    mutable std::unordered_map<const ChartItem *, TextSetting> m_settings;
};
