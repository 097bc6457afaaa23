#include "listening/TranscriptionSymbols.h"

#include "listening/PhoneticFeatures.h"

#include <QSet>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

// The tie bars above and below join two letters: Unicode counts them as
// marks of the first, but a learner writes them as a symbol of their own.
bool isTieBar(QChar c) { return c.unicode() == 0x0361 || c.unicode() == 0x035C; }

// Splits one grapheme cluster before each tie bar it holds.
void splitAtTieBars(QStringView cluster, QStringList &out)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < cluster.size(); ++i) {
        if (!isTieBar(cluster[i]) || i == start)
            continue;
        out << cluster.mid(start, i - start).toString().normalized(QString::NormalizationForm_C);
        start = i;
    }
    out << cluster.mid(start).toString().normalized(QString::NormalizationForm_C);
}

bool isToneLetters(const QString &s)
{
    const QList<uint> codes = s.toUcs4();
    return !codes.isEmpty() &&
        std::all_of(codes.begin(), codes.end(), [](uint c) { return PhoneticFeatures::isToneLetter(char32_t(c)); });
}

} // namespace

QStringList TranscriptionSymbols::split(const QString &text)
{
    // Decomposed first, so the canonical order of several marks on one letter
    // does not depend on the order they were typed in.
    const QString s = text.normalized(QString::NormalizationForm_D);
    QStringList out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        splitAtTieBars(QStringView(s).mid(start, end - start), out);
        start = end;
    }
    // Tone letters in a row draw one contour: one tone, one symbol.
    for (qsizetype i = out.size() - 1; i > 0; --i)
        if (isToneLetters(out[i]) && isToneLetters(out[i - 1]))
            out[i - 1] += out.takeAt(i);
    return out;
}

bool TranscriptionSymbols::isCombining(const QString &symbol)
{
    if (symbol.isEmpty())
        return false;
    const uint first = symbol.toUcs4().value(0);
    const QChar::Category cat = QChar::category(first);
    return cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing;
}

QStringList TranscriptionSymbols::paletteSymbols(const QStringList &transcriptions)
{
    QSet<char32_t> seen;
    auto offer = [&seen](char32_t c) {
        // Plain ASCII is on every keyboard; spaces and line breaks are no symbols.
        if (c < 0x80 || QChar::isSpace(c) || QChar::category(c) == QChar::Other_Control)
            return;
        seen.insert(c);
    };
    for (const QString &t : transcriptions) {
        for (const QString &symbol : split(t)) {
            const QList<uint> composed = symbol.toUcs4();
            if (composed.size() == 1) {
                offer(composed[0]);
                continue;
            }
            for (uint c : symbol.normalized(QString::NormalizationForm_D).toUcs4())
                offer(c);
        }
    }
    QList<char32_t> codes(seen.begin(), seen.end());
    std::sort(codes.begin(), codes.end());
    QStringList out;
    for (char32_t c : codes)
        out << QString::fromUcs4(&c, 1);
    return out;
}
