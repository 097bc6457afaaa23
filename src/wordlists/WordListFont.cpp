#include "wordlists/WordListFont.h"

#include "wordlists/clsXMLWordList.h"

#include <algorithm>

namespace {

// The document's four accessors of each column, in FontColumn order.
struct FontAccessors {
    QString (clsXMLWordList::*name)() const;
    void (clsXMLWordList::*setName)(const QString &);
    int16_t (clsXMLWordList::*size)() const;
    void (clsXMLWordList::*setSize)(int16_t);
    bool (clsXMLWordList::*bold)() const;
    void (clsXMLWordList::*setBold)(bool);
    bool (clsXMLWordList::*italic)() const;
    void (clsXMLWordList::*setItalic)(bool);
};

using D = clsXMLWordList;
const FontAccessors kAccessors[kFontColumnCount] = {
    {&D::PhoneticFontName, &D::SetPhoneticFontName, &D::PhoneticFontSize, &D::SetPhoneticFontSize,
     &D::PhoneticFontBold, &D::SetPhoneticFontBold, &D::PhoneticFontItalic, &D::SetPhoneticFontItalic},
    {&D::OrthoFontName, &D::SetOrthoFontName, &D::OrthoFontSize, &D::SetOrthoFontSize, &D::OrthoFontBold,
     &D::SetOrthoFontBold, &D::OrthoFontItalic, &D::SetOrthoFontItalic},
    {&D::GlossFontName, &D::SetGlossFontName, &D::GlossFontSize, &D::SetGlossFontSize, &D::GlossFontBold,
     &D::SetGlossFontBold, &D::GlossFontItalic, &D::SetGlossFontItalic},
    {&D::DialectFontName, &D::SetDialectFontName, &D::DialectFontSize, &D::SetDialectFontSize,
     &D::DialectFontBold, &D::SetDialectFontBold, &D::DialectFontItalic, &D::SetDialectFontItalic},
};

const FontAccessors &Of(FontColumn col) { return kAccessors[static_cast<int>(col)]; }

} // namespace

WordListFont ReadWordListFont(const clsXMLWordList &doc, FontColumn col)
{
    const FontAccessors &a = Of(col);
    return {(doc.*a.name)(), (doc.*a.size)(), (doc.*a.bold)(), (doc.*a.italic)()};
}

void WriteWordListFont(clsXMLWordList &doc, FontColumn col, const WordListFont &font)
{
    const FontAccessors &a = Of(col);
    (doc.*a.setName)(font.name);
    (doc.*a.setSize)(int16_t(std::clamp(font.size, 1, 32767)));
    (doc.*a.setBold)(font.bold);
    (doc.*a.setItalic)(font.italic);
}

WordListFonts ReadWordListFonts(const clsXMLWordList &doc)
{
    WordListFonts f;
    for (int i = 0; i < kFontColumnCount; ++i)
        f[i] = ReadWordListFont(doc, static_cast<FontColumn>(i));
    return f;
}

QString ProgramPhoneticFontName() { return QStringLiteral("Noto Serif"); }
