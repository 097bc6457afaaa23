// libFuzzer target: Load any bytes as a word list, run every read, then a
// Save and a second Load that must read the same list back.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "wordlists/WordListDocument.h"

namespace {

struct Snapshot {
    QString id, soundPath, graphicPath;
    QStringList names;
    QList<std::optional<WordTable>> words;
    QList<QString> fontNames;
    QList<int> fontSizes;
    QList<bool> fontFlags;

    explicit Snapshot(const WordListDocument &d)
        : id(d.id()), soundPath(d.soundPath()), graphicPath(d.graphicPath()), names(d.categoryNames())
    {
        for (const QString &n : names)
            words.append(d.wordsInCategory(n));
        fontNames = {d.phoneticFontName(), d.orthoFontName(), d.glossFontName(), d.dialectFontName()};
        fontSizes = {d.phoneticFontSize(), d.orthoFontSize(), d.glossFontSize(), d.dialectFontSize()};
        fontFlags = {d.phoneticFontBold(), d.phoneticFontItalic(), d.orthoFontBold(), d.orthoFontItalic(),
                     d.glossFontBold(),    d.glossFontItalic(),    d.dialectFontBold(), d.dialectFontItalic()};
        (void)d.isFileValidWL();
        (void)d.soundFolder();
    }
    bool operator==(const Snapshot &o) const
    {
        return id == o.id && soundPath == o.soundPath && graphicPath == o.graphicPath && names == o.names &&
               words == o.words && fontNames == o.fontNames && fontSizes == o.fontSizes && fontFlags == o.fontFlags;
    }
};

QTemporaryDir *gDir = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    gDir = new QTemporaryDir;
    WordListDocument::showWarning = [](const QString &) {};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString in = gDir->filePath(QStringLiteral("in.xml"));
    const QString out = gDir->filePath(QStringLiteral("out.xml"));
    {
        QFile f(in);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    WordListDocument doc;
    if (!doc.load(in)) {
        Snapshot empty(doc); // reads on an empty document must be harmless too
        return 0;
    }
    const Snapshot first(doc);
    if (!doc.save(out))
        std::abort();
    WordListDocument back;
    if (!back.load(out))
        std::abort(); // what we wrote must load again
    if (!(Snapshot(back) == first))
        std::abort(); // ... and read the same
    // Changes on odd trees must not crash either.
    doc.addCategory(QStringLiteral("F"), WordTable{WordRecord{}}, first.names.value(0));
    doc.changeCategoryName(first.names.value(0), QStringLiteral("G"));
    doc.emptyCategory(QStringLiteral("G"));
    doc.removeCategory(QStringLiteral("F"));
    doc.setID(QStringLiteral("id"));
    doc.setGlossFontSize(11);
    return 0;
}
