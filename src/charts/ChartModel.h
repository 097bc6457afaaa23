#pragma once
// A chart as data, without a window: its design size, the cells and the
// furniture, where each lies in twips, and which cell is under a point.
// Cells are addressed by index, furniture by family and index, so that a
// window or a test display can select, hide and move them. Views repaint on
// Changed() and cellChanged().
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QVector>

#include "charts/ChartDescription.h"
#include "charts/ChartText.h"
#include "charts/VowelDots.h"

class ChartModel : public QObject {
    Q_OBJECT
public:
    explicit ChartModel(QObject *parent = nullptr);
    explicit ChartModel(const ChartDescription &desc, QObject *parent = nullptr);

    void setDescription(const ChartDescription &desc);
    // Twips.
    int designWidth() const { return m_width; }
    int designHeight() const { return m_height; }

    // Cells. Change them freely, then call notifyChanged().
    QVector<SymbolLabel> &cells() { return m_cells; }
    const QVector<SymbolLabel> &cells() const { return m_cells; }
    int cellCount() const { return int(m_cells.size()); }
    SymbolLabel &cell(int i) { return m_cells[i]; }
    const SymbolLabel &cell(int i) const { return m_cells[i]; }
    void setCellColours(int i, SymbolLabel::Colours state);
    QRectF cellRectTwips(int i) const;
    // The enabled, visible cell at the point (topmost), or -1. A cell holds
    // its left and top edges but not its right and bottom ones, as pixels do.
    int cellAt(const QPointF &twips) const;

    // Furniture. Change items freely, then call notifyChanged().
    const QVector<ChartItem> &items() const { return m_items; }
    ChartItem *item(const QString &family, int index = 0);
    const ChartItem *item(const QString &family, int index = 0) const;
    QList<ChartItem *> family(const QString &family);
    void setFamilyVisible(const QString &family, bool visible);
    QRectF itemRectTwips(const ChartItem &item) const;
    // Puts a test mark over a cell: into the cell's container, with the
    // cell's size and position, shown in front of everything.
    void showMarkOver(const QString &mark, int cell);

    // A container's top-left in twips ("" is the chart itself).
    QPointF origin(const QString &container) const;
    // Whether things in the container are shown (its frame is visible).
    bool containerShown(const QString &container) const;

    // The caption as Unicode text.
    static QString cellText(const SymbolLabel &cell);
    // What a label or symbol says, and the face it says it in at design size.
    static QString itemText(const ChartItem &item);
    static ChartText::Style itemStyle(const ChartItem &item);

    // The learner's vowels drawn over the chart (the vowel chart's), in front of everything.
    VowelOverlay &vowelOverlay() { return m_vowelOverlay; }
    const VowelOverlay &vowelOverlay() const { return m_vowelOverlay; }

    void notifyChanged() { emit changed(); }

signals:
    void changed();
    void cellChanged(int index);

private:
    QRectF twipsRect(const QString &container, double left, double top, double width, double height) const;
    int cellWidthTwips(const SymbolLabel &cell) const;

    int m_width = 0;
    int m_height = 0;
    QVector<SymbolLabel> m_cells;
    QVector<ChartItem> m_items;
    VowelOverlay m_vowelOverlay;
};
