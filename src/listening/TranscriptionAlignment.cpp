#include "listening/TranscriptionAlignment.h"

#include "listening/TranscriptionSymbols.h"

#include <algorithm>
#include <vector>

QString TranscriptionAlignment::Prepared(const QString &sText)
{
    QString s = sText.simplified();
    static const QString pairs[] = {QStringLiteral("[]"), QStringLiteral("//")};
    for (const QString &p : pairs)
        if (s.size() >= 2 && s.front() == p[0] && s.back() == p[1]) {
            s = s.mid(1, s.size() - 2).trimmed();
            break;
        }
    return s;
}

namespace {

// The keyboard's g and the IPA's ɡ are one symbol: the IPA takes either
// shape, and most word lists and keyboards use the one the other lacks.
QStringList ComparedForms(const QStringList &symbols)
{
    QStringList out = symbols;
    for (QString &s : out)
        s.replace(QChar(u'g'), QChar(u'\u0261'));
    return out;
}

} // namespace

TranscriptionAlignment::TranscriptionAlignment(const QString &sCorrect, const QString &sTyped)
{
    const QStringList shownA = TranscriptionSymbols::Split(Prepared(sCorrect));
    const QStringList shownB = TranscriptionSymbols::Split(Prepared(sTyped));
    const QStringList a = ComparedForms(shownA), b = ComparedForms(shownB);
    const size_t n = size_t(a.size()), m = size_t(b.size());
    // d[i][j]: changes between the first i correct and the first j typed symbols.
    std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1));
    for (size_t i = 0; i <= n; ++i)
        d[i][0] = int(i);
    for (size_t j = 0; j <= m; ++j)
        d[0][j] = int(j);
    for (size_t i = 1; i <= n; ++i)
        for (size_t j = 1; j <= m; ++j)
            d[i][j] = std::min({d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1), d[i - 1][j] + 1, d[i][j - 1] + 1});
    m_differences = d[n][m];

    // Back from the end, pairing symbols wherever that costs no more: a wrong
    // symbol reads better as a substitution than as one missing and one extra.
    size_t i = n, j = m;
    while (i > 0 || j > 0) {
        if (i > 0 && j > 0 && d[i][j] == d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)) {
            const bool same = a[i - 1] == b[j - 1];
            m_symbols.append(
                {same ? AlignedSymbol::Kind::Match : AlignedSymbol::Kind::Substitution, shownA[i - 1], shownB[j - 1]});
            --i;
            --j;
        } else if (i > 0 && d[i][j] == d[i - 1][j] + 1) {
            m_symbols.append({AlignedSymbol::Kind::Missing, shownA[i - 1], QString()});
            --i;
        } else {
            m_symbols.append({AlignedSymbol::Kind::Extra, QString(), shownB[j - 1]});
            --j;
        }
    }
    std::reverse(m_symbols.begin(), m_symbols.end());
}
