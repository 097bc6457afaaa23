#include "wordlists/ui/WordListRecovery.h"

#include "wordlists/WordListBackup.h"
#include "wordlists/WordListDocument.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The list's title from its file, else from the backup, else its file name.
QString ListName(const WordListBackup::LeftBehind &left)
{
    for (const QString &file : {left.listFile, left.backupFile}) {
        WordListDocument doc;
        if (doc.Load(file) && !doc.ID().isEmpty())
            return doc.ID();
    }
    return QFileInfo(left.listFile).fileName();
}

} // namespace

bool AskKeepEditedList(QWidget *parent, const QString &sTitle)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Quillet"),
                    QStringLiteral("The word list %1 was being edited when Quillet stopped. Keep the edited "
                                   "list, or return to the copy made when editing began?")
                        .arg(sTitle),
                    QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("RecoverWordList"));
    QPushButton *keep = box.addButton(QStringLiteral("&Keep the Edited List"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("&Return to the Copy"), QMessageBox::RejectRole);
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    return box.clickedButton() == keep;
}

void OfferLeftEditBackups(QWidget *parent)
{
    for (const WordListBackup::LeftBehind &left : WordListBackup::FindLeftBehind()) {
        const bool keep = AskKeepEditedList(parent, ListName(left));
        QString error;
        if (!WordListBackup::Recover(left, keep, &error))
            QMessageBox::warning(parent, QStringLiteral("Quillet"),
                                 QStringLiteral("The copy could not be put back: %1\nIt is offered again at the "
                                                "next start.")
                                     .arg(error));
    }
}
