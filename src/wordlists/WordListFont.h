#pragma once
// One font record per text column of a word list, read from and written to
// the document's generalInfo in one go.
#include <QString>
#include <array>

class WordListDocument;

enum class FontColumn : int { Phonetic = 0, Ortho = 1, Gloss = 2, Dialect = 3 };
constexpr int kFontColumnCount = 4;

struct WordListFont {
    QString name; // empty: the column keeps its built-in font
    int size = 10; // whole points
    bool bold = false;
    bool italic = false;
    bool operator==(const WordListFont &) const = default;
};
using WordListFonts = std::array<WordListFont, kFontColumnCount>;

WordListFont readWordListFont(const WordListDocument &doc, FontColumn col);
// Writes name, size, bold and italic; a missing font element stays missing.
void writeWordListFont(WordListDocument &doc, FontColumn col, const WordListFont &font);
WordListFonts readWordListFonts(const WordListDocument &doc);

// The IPA-capable font the program shows transcriptions in.
QString programPhoneticFontName();
