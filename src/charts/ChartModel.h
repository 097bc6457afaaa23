#pragma once
// A chart as data, without a window: its design size, the cells and the
// furniture, where each lies in twips, and which cell is under a point.
// Cells are addressed by index, furniture by family and index, so that a
// window or a test display can select, hide and move them. Views repaint on
// Changed() and CellChanged().
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QVector>

#include "charts/ChartDescription.h"
#include "charts/ChartText.h"

class ChartModel : public QObject {
    Q_OBJECT
public:
    explicit ChartModel(QObject *parent = nullptr);
    explicit ChartModel(const ChartDescription &desc, QObject *parent = nullptr);

    void SetDescription(const ChartDescription &desc);
    // Twips.
    int DesignWidth() const { return m_width; }
    int DesignHeight() const { return m_height; }

    // Cells. Change them freely, then call NotifyChanged().
    QVector<SymbolLabel> &Cells() { return m_cells; }
    const QVector<SymbolLabel> &Cells() const { return m_cells; }
    int CellCount() const { return int(m_cells.size()); }
    SymbolLabel &Cell(int i) { return m_cells[i]; }
    const SymbolLabel &Cell(int i) const { return m_cells[i]; }
    void SetCellColours(int i, SymbolLabel::Colours state);
    QRectF CellRectTwips(int i) const;
    // The enabled, visible cell at the point (topmost), or -1. A cell holds
    // its left and top edges but not its right and bottom ones, as pixels do.
    int CellAt(const QPointF &twips) const;

    // Furniture. Change items freely, then call NotifyChanged().
    const QVector<ChartItem> &Items() const { return m_items; }
    ChartItem *Item(const QString &sFamily, int iIndex = 0);
    const ChartItem *Item(const QString &sFamily, int iIndex = 0) const;
    QList<ChartItem *> Family(const QString &sFamily);
    void SetFamilyVisible(const QString &sFamily, bool bVisible);
    QRectF ItemRectTwips(const ChartItem &item) const;
    // Puts a test mark over a cell: into the cell's container, with the
    // cell's size and position, shown in front of everything.
    void ShowMarkOver(const QString &sMark, int iCell);

    // A container's top-left in twips ("" is the chart itself).
    QPointF Origin(const QString &sContainer) const;
    // Whether things in the container are shown (its frame is visible).
    bool ContainerShown(const QString &sContainer) const;

    // The caption as Unicode text.
    static QString CellText(const SymbolLabel &cell);
    // What a label or symbol says, and the face it says it in at design size.
    static QString ItemText(const ChartItem &item);
    static ChartText::Style ItemStyle(const ChartItem &item);

    void NotifyChanged() { emit Changed(); }

signals:
    void Changed();
    void CellChanged(int iIndex);

private:
    QRectF TwipsRect(const QString &sContainer, double left, double top, double width, double height) const;
    int CellWidthTwips(const SymbolLabel &cell) const;

    int m_width = 0;
    int m_height = 0;
    QVector<SymbolLabel> m_cells;
    QVector<ChartItem> m_items;
};
