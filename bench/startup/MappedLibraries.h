#pragma once
// How many shared libraries this process has mapped, from /proc/self/maps.
#include <QByteArray>
#include <QFile>
#include <QSet>

inline int mappedLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    QSet<QByteArray> libs;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype at = line.indexOf('/');
        if (at >= 0 && line.contains(".so"))
            libs.insert(line.mid(at));
    }
    return int(libs.size());
}
