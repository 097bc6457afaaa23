/*
 * Reads both recipe tables into one list, samples.txt first, and turns unreadable files or
 * malformed lines into test failures while keeping the lines it can read.
 */
#include "SampleRecipes.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

void readTable(const QString &name, int fields, QList<SampleRecipe> &out)
{
    QFile f(QStringLiteral(QUILLET_SOURCE_DIR "/tools/samples/") + name);
    // A missing table fails the calling test but returns nothing to the caller, which leaves the
    // list short.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << "cannot read " << name.toStdString();
        return;
    }
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    const bool praat = name.startsWith(QLatin1String("praat"));
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList v = line.split(QLatin1Char('|'));
        // Field counts must match exactly: 9 per line in samples.txt and 6 in praat-samples.txt.
        if (v.size() != fields) {
            ADD_FAILURE() << name.toStdString() << ": line without " << fields << " fields: " << line.toStdString();
            continue;
        }
        // Fields fill file, symbol, maker, sound and phones in that order; a samples.txt line gets
        // a maker only when its fourth field is non-empty.
        if (praat)
            out.append({v[0], v[1], QStringLiteral("Praat"), v[2], v[3]});
        else
            out.append({v[0], v[1], v[3].isEmpty() ? QString() : QStringLiteral("espeak-ng"), v[2], QString()});
    }
}

} // namespace

QList<SampleRecipe> readSampleRecipes()
{
    QList<SampleRecipe> recipes;
    readTable(QStringLiteral("samples.txt"), 9, recipes);
    readTable(QStringLiteral("praat-samples.txt"), 6, recipes);
    return recipes;
}

QString sampleDir() { return QStringLiteral(QUILLET_PROGRAM_DIR "/Sounds/"); }

QString samplePath(const QString &file) { return sampleDir() + file + QStringLiteral(".wav"); }
