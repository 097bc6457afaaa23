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

    ChartModel &model() { return m_model; }
    const ChartModel &model() const { return m_model; }
    void setDescription(const ChartDescription &desc) { m_model.setDescription(desc); }
    int designWidth() const { return m_model.designWidth(); }
    int designHeight() const { return m_model.designHeight(); }

    // Shorthands for the model's cells and furniture. Cells and items changed
    // directly are shown after update().
    QVector<SymbolLabel> &cells() { return m_model.cells(); }
    const QVector<SymbolLabel> &cells() const { return m_model.cells(); }
    int cellCount() const { return m_model.cellCount(); }
    SymbolLabel &cell(int i) { return m_model.cell(i); }
    void setCellColours(int i, SymbolLabel::Colours state) { m_model.setCellColours(i, state); }
    ChartItem *item(const QString &family, int index = 0) { return m_model.item(family, index); }
    QList<ChartItem *> family(const QString &familyText) { return m_model.family(familyText); }
    void setFamilyVisible(const QString &family, bool visible) { m_model.setFamilyVisible(family, visible); }
    void showMarkOver(const QString &mark, int cell) { m_model.showMarkOver(mark, cell); }

    // Places in pixels on this widget, at the present scale.
    QRect cellRect(int i) const;
    QRect itemRect(const ChartItem &item) const;
    // Where the chart is drawn.
    QRect chartRect() const;
    // The enabled, visible cell under the point (topmost), or -1.
    int cellAt(const QPoint &pt) const;
    // How the chart is placed now: the design size times the factor that
    // fits the widget, at least smallestFactor.
    ChartMapping mapping() const;
    // The smallest scale the chart is drawn at: the symbols stay about 10 pt
    // and the headings legible. A smaller window scrolls.
    static constexpr double smallestFactor = 0.7;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // A frameless scroll area holding the canvas, to put in the window's
    // layout: the canvas fills it and scroll bars show below the smallest size.
    QWidget *inScrollArea();
    // Scrolls the cell into sight when the canvas is in a scroll area.
    void scrollToCell(int i);
    // The name of the symbol under the point, or "" (the cell's tooltip).
    QString symbolNameAt(const QPoint &pt) const;

signals:
    void cellPressed(int index, Qt::MouseButton button, Qt::KeyboardModifiers mods);
    void cellClicked(int index);
    void cellDoubleClicked(int index);
    void mouseOverCell(int index); // -1 over the background

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    ChartPainter painter() const;

    ChartModel m_model;
    QSize m_designPixels;
    int m_pressedCell = -1;
    bool m_afterDoubleClick = false;
};
