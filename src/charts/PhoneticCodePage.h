#pragma once
// The program's phonetic code page: the 8-bit codes of the chart captions
// (three-digit codes in Quillet.ini) to Unicode text. Printable ASCII stands
// for itself; the other codes carry IPA letters, modifier letters, combining
// diacritics, tone marks and tone letters.
#include <QByteArray>
#include <QString>
#include <optional>

class PhoneticCodePage {
public:
    // Text of one code: a letter, a modifier, a combining mark, or "" when
    // the code is unassigned.
    static QString codeText(int code);
    static bool isAssigned(int code);
    // Text of a caption held as codes.
    static QString toText(const QByteArray &codes);
    // Codes of a Unicode text, one code per table entry; nullopt when some
    // character has no code. Used to author chart data and to check it.
    static std::optional<QByteArray> fromText(const QString &text);
    // The codes as the settings file writes them: "112,098".
    static QString codeList(const QByteArray &codes);
};
