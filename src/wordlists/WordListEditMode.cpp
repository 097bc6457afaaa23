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
    WordListSnapshot(WordListEditMode *edit, const QString &sText, WordListEditMode::Snapshot before,
                        WordListEditMode::Snapshot after)
        : QUndoCommand(sText), m_edit(edit), m_before(std::move(before)), m_after(std::move(after))
    {
    }
    void undo() override { m_edit->Restore(m_before); }
    void redo() override
    {
        if (std::exchange(m_pushed, false))
            return;
        m_edit->Restore(m_after);
    }

private:
    WordListEditMode *m_edit;
    WordListEditMode::Snapshot m_before, m_after;
    bool m_pushed = true;
};

namespace {
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

WordListEditMode::WordListEditMode(WordListDocument &doc, const QString &sFilePath, const QString &sTitle,
                                         WordListEditUi ui, QObject *parent)
    : QObject(parent), m_doc(doc), m_filePath(sFilePath), m_title(sTitle), m_ui(std::move(ui))
{
    m_undo.setUndoLimit(500);
}

WordListEditMode::~WordListEditMode() = default; // a backup still held stays for the next start

QByteArray WordListEditMode::FileBytes() const
{
    QFile f(ResolvePathCase(m_filePath));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WordListEditMode::Enter(bool bAsk)
{
    if (m_on)
        return true;
    auto backup = std::make_unique<WordListBackup>(m_filePath);
    QString error;
    switch (backup->Lock(&error)) {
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
    if (const auto left = backup->LeftHere()) {
        const bool keep = m_ui.keepEditedList ? m_ui.keepEditedList(m_title) : true;
        if (!WordListBackup::Recover(*left, keep, &error)) {
            m_ui.warn(QStringLiteral("The copy made when this word list was last edited could not be put back: "
                                     "%1\n\nThe copy is kept as it is, and edit mode does not begin.")
                          .arg(error));
            return false;
        }
    }
    if (bAsk && !m_ui.confirm(QStringLiteral("You are about to enter the edit mode in which you may\n"
                                             "make changes to word lists. Are you sure want to proceed?")))
        return false;
    if (!backup->Copy(&error)) {
        m_ui.warn(QStringLiteral("Edit mode could not begin, as no copy of the word list could be made: %1")
                      .arg(error));
        return false;
    }
    // Edits start from the file as it is now, not from what this window read
    // earlier: another window, program or copy of Quillet may have changed it.
    const bool reread = m_doc.ChangedOnDisk();
    if (reread && !m_doc.Load(m_filePath)) {
        backup->Discard();
        m_ui.warn(QStringLiteral("Edit mode could not begin: %1").arg(m_doc.LastError()));
        return false;
    }
    m_backup = std::move(backup);
    m_undo.clear();
    m_failureShown = false;
    m_on = true;
    if (reread) {
        SetTitle(m_doc.ID().isEmpty() ? m_title : m_doc.ID());
        emit DocumentReplaced();
    }
    return true;
}

WordListEditMode::LeaveResult WordListEditMode::Leave(const QString &sShownCategory,
                                                            const std::optional<WordTable> &rows)
{
    return Leave(sShownCategory.isNull() ? -1 : int(m_doc.CategoryNames().indexOf(sShownCategory)), rows);
}

WordListEditMode::LeaveResult WordListEditMode::Leave(int iShownIndex, const std::optional<WordTable> &rows,
                                                            bool bClosing)
{
    if (!m_on)
        return LeaveResult::Kept;
    if (rows && iShownIndex >= 0) {
        m_failureShown = false;
        m_leaving = true;
        m_leaveError.clear();
        const bool stored = StoreCategoryWordsAt(iShownIndex, *rows);
        m_leaving = false;
        if (!stored) {
            const QString what = m_leaveError + QStringLiteral("\n\nThe list file keeps what it held before the "
                                                               "words on show were changed.");
            if (bClosing)
                m_ui.warn(what);
            else if (!m_ui.confirm(what + QStringLiteral("\n\nLeave edit mode without these words?")))
                return LeaveResult::Stayed;
        }
    }
    const bool keep = m_ui.confirm(QStringLiteral("Do you want to keep your changes?"));
    if (!keep) {
        QString error;
        if (!m_backup->Restore(&error)) {
            const QString what = QStringLiteral("The copy made when editing began could not be put back: %1\n\n"
                                                "The list file keeps your changes; the copy is kept and offered "
                                                "again when this list is next edited or Quillet next starts.")
                                     .arg(error);
            if (bClosing) {
                m_ui.warn(what);
            } else if (!m_ui.confirm(what + QStringLiteral("\n\nLeave edit mode?"))) {
                return LeaveResult::Stayed;
            }
            m_backup.reset(); // the lock goes, the copy stays
            m_undo.clear();
            m_on = false;
            return LeaveResult::Kept;
        }
        m_doc.Load(m_filePath);
    }
    if (QFileInfo::exists(ResolvePathCase(m_filePath)))
        m_backup->Discard();
    m_backup.reset(); // a backup of a list that has gone stays for the next start
    m_undo.clear();
    m_on = false;
    return keep ? LeaveResult::Kept : LeaveResult::Restored;
}

void WordListEditMode::SaveFailed(const QString &sReason)
{
    const QString reason = sReason.isEmpty() ? QStringLiteral("The word list could not be saved.") : sReason;
    if (m_leaving) {
        m_leaveError = reason; // Leave asks what to do
        return;
    }
    if (std::exchange(m_failureShown, true))
        return;
    m_ui.warn(reason + QStringLiteral("\n\nThe file keeps what it held before this change."));
}

bool WordListEditMode::FileUnchanged()
{
    if (!m_doc.ChangedOnDisk())
        return true;
    const QString what =
        QStringLiteral("The word list file \"%1\" was changed by another program or window since Quillet read "
                       "it. Your last change was not saved, so that it does not overwrite that.")
            .arg(m_filePath);
    if (m_leaving) {
        m_leaveError = what;
        return false;
    }
    if (m_ui.confirm(what + QStringLiteral("\n\nRead the list again from the file? Your last change is then "
                                           "discarded.")))
        Reload();
    return false;
}

void WordListEditMode::Reload()
{
    if (!m_doc.Load(m_filePath)) {
        m_ui.warn(m_doc.LastError());
        return;
    }
    // The file as read now is what leaving with No returns to, and undo
    // steps made on the older text would overwrite it.
    QString error;
    if (m_backup && !m_backup->Renew(&error))
        m_ui.warn(QStringLiteral("No new copy of the word list could be made: %1").arg(error));
    m_undo.clear();
    m_failureShown = false;
    SetTitle(m_doc.ID().isEmpty() ? m_title : m_doc.ID());
    emit DocumentReplaced();
}

bool WordListEditMode::Apply(const QString &sText, const std::function<void()> &change, bool bShowAgainOnFailure,
                                const std::optional<QString> &newTitle)
{
    if (m_on && !FileUnchanged())
        return false;
    const Snapshot before{FileBytes(), m_title};
    change();
    if (!m_doc.Save()) {
        const QString why = m_doc.LastError();
        m_doc.Load(m_filePath); // back to what the file holds
        SaveFailed(why);
        if (bShowAgainOnFailure)
            emit DocumentReplaced();
        return false;
    }
    m_failureShown = false;
    if (newTitle)
        SetTitle(*newTitle);
    const Snapshot after{FileBytes(), m_title};
    // A file that could not be read back gives no step: undoing it would empty the list.
    if (m_on && !before.bytes.isEmpty() && !after.bytes.isEmpty() &&
        (before.bytes != after.bytes || before.title != after.title))
        m_undo.push(new WordListSnapshot(this, sText, before, after));
    return true;
}

void WordListEditMode::SetTitle(const QString &sTitle)
{
    if (sTitle == m_title)
        return;
    m_title = sTitle;
    RetitleWordList(m_filePath, sTitle);
    emit TitleChanged(sTitle);
}

void WordListEditMode::Restore(const Snapshot &s)
{
    if (m_doc.ChangedOnDisk()) {
        m_restoreRefused = true; // asked once the undo stack is done with this step
        return;
    }
    QString target = ResolvePathCase(m_filePath);
    if (!QFileInfo::exists(target))
        target = m_filePath;
    QString error;
    if (!WriteWholeFile(target, s.bytes, &error)) {
        m_restoreError = QStringLiteral("The word list could not be saved: %1").arg(error);
        m_doc.Load(m_filePath);
        emit DocumentReplaced();
        return;
    }
    m_doc.Load(m_filePath);
    SetTitle(s.title);
    emit DocumentReplaced();
}

void WordListEditMode::Undo() { Step(true); }

void WordListEditMode::Redo() { Step(false); }

void WordListEditMode::Step(bool bUndo)
{
    m_restoreError.clear();
    m_restoreRefused = false;
    bUndo ? m_undo.undo() : m_undo.redo();
    if (m_restoreRefused) {
        m_undo.clear(); // its steps were made on a text the file no longer holds
        FileUnchanged();
    } else if (!m_restoreError.isEmpty()) {
        m_ui.warn(m_restoreError + QStringLiteral("\n\nThe file keeps what it held; undo starts afresh."));
        m_undo.clear();
    }
}

// ---------------------------------------------------------------- operations

WordRecord WordListEditMode::StoredWord(const WordRecord &w)
{
    WordRecord r = w;
    if (!r[wfPitch].isEmpty())
        r[wfPhonetic] = r[wfPitch] + kCrLf + r[wfPhonetic];
    r[wfPitch].clear();
    r[wfSoundFile] = r[wfSoundFile].toLower();
    for (QString &field : r)
        field = WithoutControlChars(field);
    return r;
}

bool WordListEditMode::StoreCategoryWords(const QString &sCategory, const WordTable &rows)
{
    const int i = m_doc.CategoryNames().indexOf(sCategory);
    return i < 0 || StoreCategoryWordsAt(i, rows);
}

bool WordListEditMode::StoreCategoryWordsAt(int iIndex, const WordTable &rows)
{
    const QStringList names = m_doc.CategoryNames();
    if (iIndex < 0 || iIndex >= names.size())
        return true; // deleted meanwhile: nothing to store
    WordTable stored;
    stored.reserve(rows.size());
    for (const WordRecord &w : rows)
        stored.append(StoredWord(w));
    // On failure the grid keeps what was typed: no showing again.
    return Apply(
        QStringLiteral("Edit Words in %1").arg(names[iIndex]),
        [&] {
            m_doc.EmptyCategoryAt(iIndex);
            m_doc.AppendWordsAt(iIndex, stored);
        },
        false);
}

QString WordListEditMode::NewCategoryName(const QStringList &names)
{
    auto taken = [&](const QString &n) { return names.contains(n, Qt::CaseInsensitive); };
    const QString base = QStringLiteral("New Category");
    if (!taken(base))
        return base;
    for (int i = 1;; ++i)
        if (const QString n = base + QLatin1Char(' ') + QString::number(i); !taken(n))
            return n;
}

WordListEditMode::RenameResult WordListEditMode::RenameCategory(int iIndex, const QString &sTyped)
{
    const QString sNewName = WithoutControlChars(sTyped);
    const QStringList names = m_doc.CategoryNames();
    if (iIndex < 0 || iIndex >= names.size())
        return RenameResult::Unchanged;
    const QString old = names[iIndex];
    if (sNewName == old)
        return RenameResult::Unchanged;
    // An empty name would leave the category nameless in the file.
    if (sNewName.trimmed().isEmpty()) {
        m_ui.inform(QStringLiteral("A category must have a name."));
        return RenameResult::Refused;
    }
    for (int j = 0; j < names.size(); ++j)
        if (j != iIndex && names[j].compare(sNewName, Qt::CaseInsensitive) == 0) {
            m_ui.inform(QLatin1Char('\'') + sNewName + QStringLiteral("' already exists."));
            return RenameResult::Refused;
        }
    return Apply(QStringLiteral("Rename Category"), [&] { m_doc.ChangeCategoryNameAt(iIndex, sNewName); }, true)
               ? RenameResult::Renamed
               : RenameResult::Failed;
}

std::optional<QString> WordListEditMode::AddNewCategory(const QString &sFollowing)
{
    const QStringList names = m_doc.CategoryNames();
    const int at = sFollowing.isNull() ? -1 : int(names.indexOf(sFollowing));
    return AddNewCategoryAt(at < 0 ? int(names.size()) : at);
}

std::optional<QString> WordListEditMode::AddNewCategoryAt(int iAt)
{
    const QStringList names = m_doc.CategoryNames();
    const QString name = NewCategoryName(names);
    const int at = std::clamp(iAt, 0, int(names.size()));
    const bool ok = Apply(QStringLiteral("Add Category"), [&] { m_doc.InsertCategoryAt(at, name); }, true);
    return ok ? std::optional<QString>(name) : std::nullopt;
}

bool WordListEditMode::DeleteCategory(const QString &sName)
{
    return DeleteCategoryAt(m_doc.CategoryNames().indexOf(sName));
}

bool WordListEditMode::DeleteCategoryAt(int iIndex)
{
    const QStringList names = m_doc.CategoryNames();
    if (iIndex < 0 || iIndex >= names.size())
        return false;
    if (!m_ui.confirm(QStringLiteral("Are you sure you want to delete ") + names[iIndex] + QLatin1Char('?')))
        return false;
    if (m_doc.CategoryNames() != names)
        return false;
    return Apply(QStringLiteral("Delete Category"), [&] { m_doc.RemoveCategoryAt(iIndex); }, true);
}

bool WordListEditMode::StoreFonts(const WordListFonts &fonts)
{
    return Apply(
        QStringLiteral("Change Fonts"),
        [&] {
            for (int i = 0; i < kFontColumnCount; ++i)
                WriteWordListFont(m_doc, static_cast<FontColumn>(i), fonts[i]);
        },
        true);
}

bool WordListEditMode::StoreTitle(const QString &sTyped)
{
    const QString sTitle = WithoutControlChars(sTyped);
    return Apply(QStringLiteral("Change Title"), [&] { m_doc.SetID(sTitle); }, true, sTitle);
}

bool WordListEditMode::StoreSoundPath(const QString &sTyped)
{
    const QString sPath = WithoutControlChars(sTyped);
    return Apply(QStringLiteral("Change Sound File Path"), [&] { m_doc.SetSoundPath(sPath); }, true);
}
