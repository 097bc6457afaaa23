/*
 * Maps the 8-bit phonetic caption codes to Unicode text and back through one 256-slot table built
 * on first use. Codes 32-126 stand for themselves and the entries of kTable fill the rest, so a
 * code in neither stays an empty string, which is how unassigned is told apart. codeText and
 * toText read the table; fromText looks characters up in a reverse hash built from it, and
 * codeList only formats the bytes.
 */
#include "charts/PhoneticCodePage.h"

#include <QHash>
#include <array>

namespace {

// One table entry: a code from 0 to 255 and the single code point it stands for.
struct Entry {
    int code;
    char32_t ch;
};

// Codes above 127 and below 32. Printable ASCII (32-126) maps to itself.
// Kept in code order; a code appears at most once.
constexpr Entry kTable[] = {
    // tones: combining marks, tone letters, steps, global rise and fall
    {1, 0x030B}, {2, 0x0301}, {3, 0x0304}, {4, 0x0300}, {5, 0x030F},
    {6, 0x030C}, {7, 0x0302}, {8, 0x1DC4}, {9, 0x1DC5}, {10, 0x1DC8},
    {11, 0x02E5}, {12, 0x02E6}, {13, 0x02E7}, {14, 0x02E8}, {15, 0x02E9},
    {16, 0xA71C}, {17, 0xA71B}, {18, 0x2197}, {19, 0x2198},
    // Chao tone numbers
    {20, 0x00B9}, {21, 0x00B2}, {22, 0x00B3}, {23, 0x2074}, {24, 0x2075},
    // syllabic and non-syllabic marks above (for letters with descenders)
    {25, 0x030D}, {26, 0x0311},
    {27, 0x02B1}, {28, 0x02C0},
    // vowels
    {128, 0x0250}, {129, 0x0251}, {130, 0x0252}, {131, 0x00E6}, {132, 0x028C},
    {133, 0x0254}, {134, 0x0259}, {135, 0x0258}, {136, 0x0275}, {137, 0x025B},
    {138, 0x025C}, {139, 0x025E}, {140, 0x0264}, {141, 0x026A}, {142, 0x028F},
    {143, 0x028A}, {144, 0x0268}, {145, 0x0289}, {146, 0x026F}, {147, 0x00F8},
    {148, 0x0153}, {149, 0x0276}, {150, 0x025A}, {151, 0x025D},
    // pulmonic consonants
    {152, 0x0288}, {153, 0x0256}, {154, 0x025F}, {155, 0x0261}, {156, 0x0262},
    {157, 0x0294}, {158, 0x0271}, {159, 0x0273}, {160, 0x0272}, {161, 0x014B},
    {162, 0x0274}, {163, 0x0299}, {164, 0x0280}, {165, 0x2C71}, {166, 0x027E},
    {167, 0x027D}, {168, 0x0278}, {169, 0x03B2}, {170, 0x03B8}, {171, 0x00F0},
    {172, 0x0283}, {173, 0x0292}, {174, 0x0282}, {175, 0x0290}, {176, 0x00E7},
    {177, 0x029D}, {178, 0x0263}, {179, 0x03C7}, {180, 0x0281}, {181, 0x0127},
    {182, 0x0295}, {183, 0x0266}, {184, 0x026C}, {185, 0x026E}, {186, 0x028B},
    {187, 0x0279}, {188, 0x027B}, {189, 0x0270}, {190, 0x026D}, {191, 0x028E},
    {192, 0x029F},
    // clicks, implosives, ejective mark
    {193, 0x0298}, {194, 0x01C0}, {195, 0x01C3}, {196, 0x01C2}, {197, 0x01C1},
    {198, 0x0253}, {199, 0x0257}, {200, 0x0284}, {201, 0x0260}, {202, 0x029B},
    {203, 0x02BC},
    // other symbols, velarized l, tie bars above and below
    {204, 0x028D}, {205, 0x0265}, {206, 0x029C}, {207, 0x02A2}, {208, 0x02A1},
    {209, 0x0255}, {210, 0x0291}, {211, 0x027A}, {212, 0x0267}, {213, 0x026B},
    {214, 0x0361}, {215, 0x035C},
    // combining diacritics
    {216, 0x0325}, {217, 0x030A}, {218, 0x032C}, {219, 0x0339}, {220, 0x031C},
    {221, 0x031F}, {222, 0x0320}, {223, 0x0308}, {224, 0x033D}, {225, 0x0329},
    {226, 0x032F}, {227, 0x0324}, {228, 0x0330}, {229, 0x033C}, {230, 0x0334},
    {231, 0x031D}, {232, 0x031E}, {233, 0x0318}, {234, 0x0319}, {235, 0x032A},
    {236, 0x033A}, {237, 0x033B}, {238, 0x0303}, {239, 0x031A},
    // modifier letters
    {240, 0x02B0}, {241, 0x02B7}, {242, 0x02B2}, {243, 0x02E0}, {244, 0x02E4},
    {245, 0x207F}, {246, 0x02E1}, {247, 0x02DE},
    // suprasegmentals; 255 is the dotted circle that carries a lone mark
    {248, 0x02C8}, {249, 0x02CC}, {250, 0x02D0}, {251, 0x02D1}, {252, 0x0306},
    {253, 0x2016}, {254, 0x203F}, {255, 0x25CC},
};

// Filled once, on the first call, as a function-local static, and returned by reference ever
// after. Codes 0, 29, 30, 31 and 127 have no entry here and stay empty.
const std::array<QString, 256> &table()
{
    static const std::array<QString, 256> tableText = [] {
        std::array<QString, 256> t;
        for (int c = 32; c < 127; ++c)
            t[c] = QString(QChar(c));
        for (const Entry &e : kTable)
            t[e.code] = QString::fromUcs4(&e.ch, 1);
        return t;
    }();
    return tableText;
}

} // namespace

