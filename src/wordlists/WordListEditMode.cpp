/*
 * Runs one word list's edit mode. Entering locks and copies the list file through WordListBackup.
 * Leaving either keeps the edits or copies the backup back. Every edit goes through apply, which
 * changes the document, saves it and pushes a before-and-after snapshot of the file bytes and
 * title onto the undo stack. Undo and redo write a snapshot's bytes straight to the file and
 * reload the document, so file and shown list stay equal. Before a write the file is checked for
 * outside changes; a changed file refuses the write and offers a reload, which renews the backup
 * and clears the undo stack.
 */
#include "wordlists/WordListEditMode.h"

#include "foundation/ApplicationContext.h"
#include "foundation/WholeFileWrite.h"
#include "wordlists/WordListCatalogue.h"
#include "wordlists/XmlEntities.h"
#include "wordlists/WordListBackup.h"

#include <QFile>
#include <algorithm>
#include <QFileInfo>
#include <QUndoCommand>

// One step of the undo stack: the list file (and the title) before and after
// an operation. The operation has already run when the step is pushed.
class WordListSnapshot : public QUndoCommand {
public:
    WordListSnapshot(WordListEditMode *edit, const QString &text, WordListEditMode::Snapshot before,
                        WordListEditMode::Snapshot after)
        : QUndoCommand(text), m_edit(edit), m_before(std::move(before)), m_after(std::move(after))
    {
    }
    void undo() override { m_edit->restore(m_before); }
    void redo() override
    {
        // QUndoStack::push calls redo at once, but the change is already in the file; so that
        // first call only clears m_pushed, and every later redo restores the after snapshot.
        if (std::exchange(m_pushed, false))
            return;
        m_edit->restore(m_after);
    }

private:
    WordListEditMode *m_edit;
    WordListEditMode::Snapshot m_before, m_after;
    bool m_pushed = true;
};

