#include "charts/ChartSymbols.h"

#include "foundation/QuilletChild.h"
#include "foundation/SettingsFile.h"
#include "foundation/ApplicationContext.h"
#include "foundation/WindowNames.h"

namespace {

// The three characters before a delimiter as a code; -1 when they are not one.
int codeBefore(const QString &value, qsizetype delim)
{
    if (delim < 3)
        return -1;
    const QString digits = value.mid(delim - 3, 3).trimmed();
    if (digits.isEmpty())
        return -1;
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    const int code = digits.toInt();
    return code <= 255 ? code : -1;
}

} // namespace

void setSymbolLabel(const QString &value, SymbolLabel &lbl)
{
    const qsizetype semi = value.indexOf(QLatin1Char(';'));
    if (semi < 0)
        return;
    lbl.tag = value.mid(semi + 1);
    lbl.caption.clear();
    for (qsizetype i = 0; i <= semi; ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char(',') && c != QLatin1Char(';'))
            continue;
        const int code = codeBefore(value, i);
        if (code >= 0)
            lbl.caption.append(static_cast<char>(code));
    }
}

QString showSymbolStatus(const QString &tag)
{
    const qsizetype semi = tag.indexOf(QLatin1Char(';'));
    if (semi < 0)
        return QString();
    return tag.left(semi) + QStringLiteral(" - (") + tag.mid(semi + 1) + QLatin1Char(')');
}

bool readChartSymbols(const QString &iniFile, const QString &section, QVector<SymbolLabel> &cells,
                      int16_t &currIndex, bool sendToBack)
{
    const std::optional<IniTable> rows = readIniSection(iniFile, section);
    if (!rows)
        return false;
    currIndex = 0;
    for (qsizetype n = 0; n < rows->size(); ++n) {
        if (n >= cells.size())
            return false;
        SymbolLabel &cell = cells[n];
        setSymbolLabel(rows->at(n).value, cell);
        cell.colourState = SymbolLabel::Colours::Normal;
        if (sendToBack)
            cell.behind = true;
    }
    return true;
}

QString sampleEnding(const QString &wavNamePart1, int button)
{
    if (wavNamePart1 == QLatin1String("Vow"))
        return QStringLiteral("W");
    if (wavNamePart1 == QLatin1String("Sseg"))
        return QStringLiteral("A");
    return button == 0 ? QStringLiteral("a") : QStringLiteral("b");
}

QString sampleFileName(const QString &wavNamePart1, int index, const QString &ending)
{
    // Pattern "00": at least two digits, the sign in front of them.
    QString digits = QStringLiteral("%1").arg(qAbs(index), 2, 10, QLatin1Char('0'));
    if (index < 0)
        digits.prepend(QLatin1Char('-'));
    return wavNamePart1 + QLatin1Char('-') + digits + ending + QStringLiteral(".wav");
}

QString sampleFileName(const QString &wavNamePart1, int index, int button)
{
    return sampleFileName(wavNamePart1, index, sampleEnding(wavNamePart1, button));
}

bool isIpaChartName(const QString &name)
{
    return name == QLatin1String(WindowNames::ConsonantChart) || name == QLatin1String(WindowNames::VowelChart)
        || name == QLatin1String(WindowNames::DiacriticsChart) || name == QLatin1String(WindowNames::SuprasegmentalsChart);
}

QString activeSoundFileOf(const QuilletChild *child)
{
    if (!child)
        return QString();
    const QString name = child->name();
    if (isIpaChartName(name))
        return appContext().soundFolder + sampleFileName(child->wavNamePart1(), child->currIndex(), QStringLiteral("b"));
    if (name == QLatin1String(WindowNames::WordList))
        return child->soundFile();
    return QString();
}