QString PhoneticCodePage::codeText(int code)
{
    // A code out of range gives the same empty string as an unassigned one.
    if (code < 0 || code > 255)
        return QString();
    return table()[code];
}

bool PhoneticCodePage::isAssigned(int code)
{
    return !codeText(code).isEmpty();
}

QString PhoneticCodePage::toText(const QByteArray &codes)
{
    QString s;
    // Each byte is cast to unsigned char first, so a byte that char holds as negative still
    // indexes 128-255 (-1 becomes 255); unassigned bytes add nothing to the text.
    for (char c : codes)
        s += table()[static_cast<unsigned char>(c)];
    return s;
}

std::optional<QByteArray> PhoneticCodePage::fromText(const QString &text)
{
    // Built once from the table, keyed on each entry's first code point; every entry is a single
    // code point, so the key is the whole entry.
    static const QHash<char32_t, int> reverse = [] {
        QHash<char32_t, int> h;
        for (int c = 0; c < 256; ++c) {
            const QString &t = table()[c];
            if (!t.isEmpty())
                h.insert(t.toUcs4().front(), c);
        }
        return h;
    }();
    QByteArray out;
    for (char32_t ch : text.toUcs4()) {
        const auto it = reverse.constFind(ch);
        if (it != reverse.constEnd()) {
            out.append(static_cast<char>(it.value()));
            continue;
        }
        // A precomposed letter (é, ë) is written as its base and its mark.
        const QString parts = QString::fromUcs4(&ch, 1).normalized(QString::NormalizationForm_D);
        // A character that does not decompose (one part) has no code at all, so the whole text
        // fails. For é the parts are e, found as ASCII 101, and a combining mark, found through
        // its own entry.
        if (parts.size() < 2)
            return std::nullopt;
        for (char32_t part : parts.toUcs4()) {
            const auto p = reverse.constFind(part);
            // Any part without a code fails the whole text; the bytes already appended are dropped
            // with out.
            if (p == reverse.constEnd())
                return std::nullopt;
            out.append(static_cast<char>(p.value()));
        }
    }
    // An empty text gives an empty array, not nullopt.
    return out;
}

QString PhoneticCodePage::codeList(const QByteArray &codes)
{
    QStringList parts;
    // Each code as three zero-padded decimal digits: 5 gives "005", 112 gives "112"; no codes give
    // an empty string.
    for (char c : codes)
        parts << QStringLiteral("%1").arg(static_cast<unsigned char>(c), 3, 10, QLatin1Char('0'));
    return parts.join(QLatin1Char(','));
}
