#include "analysis/ui/AnalysisHandOffDesktopUi.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QPointer>
#include <QUrl>
#include <QWidget>

AnalysisHandOffUi AnalysisHandOffDesktopUi(QWidget *parent)
{
    QPointer<QWidget> owner(parent);
    AnalysisHandOffUi ui;
    ui.openInEditor = [](const QString &sListFile) { QDesktopServices::openUrl(QUrl::fromLocalFile(sListFile)); };
    ui.confirm = [owner](const QString &sQuestion) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quillet"), sQuestion, QMessageBox::Yes | QMessageBox::No,
                        owner);
        return box.exec() == QMessageBox::Yes;
    };
    ui.inform = [owner](const QString &sMessage) {
        QMessageBox::information(owner, QStringLiteral("Quillet"), sMessage);
    };
    return ui;
}