namespace {
// Joins the pitch line and the phonetic line when storedWord folds Pitch into Phonetic.
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

WordListEditMode::WordListEditMode(WordListDocument &doc, const QString &filePath, const QString &title,
                                         WordListEditUi ui, QObject *parent)
    : QObject(parent), m_doc(doc), m_filePath(filePath), m_title(title), m_ui(std::move(ui))
{
    // At most 500 steps are kept; QUndoStack drops the oldest ones beyond that.
    m_undo.setUndoLimit(500);
}

WordListEditMode::~WordListEditMode() = default; // a backup still held stays for the next start

QByteArray WordListEditMode::fileBytes() const
{
    // Reads the file under the path resolvePathCase gives; a file that cannot be opened gives an
    // empty array, which apply takes as no undo step.
    QFile f(resolvePathCase(m_filePath));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WordListEditMode::enter(bool ask)
{
    // Already on: nothing is locked, copied or asked again.
    if (m_on)
        return true;
    // The backup stays local until every check has passed and only moves into m_backup at the end,
    // so any early return destroys it rather than leaving it held.
    auto backup = std::make_unique<WordListBackup>(m_filePath);
    QString error;
    // Locking comes first, so a list already being edited elsewhere is refused before anything is
    // recovered, asked or copied.
    switch (backup->lock(&error)) {
    case WordListBackup::Result::InUse:
        m_ui.inform(QStringLiteral("The word list \"%1\" is already being edited in another window or another "
                                   "copy of Quillet.")
                        .arg(m_title));
        return false;
    case WordListBackup::Result::Failed:
        m_ui.warn(QStringLiteral("Edit mode could not begin: %1").arg(error));
        return false;
    case WordListBackup::Result::Made:
        break;
    }
    // An edit mode of this list that never ended (a crash, a kill) left its
    // copy of the list as it was: the user decides before a new copy is made.
    if (const auto left = backup->leftHere()) {
        // Without a keepEditedList callback the edited list is kept.
        const bool keep = m_ui.keepEditedList ? m_ui.keepEditedList(m_title) : true;
        if (!WordListBackup::recover(*left, keep, &error)) {
            m_ui.warn(QStringLiteral("The copy made when this word list was last edited could not be put back: "
                                     "%1\n\nThe copy is kept as it is, and edit mode does not begin.")
                          .arg(error));
            return false;
        }
    }
    // The question comes after any recovery, so declining here still leaves the recovered file as
    // recover made it.
    if (ask && !m_ui.confirm(QStringLiteral("You are about to enter the edit mode in which you may\n"
                                             "make changes to word lists. Are you sure want to proceed?")))
        return false;
    // This copy is what leaving with No puts back, so without it edit mode does not begin.
    if (!backup->copy(&error)) {
        m_ui.warn(QStringLiteral("Edit mode could not begin, as no copy of the word list could be made: %1")
                      .arg(error));
        return false;
    }
    // Edits start from the file as it is now, not from what this window read
    // earlier: another window, program or copy of Quillet may have changed it.
    const bool reread = m_doc.changedOnDisk();
    // A failed reread discards the copy just made, so no backup is left from a start that did not
    // happen.
    if (reread && !m_doc.load(m_filePath)) {
        backup->discard();
        m_ui.warn(QStringLiteral("Edit mode could not begin: %1").arg(m_doc.lastError()));
        return false;
    }
    m_backup = std::move(backup);
    // Each edit mode starts with an empty undo stack and no failure shown.
    m_undo.clear();
    m_failureShown = false;
    m_on = true;
    if (reread) {
        // The document's id becomes the title; an empty id keeps the current title.
        setTitle(m_doc.id().isEmpty() ? m_title : m_doc.id());
        emit documentReplaced();
    }
    return true;
}

WordListEditMode::LeaveResult WordListEditMode::leave(const QString &shownCategory,
                                                            const std::optional<WordTable> &rows)
{
    // A null name gives -1, and so does a name indexOf cannot find; either way no rows are stored.
    return leave(shownCategory.isNull() ? -1 : int(m_doc.categoryNames().indexOf(shownCategory)), rows);
}

WordListEditMode::LeaveResult WordListEditMode::leave(int shownIndex, const std::optional<WordTable> &rows,
                                                            bool closing)
{
    if (!m_on)
        return LeaveResult::Kept;
    // The shown rows are stored first with m_leaving set, so saveFailed and fileUnchanged put
    // their reason into m_leaveError instead of telling or asking the user themselves.
    if (rows && shownIndex >= 0) {
        m_failureShown = false;
        m_leaving = true;
        m_leaveError.clear();
        const bool stored = storeCategoryWordsAt(shownIndex, *rows);
        m_leaving = false;
        if (!stored) {
            const QString what = m_leaveError + QStringLiteral("\n\nThe list file keeps what it held before the "
                                                               "words on show were changed.");
            // Closing only warns; otherwise declining the question keeps edit mode on.
            if (closing)
                m_ui.warn(what);
            else if (!m_ui.confirm(what + QStringLiteral("\n\nLeave edit mode without these words?")))
                return LeaveResult::Stayed;
        }
    }
    // Asked in every case, even when nothing changed or the store above failed.
    const bool keep = m_ui.confirm(QStringLiteral("Do you want to keep your changes?"));
    if (!keep) {
        QString error;
        // No: the backup copy goes back over the list file.
        if (!m_backup->restore(&error)) {
            const QString what = QStringLiteral("The copy made when editing began could not be put back: %1\n\n"
                                                "The list file keeps your changes; the copy is kept and offered "
                                                "again when this list is next edited or Quillet next starts.")
                                     .arg(error);
            if (closing) {
                m_ui.warn(what);
            } else if (!m_ui.confirm(what + QStringLiteral("\n\nLeave edit mode?"))) {
                return LeaveResult::Stayed;
            }
            m_backup.reset(); // the lock goes, the copy stays
            m_undo.clear();
            m_on = false;
            return LeaveResult::Kept;
        }
        // The document is read again from the file the copy restored.
        m_doc.load(m_filePath);
    }
    // Only a list file still present lets the copy be discarded.
    if (QFileInfo::exists(resolvePathCase(m_filePath)))
        m_backup->discard();
    m_backup.reset(); // a backup of a list that has gone stays for the next start
    m_undo.clear();
    m_on = false;
    // Restored only when No was answered and the copy went back.
    return keep ? LeaveResult::Kept : LeaveResult::Restored;
}

void WordListEditMode::saveFailed(const QString &reasonText)
{
    // An empty reason gets a general one.
    const QString reason = reasonText.isEmpty() ? QStringLiteral("The word list could not be saved.") : reasonText;
    if (m_leaving) {
        m_leaveError = reason; // Leave asks what to do
        return;
    }
    // Only the first failure since the last successful save is told; apply resets m_failureShown
    // after each success.
    if (std::exchange(m_failureShown, true))
        return;
    m_ui.warn(reason + QStringLiteral("\n\nThe file keeps what it held before this change."));
}

bool WordListEditMode::fileUnchanged()
{
    // No change since the document was read lets the write go on.
    if (!m_doc.changedOnDisk())
        return true;
    const QString what =
        QStringLiteral("The word list file \"%1\" was changed by another program or window since Quillet read "
                       "it. Your last change was not saved, so that it does not overwrite that.")
            .arg(m_filePath);
    if (m_leaving) {
        m_leaveError = what;
        return false;
    }
    // Yes reloads the list, which also empties the undo stack; either way the change is not
    // written and false is returned.
    if (m_ui.confirm(what + QStringLiteral("\n\nRead the list again from the file? Your last change is then "
                                           "discarded.")))
        reload();
    return false;
}

void WordListEditMode::reload()
{
    // A failed read leaves the backup, undo stack and title as they were.
    if (!m_doc.load(m_filePath)) {
        m_ui.warn(m_doc.lastError());
        return;
    }
    // The file as read now is what leaving with No returns to, and undo
    // steps made on the older text would overwrite it.
    QString error;
    // Outside edit mode there is no backup to renew; a failed renewal is warned of but the reload
    // still completes.
    if (m_backup && !m_backup->renew(&error))
        m_ui.warn(QStringLiteral("No new copy of the word list could be made: %1").arg(error));
    m_undo.clear();
    m_failureShown = false;
    setTitle(m_doc.id().isEmpty() ? m_title : m_doc.id());
    emit documentReplaced();
}

bool WordListEditMode::apply(const QString &text, const std::function<void()> &change, bool showAgainOnFailure,
                                const std::optional<QString> &newTitle)
{
    // Outside edit mode the file is not checked first and no undo step is pushed, but the change
    // is still saved.
    if (m_on && !fileUnchanged())
        return false;
    // The snapshot holds the file's bytes, not the document, so undo writes back exactly what the
    // file held.
    const Snapshot before{fileBytes(), m_title};
    change();
    if (!m_doc.save()) {
        const QString why = m_doc.lastError();
        // Reloading takes the change back out of memory, so the document matches the unchanged
        // file.
        m_doc.load(m_filePath); // back to what the file holds
        saveFailed(why);
        // Callers whose grid already holds the typed text pass false, so the grid is not redrawn
        // from the reloaded document.
        if (showAgainOnFailure)
            emit documentReplaced();
        return false;
    }
    m_failureShown = false;
    if (newTitle)
        setTitle(*newTitle);
    // Taken after setTitle, so a change of title alone still differs from before and gives a step.
    const Snapshot after{fileBytes(), m_title};
    // A file that could not be read back gives no step: undoing it would empty the list.
    if (m_on && !before.bytes.isEmpty() && !after.bytes.isEmpty() &&
        (before.bytes != after.bytes || before.title != after.title))
        m_undo.push(new WordListSnapshot(this, text, before, after));
    return true;
}

void WordListEditMode::setTitle(const QString &title)
{
    // Same title: retitleWordList is not called and no signal is sent.
    if (title == m_title)
        return;
    m_title = title;
    // The title is passed with the file path to retitleWordList before titleChanged is emitted.
    retitleWordList(m_filePath, title);
    emit titleChanged(title);
}

void WordListEditMode::restore(const Snapshot &s)
{
    // Runs inside QUndoStack::undo or redo; refusing only sets a flag, and step handles it after
    // the stack has moved its index.
    if (m_doc.changedOnDisk()) {
        m_restoreRefused = true; // asked once the undo stack is done with this step
        return;
    }
    // The path in its case on disk when the file exists, else the path as given, so a list whose
    // file is gone is written anew.
    QString target = resolvePathCase(m_filePath);
    if (!QFileInfo::exists(target))
        target = m_filePath;
    QString error;
    // A failed write keeps the title and reloads the document from whatever the file now holds.
    if (!writeWholeFile(target, s.bytes, &error)) {
        m_restoreError = QStringLiteral("The word list could not be saved: %1").arg(error);
        m_doc.load(m_filePath);
        emit documentReplaced();
        return;
    }
    m_doc.load(m_filePath);
    // The snapshot's title comes back with its bytes, so undoing a title change retitles the list
    // too.
    setTitle(s.title);
    emit documentReplaced();
}

void WordListEditMode::undo() { step(true); }

void WordListEditMode::redo() { step(false); }

void WordListEditMode::step(bool undo)
{
    // Both flags are cleared before the stack step, which calls restore; the reports restore
    // leaves are read right after.
    m_restoreError.clear();
    m_restoreRefused = false;
    undo ? m_undo.undo() : m_undo.redo();
    if (m_restoreRefused) {
        m_undo.clear(); // its steps were made on a text the file no longer holds
        // fileUnchanged tells the user and may reload; its result is not needed here.
        fileUnchanged();
    } else if (!m_restoreError.isEmpty()) {
        m_ui.warn(m_restoreError + QStringLiteral("\n\nThe file keeps what it held; undo starts afresh."));
        // A failed write also empties the stack, since its index no longer matches the file.
        m_undo.clear();
    }
}

// ---------------------------------------------------------------- operations

WordRecord WordListEditMode::storedWord(const WordRecord &w)
{
    // Example: pitch "H L" and phonetic "aba" become phonetic "H L\r\naba" with pitch empty; an
    // empty pitch leaves phonetic as it is.
    WordRecord r = w;
    if (!r[wfPitch].isEmpty())
        r[wfPhonetic] = r[wfPitch] + kCrLf + r[wfPhonetic];
    r[wfPitch].clear();
    r[wfSoundFile] = r[wfSoundFile].toLower();
    // Every field, the folded phonetic included, goes through withoutControlChars.
    for (QString &field : r)
        field = withoutControlChars(field);
    return r;
}

bool WordListEditMode::storeCategoryWords(const QString &category, const WordTable &rows)
{
    const int i = m_doc.categoryNames().indexOf(category);
    // A name not in the document stores nothing and reports true, as a stale index does.
    return i < 0 || storeCategoryWordsAt(i, rows);
}

bool WordListEditMode::storeCategoryWordsAt(int index, const WordTable &rows)
{
    const QStringList names = m_doc.categoryNames();
    if (index < 0 || index >= names.size())
        return true; // deleted meanwhile: nothing to store
    // Rows are converted before apply; the change then empties the category and appends them, so
    // it holds exactly these rows in this order.
    WordTable stored;
    stored.reserve(rows.size());
    for (const WordRecord &w : rows)
        stored.append(storedWord(w));
    // On failure the grid keeps what was typed: no showing again.
    return apply(
        QStringLiteral("Edit Words in %1").arg(names[index]),
        [&] {
            // Both steps run before the single save, so they make one undo step.
            m_doc.emptyCategoryAt(index);
            m_doc.appendWordsAt(index, stored);
        },
        false);
}

QString WordListEditMode::newCategoryName(const QStringList &names)
{
    // Compared ignoring case, so "new category" already takes the base name.
    auto taken = [&](const QString &n) { return names.contains(n, Qt::CaseInsensitive); };
    const QString base = QStringLiteral("New Category");
    if (!taken(base))
        return base;
    // With n names at most n numbered names are tried, since they cannot all be taken.
    for (int i = 1;; ++i)
        if (const QString n = base + QLatin1Char(' ') + QString::number(i); !taken(n))
            return n;
}

WordListEditMode::RenameResult WordListEditMode::renameCategory(int index, const QString &typed)
{
    // Control characters go before any comparison, so a name differing only by them counts as
    // unchanged.
    const QString newName = withoutControlChars(typed);
    const QStringList names = m_doc.categoryNames();
    if (index < 0 || index >= names.size())
        return RenameResult::Unchanged;
    const QString old = names[index];
    if (newName == old)
        return RenameResult::Unchanged;
    // An empty name would leave the category nameless in the file.
    if (newName.trimmed().isEmpty()) {
        m_ui.inform(QStringLiteral("A category must have a name."));
        return RenameResult::Refused;
    }
    // Refused only when another category matches ignoring case; the category itself may change
    // just its case, as "verbs" to "Verbs".
    for (int j = 0; j < names.size(); ++j)
        if (j != index && names[j].compare(newName, Qt::CaseInsensitive) == 0) {
            m_ui.inform(QLatin1Char('\'') + newName + QStringLiteral("' already exists."));
            return RenameResult::Refused;
        }
    // Failed means the checks passed but the changed-file check or the save did not.
    return apply(QStringLiteral("Rename Category"), [&] { m_doc.changeCategoryNameAt(index, newName); }, true)
               ? RenameResult::Renamed
               : RenameResult::Failed;
}

std::optional<QString> WordListEditMode::addNewCategory(const QString &following)
{
    const QStringList names = m_doc.categoryNames();
    // A following name not found, like a null one, adds at the end.
    const int at = following.isNull() ? -1 : int(names.indexOf(following));
    return addNewCategoryAt(at < 0 ? int(names.size()) : at);
}

std::optional<QString> WordListEditMode::addNewCategoryAt(int atValue)
{
    const QStringList names = m_doc.categoryNames();
    const QString name = newCategoryName(names);
    // Out-of-range positions clamp: -3 gives 0, and 10 with 4 names gives 4, the end.
    const int at = std::clamp(atValue, 0, int(names.size()));
    const bool ok = apply(QStringLiteral("Add Category"), [&] { m_doc.insertCategoryAt(at, name); }, true);
    // The name is chosen before apply and returned only when the save succeeded.
    return ok ? std::optional<QString>(name) : std::nullopt;
}

bool WordListEditMode::deleteCategory(const QString &name)
{
    // indexOf gives the first of the name, or -1, which deleteCategoryAt refuses.
    return deleteCategoryAt(m_doc.categoryNames().indexOf(name));
}

bool WordListEditMode::deleteCategoryAt(int index)
{
    const QStringList names = m_doc.categoryNames();
    if (index < 0 || index >= names.size())
        return false;
    // Asked before the changed-file check that apply makes.
    if (!m_ui.confirm(QStringLiteral("Are you sure you want to delete ") + names[index] + QLatin1Char('?')))
        return false;
    // If the names changed while the question was open, index may point at another category, so
    // nothing is deleted.
    if (m_doc.categoryNames() != names)
        return false;
    return apply(QStringLiteral("Delete Category"), [&] { m_doc.removeCategoryAt(index); }, true);
}

bool WordListEditMode::storeFonts(const WordListFonts &fonts)
{
    return apply(
        QStringLiteral("Change Fonts"),
        [&] {
            // All four columns are written in FontColumn order as one change, giving one undo
            // step.
            for (int i = 0; i < kFontColumnCount; ++i)
                writeWordListFont(m_doc, static_cast<FontColumn>(i), fonts[i]);
        },
        true);
}

bool WordListEditMode::storeTitle(const QString &typed)
{
    const QString title = withoutControlChars(typed);
    // Passing the title as newTitle makes apply retitle only after the save succeeded, so the
    // after snapshot carries it.
    return apply(QStringLiteral("Change Title"), [&] { m_doc.setID(title); }, true, title);
}

bool WordListEditMode::storeSoundPath(const QString &typed)
{
    const QString path = withoutControlChars(typed);
    // Stripped of control characters like the title, otherwise stored as typed.
    return apply(QStringLiteral("Change Sound File Path"), [&] { m_doc.setSoundPath(path); }, true);
}
