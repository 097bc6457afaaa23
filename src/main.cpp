#include "app/ui/mdiQuilletCharts.h"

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
    mdiQuilletCharts frame;
    frame.Startup();
    return app.exec();
}
