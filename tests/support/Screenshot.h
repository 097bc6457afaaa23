#pragma once
// Saves a picture of a window for a person to look at.
#include <QDir>
#include <QImage>
#include <QSet>
#include <QPixmap>
#include <QString>
#include <QWidget>

inline QString saveScreenshot(QWidget *w, const QString &name)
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

// How many colours a saved picture shows (sampled every third pixel): a blank
// or unpainted window has only a handful.
inline int distinctColours(const QString &file)
{
    QImage img(file);
    QSet<QRgb> colours;
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3)
            colours.insert(img.pixel(x, y));
    return colours.size();
}
