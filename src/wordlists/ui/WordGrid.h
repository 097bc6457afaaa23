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

    QLabel *CaptionBar = nullptr;
    QTableView *View = nullptr;
    WordGridModel *Model = nullptr;
    WordGridDelegate *Delegate = nullptr;

    QString Caption() const;
    void SetCaption(const QString &sCaption);

    // Widths in twips; a hidden column keeps its width for when it shows again.
    double ColumnWidth(int iCol) const { return m_widths[iCol]; }
    void SetColumnWidth(int iCol, double dTwips);
    void SetColumnHidden(int iCol, bool bHidden);
    bool ColumnHidden(int iCol) const;
    int VisibleColumnCount() const;

    void SetRowHeight(int iPixels); // every row
    int RowHeight() const;

    int CurrentRow() const; // -1 when none
    void SetCurrentRow(int iRow);
    QList<int> SelectedRows() const; // in grid order
    void ClearSelection();
    void SelectRow(int iRow, bool bSelect = true);

    // Asked before a row-selector click changes the selection; false refuses it.
    std::function<bool()> BeforeSelChange;
    // Whether a row may be part of a selection; a range leaves out the others.
    std::function<bool(int iRow)> RowSelectable;
    // Multi-row selection (view mode) or at most one row (edit mode).
    void SetMultiSelect(bool bMulti) { m_multi = bMulti; }

    void SetRedraw(bool bOn); // suspend painting during bulk changes

signals:
    void ColumnResized(int iCol);

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void FitCaption();
    void SelectorPressed(int iRow);
    void SelectorEntered(int iRow);
    bool MaySelect();
    QItemSelection RangeSelection(int iFrom, int iTo) const;

    std::array<double, kWordGridColumnCount> m_widths{};
    int m_anchor = -1;
    bool m_multi = true;
    bool m_applyingWidth = false;
    QString m_caption; // whole; the bar may show it cut
};
