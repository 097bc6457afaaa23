/*
 * Fills the hand-off's three callbacks with desktop behaviour: the list file opens in the
 * desktop's default handler, and questions and messages appear in modal boxes. The parent is held
 * in a QPointer, so if that window is deleted before a callback runs, the box appears without a
 * parent instead of using a dangling pointer.
 */
#include "analysis/ui/AnalysisHandOffDesktopUi.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QPointer>
#include <QUrl>
#include <QWidget>

AnalysisHandOffUi analysisHandOffDesktopUi(QWidget *parent)
{
    QPointer<QWidget> owner(parent);
    AnalysisHandOffUi ui;
    // openUrl's result is not checked, so a file that cannot be opened reports nothing.
    ui.openInEditor = [](const QString &listFile) { QDesktopServices::openUrl(QUrl::fromLocalFile(listFile)); };
    ui.confirm = [owner](const QString &question) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quillet"), question, QMessageBox::Yes | QMessageBox::No,
                        owner);
        // Any answer but Yes, including closing the box, counts as No.
        return box.exec() == QMessageBox::Yes;
    };
    ui.inform = [owner](const QString &message) {
        QMessageBox::information(owner, QStringLiteral("Quillet"), message);
    };
    return ui;
}
