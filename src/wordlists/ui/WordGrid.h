#pragma once
// The word grid: a caption bar above a table view of the word rows, with row
// selectors at its left edge for picking several rows, per-column widths kept
// in twips (hidden columns keep theirs) and one height for every row.
#include <QItemSelection>
#include <QWidget>
#include <array>
#include <functional>

#include "wordlists/WordGridModel.h"

class QLabel;
class QTableView;
class WordGridDelegate;

class WordGrid : public QWidget {
    Q_OBJECT
public:
    explicit WordGrid(QWidget *parent = nullptr);

    QLabel *captionBar = nullptr;
    QTableView *view = nullptr;
    WordGridModel *model = nullptr;
    WordGridDelegate *delegate = nullptr;

    QString caption() const;
    void setCaption(const QString &caption);

    // Widths in twips; a hidden column keeps its width for when it shows again.
    double columnWidth(int col) const { return m_widths[col]; }
    void setColumnWidth(int col, double twips);
    void setColumnHidden(int col, bool hidden);
    bool columnHidden(int col) const;
    int visibleColumnCount() const;

    void setRowHeight(int pixels); // every row
    int rowHeight() const;

    int currentRow() const; // -1 when none
    void setCurrentRow(int row);
    QList<int> selectedRows() const; // in grid order
    void clearSelection();
    void selectRow(int row, bool select = true);

    // Asked before a row-selector click changes the selection; false refuses it.
    std::function<bool()> beforeSelChange;
    // Whether a row may be part of a selection; a range leaves out the others.
    std::function<bool(int row)> rowSelectable;
    // Multi-row selection (view mode) or at most one row (edit mode).
    void setMultiSelect(bool multi) { m_multi = multi; }

    void setRedraw(bool on); // suspend painting during bulk changes

signals:
    void columnResized(int col);

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void fitCaption();
    void selectorPressed(int row);
    void selectorEntered(int row);
    bool maySelect();
    QItemSelection rangeSelection(int from, int to) const;

    std::array<double, kWordGridColumnCount> m_widths{};
    int m_anchor = -1;
    bool m_multi = true;
    bool m_applyingWidth = false;
    QString m_caption; // whole; the bar may show it cut
};
