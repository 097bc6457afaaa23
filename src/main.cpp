#include "app/ui/mdiQuilletCharts.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillet"));
    QApplication::setOrganizationName(QStringLiteral("Brenlow"));
    mdiQuilletCharts frame;
    frame.Startup();
    return app.exec();
}
