#pragma once
// The word list window's side of edit mode: switches the grid and the tree
// between viewing and editing, runs the Edit menu's commands through the
// dialogs, hands every change to the edit-mode core (which saves it), and
// shows the document again after an undo or redo. The window keeps what it
// shows; this class keeps edit mode.
#include <QHash>
#include <QObject>
#include <QString>
#include <memory>

#include "wordlists/WordGridModel.h"
#include "wordlists/WordListDocument.h"

class QEvent;
class QKeyEvent;
class QTreeWidgetItem;
class WordListEditMode;
class WordListWindow;

class EditModeView : public QObject {
    Q_OBJECT
public:
    explicit EditModeView(WordListWindow &w);
    ~EditModeView() override;

    bool On() const;
    void EditMode(); // enters or leaves
    // Leaves edit mode; false when the user chose to stay after a failed
    // save or restore. bClosing: the window goes, so it always leaves.
    bool Leave(bool bClosing = false);
    void EditFonts();
    void EditTitle();
    void EditSoundPath();
    void AddNewCategory(int Index);
    void DeleteCategory();
    void Undo();
    void Redo();
    QString UndoText() const;
    QString RedoText() const;
    WordListEditMode *Core() const { return m_core.get(); }

    // Stores the words of the category on show before another is shown;
    // false when that failed, so the grid keeps what was typed.
    bool StoreShownCategory();
    // Edit mode's keys (bGrid: the grid's Enter, Ctrl+Tab, Insert and
    // Ctrl+Delete; anywhere: Escape does nothing); true when used up.
    bool HandleKey(QKeyEvent *e, bool bGrid);
    // The grid's mouse in edit mode (the sound file buttons, the menu).
    bool Filter(QObject *obj, QEvent *e);
    // The row's sound file button.
    void ChooseSoundFile(int iRow);
    void AddWord();
    void DeleteWord();

signals:
    void UndoStateChanged();

protected:
    // Ctrl+Tab, seen before the workspace takes it for switching windows.
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void SetEditing(bool bOn);
    void FitEditColumns();
    void ShowDocumentAgain();
    void ResetFonts();
    WordTable GridRows() const;
    void CommitPendingEdits();
    void TreeItemChanged(QTreeWidgetItem *item);
    void StoreAfterEdit();
    void QueueStore();
    int ShownIndex() const; // the category on show, by position
    // A list that cannot be written: offers the user's own copy, and on Yes
    // shows the copy in this window, ready for edit mode.
    bool EditOwnCopy(const QString &sWhy);
    void SetRows(QVector<WordGridModel::GridRow> rows, int iCurrent);

    WordListWindow &w;
    std::unique_ptr<WordListEditMode> m_core;
    QHash<QString, GridStyleSet> m_builtInStyles; // the fonts a column keeps when the list names none
    QString m_nodeText;                           // the category name as it was before an edit of it
    bool m_settingText = false;
    bool m_storeQueued = false;
};
