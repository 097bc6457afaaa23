#pragma once
// The one chart-drawing component: paints a chart description (cells and
// furniture at their twips positions) and turns mouse input into cell
// presses, clicks, double clicks and hovering. Cells are addressed by index,
// furniture by family and index, so a window or a test display can select,
// hide and move them.
#include <QFont>
#include <QList>
#include <QVector>
#include <QWidget>

#include "charts/ChartDescription.h"

class ChartCanvas : public QWidget {
    Q_OBJECT
public:
    explicit ChartCanvas(QWidget *parent = nullptr);

    void SetDescription(const ChartDescription &desc);
    int DesignWidth() const { return m_width; }
    int DesignHeight() const { return m_height; }

    // Cells. Change them freely, then call update().
    QVector<SymbolLabel> &Cells() { return m_cells; }
    const QVector<SymbolLabel> &Cells() const { return m_cells; }
    int CellCount() const { return int(m_cells.size()); }
    SymbolLabel &Cell(int i) { return m_cells[i]; }
    void SetCellColours(int i, SymbolLabel::Colours state);
    // The cell's place in pixels on this widget.
    QRect CellRect(int i) const;
    // The enabled, visible cell under the point (topmost), or -1.
    int CellAt(const QPoint &pt) const;

    // Furniture.
    ChartItem *Item(const QString &sFamily, int iIndex = 0);
    QList<ChartItem *> Family(const QString &sFamily);
    void SetFamilyVisible(const QString &sFamily, bool bVisible);
    QRect ItemRect(const ChartItem &item) const;
    // Puts a test mark over a cell: into the cell's container, with the
    // cell's size and position, shown in front of everything.
    void ShowMarkOver(const QString &sMark, int iCell);

    // Fonts: the phonetic chart font and the UI text font at a point size.
    static QFont ChartFont(double dPoints);
    static QFont TextFont(double dPoints, bool bBold);
    // The caption as Unicode text.
    static QString CellText(const SymbolLabel &cell);

    QSize sizeHint() const override;

signals:
    void CellPressed(int iIndex, Qt::MouseButton button, Qt::KeyboardModifiers mods);
    void CellClicked(int iIndex);
    void CellDoubleClicked(int iIndex);
    void MouseOverCell(int iIndex); // -1 over the background

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    QPoint Origin(const QString &sContainer) const; // container's top-left in twips
    QRect TwipsRect(const QString &sContainer, int left, int top, int width, int height) const;
    int CellWidthTwips(const SymbolLabel &cell) const;
    void PaintCell(QPainter &p, const SymbolLabel &cell) const;
    void PaintItem(QPainter &p, const ChartItem &item) const;

    int m_width = 0;
    int m_height = 0;
    QVector<SymbolLabel> m_cells;
    QVector<ChartItem> m_items;
    int m_pressedCell = -1;
    bool m_afterDoubleClick = false;
};
