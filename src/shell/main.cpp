#include "shell/MainWindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillet"));
    QApplication::setOrganizationName(QStringLiteral("Brenlow"));
#ifdef QUILLET_APP_ID
    // Lets the desktop match the windows to the installed desktop entry.
    QApplication::setDesktopFileName(QStringLiteral(QUILLET_APP_ID));
#endif
    MainWindow frame;
    frame.startup();
    return app.exec();
}
