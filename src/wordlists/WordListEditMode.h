#pragma once
// Edit mode of one word list: the backup made on entering, the keep-or-return
// choice on leaving, and every change as one named operation that changes the
// document, saves it and becomes one step of the undo stack. An undo or redo
// is saved at once too, so the file always equals what is shown. Questions and
// messages go through WordListEditUi, which the window layer fills in.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUndoStack>
#include <functional>
#include <memory>
#include <optional>

#include "wordlists/WordListFont.h"
#include "wordlists/WordListDocument.h"

class WordListBackup;

struct WordListEditUi {
    std::function<bool(const QString &question)> confirm; // Yes or No, question icon
    std::function<void(const QString &message)> inform;   // information icon
    std::function<void(const QString &message)> warn;     // a failure and its reason
    // A backup left by an edit mode that never ended was found: true keeps
    // the list as edited, false returns to the copy. Unset: keep.
    std::function<bool(const QString &listTitle)> keepEditedList;
};

class WordListEditMode : public QObject {
    Q_OBJECT
public:
    // doc is the window's document of filePath; it outlives this object.
    WordListEditMode(WordListDocument &doc, const QString &filePath, const QString &title, WordListEditUi ui,
                        QObject *parent = nullptr);
    ~WordListEditMode() override;

    bool on() const { return m_on; }
    QString title() const { return m_title; }

    // Refuses a list already in edit mode, offers a backup an earlier edit
    // mode left behind, asks (unless ask is false), makes the backup, and
    // reads the list again when its file changed since the document was read.
    bool enter(bool ask = true);
    enum class LeaveResult { Kept, Restored, Stayed };
    // Stores the shown category's rows (when given), then asks whether to
    // keep the changes; No copies the backup back and reloads the document.
    // When the store or the copy fails the user may stay in edit mode or
    // leave with the file as it is; closing (the window goes) always leaves.
    LeaveResult leave(int shownIndex = -1, const std::optional<WordTable> &rows = std::nullopt,
                      bool closing = false);
    LeaveResult leave(const QString &shownCategory, const std::optional<WordTable> &rows);

    // The operations. Each returns true when the list file now holds the change.
    // The rows as shown: Pitch is folded into Phonetic and sound file names are
    // lower-cased, as other tools expect the stored list. A category no longer
    // in the document stores nothing (and reports true).
    // Categories are addressed by position: two may share a name.
    bool storeCategoryWordsAt(int index, const WordTable &rows);
    bool storeCategoryWords(const QString &category, const WordTable &rows); // the first of the name
    enum class RenameResult { Renamed, Unchanged, Refused, Failed };
    // iIndex: the category's place in the list (another category may have the
    // same name); refused when another category has the new name in any case.
    RenameResult renameCategory(int index, const QString &newName);
    // A new category at position iAt (at the end when it is the count); the
    // name it got, or nothing when the save failed.
    std::optional<QString> addNewCategoryAt(int at);
    // Before following (at the end when empty).
    std::optional<QString> addNewCategory(const QString &following = QString());
    // Asks first; false when declined, missing or failed.
    bool deleteCategoryAt(int index);
    bool deleteCategory(const QString &name);
    bool storeFonts(const WordListFonts &fonts);
    bool storeTitle(const QString &title);
    bool storeSoundPath(const QString &path);

    // "New Category", else "New Category 1", "New Category 2", ... whichever is
    // first free among the names, compared without regard to case.
    static QString newCategoryName(const QStringList &names);
    // The row as the list file keeps it.
    static WordRecord storedWord(const WordRecord &w);

    QUndoStack &undoStack() { return m_undo; }
    void undo();
    void redo();

signals:
    // The document was replaced by an undo, a redo or a failed save's rollback:
    // show it again.
    void documentReplaced();
    void titleChanged(const QString &title);

private:
    friend class WordListSnapshot;
    struct Snapshot {
        QByteArray bytes;
        QString title;
    };
    // Runs the change and saves; on a failed save the document goes back to
    // the file and the reason is told (documentReplaced when asked).
    bool apply(const QString &text, const std::function<void()> &change, bool showAgainOnFailure,
               const std::optional<QString> &newTitle = std::nullopt);
    void saveFailed(const QString &reason);
    void restore(const Snapshot &s);
    void step(bool undo);
    // Before a write: true when the file still holds what the document was
    // read from. Otherwise nothing is written, the user is told and may have
    // the list read again.
    bool fileUnchanged();
    void reload();
    void setTitle(const QString &title);
    QByteArray fileBytes() const;

    WordListDocument &m_doc;
    QString m_filePath;
    QString m_title;
    WordListEditUi m_ui;
    std::unique_ptr<WordListBackup> m_backup;
    QUndoStack m_undo;
    bool m_on = false;
    bool m_failureShown = false; // a failed save is told once until one succeeds
    bool m_leaving = false;
    QString m_leaveError; // why the store made on leaving failed
    QString m_restoreError;
    bool m_restoreRefused = false; // the file changed underneath: nothing restored
};
