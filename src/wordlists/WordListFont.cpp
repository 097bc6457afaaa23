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

WordListFont ReadWordListFont(const WordListDocument &doc, FontColumn col)
{
    const FontAccessors &a = Of(col);
    return {(doc.*a.name)(), (doc.*a.size)(), (doc.*a.bold)(), (doc.*a.italic)()};
}

void WriteWordListFont(WordListDocument &doc, FontColumn col, const WordListFont &font)
{
    const FontAccessors &a = Of(col);
    (doc.*a.setName)(font.name);
    (doc.*a.setSize)(int16_t(std::clamp(font.size, 1, 32767)));
    (doc.*a.setBold)(font.bold);
    (doc.*a.setItalic)(font.italic);
}

WordListFonts ReadWordListFonts(const WordListDocument &doc)
{
    WordListFonts f;
    for (int i = 0; i < kFontColumnCount; ++i)
        f[i] = ReadWordListFont(doc, static_cast<FontColumn>(i));
    return f;
}

QString ProgramPhoneticFontName() { return QStringLiteral("Noto Serif"); }
