#include "charts/ChartDescription.h"

#include "charts/PhoneticCodePage.h"

#include <QFile>
#include <QMap>
#include <QStringList>

#include <algorithm>
#include <type_traits>

namespace {

// Splits at blanks; a double-quoted stretch is one token without its quotes.
std::optional<QStringList> Tokenize(const QString &sLine)
{
    QStringList tokens;
    QString cur;
    bool inQuote = false;
    bool have = false;
    for (QChar c : sLine) {
        if (c == QLatin1Char('"')) {
            inQuote = !inQuote;
            have = true;
        } else if (!inQuote && c.isSpace()) {
            if (have)
                tokens << cur;
            cur.clear();
            have = false;
        } else {
            cur += c;
            have = true;
        }
    }
    if (inQuote)
        return std::nullopt;
    if (have)
        tokens << cur;
    return tokens;
}

class LineParser {
public:
    explicit LineParser(QStringList tokens) : m_tokens(std::move(tokens)) {}

    QString Error;

    bool Int(int i, int &out)
    {
        bool ok = false;
        out = i < m_tokens.size() ? m_tokens[i].toInt(&ok) : 0;
        if (!ok)
            Error = QStringLiteral("expected a number in field %1").arg(i + 1);
        return ok;
    }
    bool Text(int i, QString &out)
    {
        if (i >= m_tokens.size()) {
            Error = QStringLiteral("missing field %1").arg(i + 1);
            return false;
        }
        out = m_tokens[i];
        return true;
    }
    // Options from field i on: key=value or bare flags.
    bool Options(int i)
    {
        for (; i < m_tokens.size(); ++i) {
            const QString &t = m_tokens[i];
            const qsizetype eq = t.indexOf(QLatin1Char('='));
            if (eq < 0)
                m_flags << t;
            else
                m_values.insert(t.left(eq), t.mid(eq + 1));
        }
        return true;
    }
    bool Flag(const char *name) const { return m_flags.contains(QLatin1String(name)); }
    QString Value(const char *name) const { return m_values.value(QLatin1String(name)); }
    bool Has(const char *name) const { return m_values.contains(QLatin1String(name)); }
    template <class T>
    bool NumberValue(const char *name, T &out)
    {
        if (!Has(name))
            return true;
        bool ok = false;
        if constexpr (std::is_same_v<T, int>)
            out = Value(name).toInt(&ok);
        else
            out = Value(name).toDouble(&ok);
        if (!ok)
            Error = QStringLiteral("bad %1").arg(QLatin1String(name));
        return ok;
    }
    bool IntValue(const char *name, int &out) { return NumberValue(name, out); }
    bool DoubleValue(const char *name, double &out) { return NumberValue(name, out); }
    // sym="text" (Unicode, through the code page) or codes=112,098.
    bool Codes(QByteArray &out)
    {
        if (Has("sym")) {
            const std::optional<QByteArray> codes = PhoneticCodePage::FromText(Value("sym"));
            if (!codes) {
                Error = QStringLiteral("symbol not in the code page: %1").arg(Value("sym"));
                return false;
            }
            out = *codes;
            return true;
        }
        if (Has("codes")) {
            out.clear();
            for (const QString &c : Value("codes").split(QLatin1Char(','))) {
                bool ok = false;
                const int code = c.toInt(&ok);
                if (!ok || code < 0 || code > 255) {
                    Error = QStringLiteral("bad code %1").arg(c);
                    return false;
                }
                out.append(static_cast<char>(code));
            }
            return true;
        }
        Error = QStringLiteral("sym= or codes= missing");
        return false;
    }
    bool Colour(const char *name, QColor &out)
    {
        if (!Has(name))
            return true;
        out = QColor(Value(name));
        if (!out.isValid())
            Error = QStringLiteral("bad colour %1").arg(Value(name));
        return out.isValid();
    }

private:
    QStringList m_tokens;
    QStringList m_flags;
    QMap<QString, QString> m_values;
};

bool ParseCommon(LineParser &p, ChartItem &item)
{
    item.Container = p.Value("in");
    if (!p.IntValue("width", item.Width) || !p.IntValue("height", item.Height)
        || !p.DoubleValue("size", item.FontSize))
        return false;
    if (p.Flag("plain"))
        item.Bold = false;
    if (p.Flag("bold"))
        item.Bold = true;
    item.Centered = p.Flag("center") || p.Value("align") == QLatin1String("center");
    item.WordWrap = p.Flag("wrap");
    item.ChartFace = p.Flag("symbol");
    item.Tip = p.Value("tip");
    return true;
}

bool ParseLine(const QStringList &tokens, ChartDescription &d, QMap<int, SymbolLabel> &cells, QString &sError)
{
    const QString kind = tokens.front();
    LineParser p(tokens);
    bool ok = true;
    if (kind == QLatin1String("chart")) {
        ok = p.Int(1, d.Width) && p.Int(2, d.Height);
    } else if (kind == QLatin1String("cell")) {
        int index = 0;
        SymbolLabel c;
        ok = p.Int(1, index) && p.Int(2, c.Left) && p.Int(3, c.Top) && p.Int(4, c.Width) && p.Int(5, c.Height)
            && p.Options(6) && p.Codes(c.Caption) && p.DoubleValue("size", c.FontSize) && p.Colour("back", c.BackColor)
            && p.Colour("fore", c.ForeColor);
        if (ok) {
            c.Container = p.Value("in");
            c.AutoSize = p.Flag("auto");
            c.Enabled = !p.Flag("disabled");
            c.Centered = p.Value("align") != QLatin1String("left");
            if (c.BackColor.isValid()) {
                c.ColourState = SymbolLabel::Colours::Custom;
                if (!c.ForeColor.isValid())
                    c.ForeColor = Qt::black;
            }
            if (index < 0 || cells.contains(index)) {
                p.Error = QStringLiteral("cell index %1 is negative or repeated").arg(index);
                ok = false;
            } else {
                cells.insert(index, c);
            }
        }
    } else {
        ChartItem item;
        if (kind == QLatin1String("label")) {
            item.ItemKind = ChartItem::Kind::Label;
            ok = p.Text(1, item.Family) && p.Int(2, item.Index) && p.Int(3, item.Left) && p.Int(4, item.Top)
                && p.Text(5, item.Text) && p.Options(6) && ParseCommon(p, item);
        } else if (kind == QLatin1String("symbol")) {
            item.ItemKind = ChartItem::Kind::Symbol;
            ok = p.Text(1, item.Family) && p.Int(2, item.Index) && p.Int(3, item.Left) && p.Int(4, item.Top)
                && p.Options(5) && p.Codes(item.Codes) && ParseCommon(p, item);
        } else if (kind == QLatin1String("line")) {
            item.ItemKind = ChartItem::Kind::Line;
            ok = p.Text(1, item.Family) && p.Int(2, item.Index) && p.Int(3, item.Left) && p.Int(4, item.Top)
                && p.Int(5, item.X2) && p.Int(6, item.Y2) && p.Options(7);
            item.Container = p.Value("in");
            ok = ok && p.IntValue("width", item.LineWidth);
        } else if (kind == QLatin1String("box") || kind == QLatin1String("dot")) {
            item.ItemKind = kind == QLatin1String("box") ? ChartItem::Kind::Box : ChartItem::Kind::Dot;
            ok = p.Text(1, item.Family) && p.Int(2, item.Index) && p.Int(3, item.Left) && p.Int(4, item.Top)
                && p.Int(5, item.Width) && p.Int(6, item.Height) && p.Options(7);
            item.Container = p.Value("in");
        } else if (kind == QLatin1String("frame")) {
            item.ItemKind = ChartItem::Kind::Frame;
            ok = p.Text(1, item.Family) && p.Int(2, item.Left) && p.Int(3, item.Top) && p.Int(4, item.Width)
                && p.Int(5, item.Height) && p.Text(6, item.Text) && p.Options(7);
            item.TabPage = p.Flag("tab");
        } else if (kind == QLatin1String("mark")) {
            item.ItemKind = ChartItem::Kind::Mark;
            QString face;
            ok = p.Text(1, item.Family) && p.Int(2, item.Left) && p.Int(3, item.Top) && p.Int(4, item.Width)
                && p.Int(5, item.Height) && p.Text(6, face) && p.Options(7);
            if (ok && face != QLatin1String("smile") && face != QLatin1String("frown")) {
                p.Error = QStringLiteral("a mark is smile or frown");
                ok = false;
            }
            // The smiling and the plain face of the test marks.
            item.Text = face == QLatin1String("smile") ? QString(QChar(0x263A)) : QString(QChar(0x2639));
            item.Container = p.Value("in");
            item.Visible = false;
            item.BackColor = QColor(0xC0, 0xFF, 0xFF);
            item.FontSize = 15.75;
        } else {
            p.Error = QStringLiteral("unknown item %1").arg(kind);
            ok = false;
        }
        if (ok)
            d.Items << item;
    }
    if (!ok)
        sError = p.Error;
    return ok;
}

} // namespace

