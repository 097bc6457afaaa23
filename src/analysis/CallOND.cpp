// The frame's hand-off to Ondrel.
#include "analysis/basOndrel.h"
#include "app/mdiQuilletCharts.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

void mdiQuilletCharts::CallOND()
{
    OndrelHandOffUi ui;
    // Opens the list file with whatever program the desktop associates with its type.
    ui.openInEditor = [](const QString &sListFile) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(sListFile));
    };
    ui.confirm = [this](const QString &sQuestion) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quillet"), sQuestion,
                        QMessageBox::Yes | QMessageBox::No, this);
        // Only Yes counts as consent; No or closing the box any other way gives false.
        return box.exec() == QMessageBox::Yes;
    };
    ui.inform = [this](const QString &sMessage) {
        QMessageBox::information(this, QStringLiteral("Quillet"), sMessage);
    };
    // The returned value becomes the Ctrl-launch flag for the next call.
    bCtrlLaunch = RunOndrelHandOff(bCtrlLaunch, ui);
}
