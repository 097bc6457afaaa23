#include "listening/TranscriptionAlignment.h"

#include "listening/PhoneticFeatures.h"
#include "listening/TranscriptionSymbols.h"

#include <algorithm>
#include <vector>

QString TranscriptionAlignment::prepared(const QString &text)
{
    QString s = text.simplified();
    static const QString pairs[] = {QStringLiteral("[]"), QStringLiteral("//")};
    for (const QString &p : pairs)
        if (s.size() >= 2 && s.front() == p[0] && s.back() == p[1]) {
            s = s.mid(1, s.size() - 2).trimmed();
            break;
        }
    return s;
}

// The keyboard's g and the IPA's ɡ are one symbol: the IPA takes either
// shape, and most word lists and keyboards use the one the other lacks.
QString TranscriptionAlignment::comparedForm(const QString &symbol)
{
    QString s = symbol;
    s.replace(QChar(u'g'), QChar(u'\u0261'));
    return s;
}

namespace {

QStringList comparedForms(const QStringList &symbols)
{
    QStringList out = symbols;
    for (QString &s : out)
        s = TranscriptionAlignment::comparedForm(s);
    return out;
}

} // namespace

TranscriptionAlignment::TranscriptionAlignment(const QString &correct, const QString &typed)
{
    const QStringList shownA = TranscriptionSymbols::split(prepared(correct));
    const QStringList shownB = TranscriptionSymbols::split(prepared(typed));
    const QStringList a = comparedForms(shownA), b = comparedForms(shownB);
    const size_t n = size_t(a.size()), m = size_t(b.size());
    // The fewest changes first; among alignments with as many, the one whose
    // pairs sound most alike (p for b rather than p for i). A symbol left
    // unpaired weighs as a half-like pair.
    constexpr qint64 kChange = 1000000;
    constexpr qint64 kUnpaired = kChange + PhoneticFeatures::kUnlike / 2;
    auto pair = [&](size_t i, size_t j) -> qint64 {
        return a[i] == b[j] ? 0 : kChange + PhoneticFeatures::distance(a[i], b[j]);
    };
    // d[i][j]: cost between the first i correct and the first j typed symbols.
    std::vector<std::vector<qint64>> d(n + 1, std::vector<qint64>(m + 1));
    for (size_t i = 0; i <= n; ++i)
        d[i][0] = qint64(i) * kUnpaired;
    for (size_t j = 0; j <= m; ++j)
        d[0][j] = qint64(j) * kUnpaired;
    for (size_t i = 1; i <= n; ++i)
        for (size_t j = 1; j <= m; ++j)
            d[i][j] = std::min({d[i - 1][j - 1] + pair(i - 1, j - 1), d[i - 1][j] + kUnpaired, d[i][j - 1] + kUnpaired});

    // Back from the end, pairing symbols wherever that costs no more: a wrong
    // symbol reads better as a substitution than as one missing and one extra.
    size_t i = n, j = m;
    while (i > 0 || j > 0) {
        if (i > 0 && j > 0 && d[i][j] == d[i - 1][j - 1] + pair(i - 1, j - 1)) {
            const bool same = a[i - 1] == b[j - 1];
            m_symbols.append(
                {same ? AlignedSymbol::Kind::Match : AlignedSymbol::Kind::Substitution, shownA[i - 1], shownB[j - 1]});
            --i;
            --j;
        } else if (i > 0 && d[i][j] == d[i - 1][j] + kUnpaired) {
            m_symbols.append({AlignedSymbol::Kind::Missing, shownA[i - 1], QString()});
            --i;
        } else {
            m_symbols.append({AlignedSymbol::Kind::Extra, QString(), shownB[j - 1]});
            --j;
        }
    }
    std::reverse(m_symbols.begin(), m_symbols.end());
    m_differences = int(d[n][m] / kChange);
}
