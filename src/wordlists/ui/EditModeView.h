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

    bool on() const;
    void editMode(); // enters or leaves
    // Leaves edit mode; false when the user chose to stay after a failed
    // save or restore. closing: the window goes, so it always leaves.
    bool leave(bool closing = false);
    void editFonts();
    void editTitle();
    void editSoundPath();
    void addNewCategory(int index);
    void deleteCategory();
    void undo();
    void redo();
    QString undoText() const;
    QString redoText() const;
    WordListEditMode *core() const { return m_core.get(); }

    // Stores the words of the category on show before another is shown;
    // false when that failed, so the grid keeps what was typed.
    bool storeShownCategory();
    // Edit mode's keys (grid: the grid's Enter, Ctrl+Tab, Insert and
    // Ctrl+Delete; anywhere: Escape does nothing); true when used up.
    bool handleKey(QKeyEvent *e, bool grid);
    // The grid's mouse in edit mode (the sound file buttons, the menu).
    bool filter(QObject *obj, QEvent *e);
    // The row's sound file button.
    void chooseSoundFile(int row);
    void addWord();
    void deleteWord();

signals:
    void undoStateChanged();

protected:
    // Ctrl+Tab, seen before the workspace takes it for switching windows.
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void setEditing(bool on);
    void fitEditColumns();
    void showDocumentAgain();
    void resetFonts();
    WordTable gridRows() const;
    void commitPendingEdits();
    void treeItemChanged(QTreeWidgetItem *item);
    void storeAfterEdit();
    void queueStore();
    int shownIndex() const; // the category on show, by position
    // A list that cannot be written: offers the user's own copy, and on Yes
    // shows the copy in this window, ready for edit mode.
    bool editOwnCopy(const QString &why);

    WordListWindow &w;
    std::unique_ptr<WordListEditMode> m_core;
    QHash<QString, GridStyleSet> m_builtInStyles; // the fonts a column keeps when the list names none
    QString m_nodeText;                           // the category name as it was before an edit of it
    bool m_settingText = false;
    bool m_storeQueued = false;
};
