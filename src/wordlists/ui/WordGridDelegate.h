#pragma once
// Paints the word grid's cells: text with the cell's style set, and in edit
// mode a push button in the EditWavButton column.
#include <QStyledItemDelegate>

class WordGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setButtonsShown(bool shown) { m_buttons = shown; }
    bool buttonsShown() const { return m_buttons; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The Phonetic column edits in a two-line editor.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

signals:
    // The Phonetic editor started a second line.
    void twoLinesWanted();

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    bool m_buttons = false;
};
