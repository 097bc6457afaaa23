#pragma once
// A chart on screen: shows a ChartModel drawn by ChartPainter, as large as
// the widget allows without changing the chart's proportions, down to the
// smallest size that can still be read (below that its window scrolls), and
// turns mouse input into cell presses, clicks, double clicks and hovering.
// Resting the pointer on a symbol shows its name.
#include <QList>
#include <QWidget>

#include "charts/ChartModel.h"
#include "charts/ChartPainter.h"


class ChartCanvas : public QWidget {
    Q_OBJECT
public:
    explicit ChartCanvas(QWidget *parent = nullptr);

    ChartModel &Model() { return m_model; }
    const ChartModel &Model() const { return m_model; }
    void SetDescription(const ChartDescription &desc) { m_model.SetDescription(desc); }
    int DesignWidth() const { return m_model.DesignWidth(); }
    int DesignHeight() const { return m_model.DesignHeight(); }

    // Shorthands for the model's cells and furniture. Cells and items changed
    // directly are shown after update().
    QVector<SymbolLabel> &Cells() { return m_model.Cells(); }
    const QVector<SymbolLabel> &Cells() const { return m_model.Cells(); }
    int CellCount() const { return m_model.CellCount(); }
    SymbolLabel &Cell(int i) { return m_model.Cell(i); }
    void SetCellColours(int i, SymbolLabel::Colours state) { m_model.SetCellColours(i, state); }
    ChartItem *Item(const QString &sFamily, int iIndex = 0) { return m_model.Item(sFamily, iIndex); }
    QList<ChartItem *> Family(const QString &sFamily) { return m_model.Family(sFamily); }
    void SetFamilyVisible(const QString &sFamily, bool bVisible) { m_model.SetFamilyVisible(sFamily, bVisible); }
    void ShowMarkOver(const QString &sMark, int iCell) { m_model.ShowMarkOver(sMark, iCell); }

    // Places in pixels on this widget, at the present scale.
    QRect CellRect(int i) const;
    QRect ItemRect(const ChartItem &item) const;
    // Where the chart is drawn.
    QRect ChartRect() const;
    // The enabled, visible cell under the point (topmost), or -1.
    int CellAt(const QPoint &pt) const;
    // How the chart is placed now: the design size times the factor that
    // fits the widget, at least SmallestFactor.
    ChartMapping Mapping() const;
    // The smallest scale the chart is drawn at: the symbols stay about 10 pt
    // and the headings legible. A smaller window scrolls.
    static constexpr double SmallestFactor = 0.7;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // A frameless scroll area holding the canvas, to put in the window's
    // layout: the canvas fills it and scroll bars show below the smallest size.
    QWidget *InScrollArea();
    // Scrolls the cell into sight when the canvas is in a scroll area.
    void ScrollToCell(int i);
    // The name of the symbol under the point, or "" (the cell's tooltip).
    QString SymbolNameAt(const QPoint &pt) const;

signals:
    void CellPressed(int iIndex, Qt::MouseButton button, Qt::KeyboardModifiers mods);
    void CellClicked(int iIndex);
    void CellDoubleClicked(int iIndex);
    void MouseOverCell(int iIndex); // -1 over the background

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    ChartPainter Painter() const;

    ChartModel m_model;
    QSize m_designPixels;
    int m_pressedCell = -1;
    bool m_afterDoubleClick = false;
};
