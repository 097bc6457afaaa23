#pragma once
// A small word list file for the listening tests: words in two categories,
// the first `withSound` of them with their sound file in the list's
// "sounds" folder (given relative to the list), the rest without.
#include <QDir>
#include <QFile>
#include <QString>

inline QString writeTestWordList(const QString &folder, const QString &title, int words, int withSound,
                                 const QString &soundPath = QStringLiteral("sounds"))
{
    QDir(folder).mkpath(QStringLiteral("sounds"));
    QString xml = QStringLiteral("<?xml version='1.0'?><IPAWordListDef ID=\"%1\"><GeneralInfo>"
                                 "<SoundPath>%2</SoundPath></GeneralInfo><Categories>")
                      .arg(title, soundPath);
    for (int i = 0; i < words; ++i) {
        if (i % 2 == 0)
            xml += QStringLiteral("%1<Category>Part %2").arg(i ? QStringLiteral("</Category>") : QString()).arg(i / 2);
        const QString sound = QStringLiteral("w%1.wav").arg(i);
        xml += QStringLiteral("<Word><Pitch/><Phonetic>wa%1</Phonetic><Orthographic>w%1</Orthographic><Gloss/>"
                              "<Dialect/><SoundFile>%2</SoundFile><GraphicFile/></Word>")
                   .arg(i)
                   .arg(sound);
        if (i < withSound)
            QFile(folder + QStringLiteral("/sounds/") + sound).open(QIODevice::WriteOnly);
    }
    xml += QStringLiteral("%1</Categories></IPAWordListDef>").arg(words ? QStringLiteral("</Category>") : QString());
    const QString path = folder + QLatin1Char('/') + title + QStringLiteral(".xml");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(xml.toUtf8());
    return path;
}
