/*
 * Maps each FontColumn to the document's name, size, bold and italic getters and setters through a
 * table of member pointers. Reading or writing a column's font is then one table lookup and four
 * calls on the document. readWordListFonts and the edit mode's storeFonts walk the four columns in
 * FontColumn order.
 */
#include "wordlists/WordListFont.h"

#include "wordlists/WordListDocument.h"

#include <algorithm>

namespace {

// The document's four accessors of each column, in FontColumn order.
struct FontAccessors {
    QString (WordListDocument::*name)() const;
    void (WordListDocument::*setName)(const QString &);
    int16_t (WordListDocument::*size)() const;
    void (WordListDocument::*setSize)(int16_t);
    bool (WordListDocument::*bold)() const;
    void (WordListDocument::*setBold)(bool);
    bool (WordListDocument::*italic)() const;
    void (WordListDocument::*setItalic)(bool);
};

using D = WordListDocument;
// Rows must stay in FontColumn order: of indexes this table by the enum's integer value, so
// Phonetic, value 0, is the first row.
const FontAccessors kAccessors[kFontColumnCount] = {
    {&D::phoneticFontName, &D::setPhoneticFontName, &D::phoneticFontSize, &D::setPhoneticFontSize,
     &D::phoneticFontBold, &D::setPhoneticFontBold, &D::phoneticFontItalic, &D::setPhoneticFontItalic},
    {&D::orthoFontName, &D::setOrthoFontName, &D::orthoFontSize, &D::setOrthoFontSize, &D::orthoFontBold,
     &D::setOrthoFontBold, &D::orthoFontItalic, &D::setOrthoFontItalic},
    {&D::glossFontName, &D::setGlossFontName, &D::glossFontSize, &D::setGlossFontSize, &D::glossFontBold,
     &D::setGlossFontBold, &D::glossFontItalic, &D::setGlossFontItalic},
    {&D::dialectFontName, &D::setDialectFontName, &D::dialectFontSize, &D::setDialectFontSize,
     &D::dialectFontBold, &D::setDialectFontBold, &D::dialectFontItalic, &D::setDialectFontItalic},
};

const FontAccessors &of(FontColumn col) { return kAccessors[static_cast<int>(col)]; }

} // namespace

WordListFont readWordListFont(const WordListDocument &doc, FontColumn col)
{
    const FontAccessors &a = of(col);
    return {(doc.*a.name)(), (doc.*a.size)(), (doc.*a.bold)(), (doc.*a.italic)()};
}

void writeWordListFont(WordListDocument &doc, FontColumn col, const WordListFont &font)
{
    const FontAccessors &a = of(col);
    (doc.*a.setName)(font.name);
    (doc.*a.setSize)(int16_t(std::clamp(font.size, 1, 32767)));
    (doc.*a.setBold)(font.bold);
    (doc.*a.setItalic)(font.italic);
}

WordListFonts readWordListFonts(const WordListDocument &doc)
{
    WordListFonts f;
    // Each column is read through the same table, so f follows FontColumn order.
    for (int i = 0; i < kFontColumnCount; ++i)
        f[i] = readWordListFont(doc, static_cast<FontColumn>(i));
    return f;
}

QString programPhoneticFontName() { return QStringLiteral("Noto Serif"); }
