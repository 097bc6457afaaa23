#include "charts/ChartSymbols.h"

#include "foundation/QuilletChild.h"
#include "foundation/SettingsFile.h"
#include "foundation/ApplicationContext.h"
#include "foundation/WindowNames.h"

namespace {

// The three characters before a delimiter as a code; -1 when they are not one.
int CodeBefore(const QString &sValue, qsizetype iDelim)
{
    if (iDelim < 3)
        return -1;
    const QString digits = sValue.mid(iDelim - 3, 3).trimmed();
    if (digits.isEmpty())
        return -1;
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    const int code = digits.toInt();
    return code <= 255 ? code : -1;
}

} // namespace

void SetSymbolLabel(const QString &sValue, SymbolLabel &lbl)
{
    const qsizetype semi = sValue.indexOf(QLatin1Char(';'));
    if (semi < 0)
        return;
    lbl.Tag = sValue.mid(semi + 1);
    lbl.Caption.clear();
    for (qsizetype i = 0; i <= semi; ++i) {
        const QChar c = sValue.at(i);
        if (c != QLatin1Char(',') && c != QLatin1Char(';'))
            continue;
        const int code = CodeBefore(sValue, i);
        if (code >= 0)
            lbl.Caption.append(static_cast<char>(code));
    }
}

QString ShowSymbolStatus(const QString &sTag)
{
    const qsizetype semi = sTag.indexOf(QLatin1Char(';'));
    if (semi < 0)
        return QString();
    return sTag.left(semi) + QStringLiteral(" - (") + sTag.mid(semi + 1) + QLatin1Char(')');
}

bool ReadChartSymbols(const QString &sIniFile, const QString &sSection, QVector<SymbolLabel> &cells,
                      int16_t &iCurrIndex, bool bSendToBack)
{
    const std::optional<IniTable> rows = ReadIniSection(sIniFile, sSection);
    if (!rows)
        return false;
    iCurrIndex = 0;
    for (qsizetype n = 0; n < rows->size(); ++n) {
        if (n >= cells.size())
            return false;
        SymbolLabel &cell = cells[n];
        SetSymbolLabel(rows->at(n).value, cell);
        cell.ColourState = SymbolLabel::Colours::Normal;
        if (bSendToBack)
            cell.Behind = true;
    }
    return true;
}

QString SampleEnding(const QString &sWavNamePart1, int iButton)
{
    if (sWavNamePart1 == QLatin1String("Vow"))
        return QStringLiteral("W");
    if (sWavNamePart1 == QLatin1String("Sseg"))
        return QStringLiteral("A");
    return iButton == 0 ? QStringLiteral("a") : QStringLiteral("b");
}

QString SampleFileName(const QString &sWavNamePart1, int iIndex, const QString &sEnding)
{
    // Pattern "00": at least two digits, the sign in front of them.
    QString digits = QStringLiteral("%1").arg(qAbs(iIndex), 2, 10, QLatin1Char('0'));
    if (iIndex < 0)
        digits.prepend(QLatin1Char('-'));
    return sWavNamePart1 + QLatin1Char('-') + digits + sEnding + QStringLiteral(".wav");
}

QString SampleFileName(const QString &sWavNamePart1, int iIndex, int iButton)
{
    return SampleFileName(sWavNamePart1, iIndex, SampleEnding(sWavNamePart1, iButton));
}

bool IsIpaChartName(const QString &sName)
{
    return sName == QLatin1String(WindowNames::ConsonantChart) || sName == QLatin1String(WindowNames::VowelChart)
        || sName == QLatin1String(WindowNames::DiacriticsChart) || sName == QLatin1String(WindowNames::SuprasegmentalsChart);
}

QString ActiveSoundFileOf(const QuilletChild *child)
{
    if (!child)
        return QString();
    const QString name = child->Name();
    if (IsIpaChartName(name))
        return gsSoundPath + SampleFileName(child->WavNamePart1(), child->CurrIndex(), QStringLiteral("b"));
    if (name == QLatin1String(WindowNames::WordList))
        return child->SoundFile();
    return QString();
}
