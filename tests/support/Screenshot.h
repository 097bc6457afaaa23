#pragma once
// Saves a picture of a window for a person to look at.
#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

inline QString SaveScreenshot(QWidget *w, const QString &name)
{
    // ctest runs tests in the build folder: the pictures land in build/screenshots.
    QString dir = qEnvironmentVariable("QUILLET_SHOT_DIR");
    if (dir.isEmpty())
        dir = QDir::currentPath() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    const QString file = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    w->grab().save(file);
    return file;
}
