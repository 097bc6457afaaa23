#pragma once
// The two recipe tables of tools/samples read as one list: every sample file
// of every chart, and which synthesiser makes it (none: the cell ships no sample).
#include <QList>
#include <QString>

struct SampleRecipe {
    QString file;    // "Con-07a", without ".wav"
    QString symbol;  // what the chart cell shows
    QString maker;   // "espeak-ng", "Praat" or empty
    QString sound;   // what the cell stands for
    QString phones;  // the Praat recipe's phones
};

QList<SampleRecipe> readSampleRecipes();
QString sampleDir();  // the program folder's Sounds/, with the slash
QString samplePath(const QString &file);  // "Vow-00W" -> its full path
