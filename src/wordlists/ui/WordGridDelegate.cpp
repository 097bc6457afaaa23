/*
 * Draws and edits the word grid's cells. Every column but the EditWavButton one uses the standard
 * delegate with text wrapping switched on; that column paints a raised "..." push button, and only
 * while buttons are shown. The Phonetic column edits in a PhoneticEditor whose twoLinesWanted
 * signal is passed on as the delegate's own. setEditorData and setModelData move the EditRole text
 * between that editor and the model, and hand any other editor to the base class.
 */
#include "wordlists/ui/WordGridDelegate.h"

#include "wordlists/WordGridModel.h"
#include "wordlists/ui/PhoneticEditor.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

void WordGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Two-line cells keep both lines; long single lines end in an ellipsis.
    option->textElideMode = Qt::ElideRight;
    option->features |= QStyleOptionViewItem::WrapText;
}

void WordGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.column() != gcEditWavButton) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // With buttons hidden, the column's cells stay blank: nothing at all is painted in them.
    if (!m_buttons)
        return;
    QStyleOptionButton button;
    // The button is inset by one pixel on each side, so buttons in adjacent rows do not touch.
    button.rect = option.rect.adjusted(1, 1, -1, -1);
    button.text = QStringLiteral("...");
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    const QWidget *w = option.widget;
    (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_PushButton, &button, painter, w);
}

QWidget *WordGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    if (index.column() != gcPhonetic)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *editor = new PhoneticEditor(parent);
    // The editor takes the cell's font, so the text being typed looks like the painted cell.
    editor->setFont(index.data(Qt::FontRole).value<QFont>());
    connect(editor, &PhoneticEditor::twoLinesWanted, this, &WordGridDelegate::twoLinesWanted);
    return editor;
}

void WordGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *p = qobject_cast<PhoneticEditor *>(editor))
        p->setText(index.data(Qt::EditRole).toString());
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void WordGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *p = qobject_cast<PhoneticEditor *>(editor))
        model->setData(index, p->text(), Qt::EditRole);
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}
