/*
 * At start-up, goes through each list that WordListBackup reports as left in edit mode. For each
 * one it finds a title, asks the user whether to keep the edited list, and passes the answer to
 * WordListBackup::recover. A failed recovery is shown in a warning, and the loop goes on to the
 * remaining lists.
 */
#include "wordlists/ui/WordListRecovery.h"

#include "wordlists/WordListBackup.h"
#include "wordlists/WordListDocument.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The list's title from its file, else from the backup, else its file name.
QString listName(const WordListBackup::LeftBehind &left)
{
    // The list file is tried first, then the backup. A document that loads but has an empty id
    // falls through to the next file.
    for (const QString &file : {left.listFile, left.backupFile}) {
        WordListDocument doc;
        if (doc.load(file) && !doc.id().isEmpty())
            return doc.id();
    }
    return QFileInfo(left.listFile).fileName();
}

} // namespace

bool askKeepEditedList(QWidget *parent, const QString &title)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Quillet"),
                    QStringLiteral("The word list %1 was being edited when Quillet stopped. Keep the edited "
                                   "list, or return to the copy made when editing began?")
                        .arg(title),
                    QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("RecoverWordList"));
    QPushButton *keep = box.addButton(QStringLiteral("&Keep the Edited List"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("&Return to the Copy"), QMessageBox::RejectRole);
    box.setDefaultButton(keep);
    // Escape also keeps the edited list, so dismissing the box without choosing never returns to
    // the copy.
    box.setEscapeButton(keep);
    box.exec();
    return box.clickedButton() == keep;
}

void offerLeftEditBackups(QWidget *parent)
{
    for (const WordListBackup::LeftBehind &left : WordListBackup::findLeftBehind()) {
        const bool keep = askKeepEditedList(parent, listName(left));
        QString error;
        // The answer is asked for before recovery, so the question comes even when putting the
        // copy back then fails.
        if (!WordListBackup::recover(left, keep, &error))
            QMessageBox::warning(parent, QStringLiteral("Quillet"),
                                 QStringLiteral("The copy could not be put back: %1\nIt is offered again at the "
                                                "next start.")
                                     .arg(error));
    }
}