std::optional<ChartDescription> ChartDescription::Parse(const QString &sText, QString *sError)
{
    ChartDescription d;
    QMap<int, SymbolLabel> cells;
    const QStringList lines = sText.split(QLatin1Char('\n'));
    auto fail = [&](int n, const QString &why) -> std::optional<ChartDescription> {
        if (sError)
            *sError = n > 0 ? QStringLiteral("line %1: %2").arg(n).arg(why) : why;
        return std::nullopt;
    };
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const std::optional<QStringList> tokens = Tokenize(line);
        if (!tokens)
            return fail(n + 1, QStringLiteral("unclosed quotation mark"));
        QString why;
        if (!ParseLine(*tokens, d, cells, why))
            return fail(n + 1, why);
    }
    if (d.Width <= 0 || d.Height <= 0)
        return fail(0, QStringLiteral("no chart size"));
    // Cells are numbered 0..n-1 without gaps: the index is the cell's identity.
    int expect = 0;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it, ++expect) {
        if (it.key() != expect)
            return fail(0, QStringLiteral("cell %1 is missing").arg(expect));
        d.Cells << it.value();
    }
    // Items and cells must name frames that exist.
    auto hasFrame = [&](const QString &name) {
        return name.isEmpty() || std::any_of(d.Items.cbegin(), d.Items.cend(), [&](const ChartItem &f) {
                   return f.ItemKind == ChartItem::Kind::Frame && f.Family == name;
               });
    };
    for (const ChartItem &item : d.Items)
        if (!hasFrame(item.Container))
            return fail(0, QStringLiteral("no frame %1").arg(item.Container));
    for (const SymbolLabel &c : d.Cells)
        if (!hasFrame(c.Container))
            return fail(0, QStringLiteral("no frame %1").arg(c.Container));
    return d;
}

std::optional<ChartDescription> ChartDescription::Load(const QString &sPath, QString *sError)
{
    QFile f(sPath);
    if (!f.open(QIODevice::ReadOnly)) {
        if (sError)
            *sError = QStringLiteral("cannot open %1").arg(sPath);
        return std::nullopt;
    }
    return Parse(QString::fromUtf8(f.readAll()), sError);
}
