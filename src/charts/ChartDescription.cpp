/*
 * Turns the chart text format into a ChartDescription. parse splits the text into lines, skips
 * blank and # lines, tokenizes each one, and hands the tokens to parseLine, which reads positional
 * fields and then key=value options and flags through a LineParser. Cells are gathered in a map
 * keyed by their index, and items are appended in file order. Only after every line is read does
 * parse check the chart size, check that cell indices run from 0 without gaps, and check that
 * every in= names a frame. The first error stops parsing and returns nullopt with a message; load
 * reads a file as UTF-8 and passes its text to parse.
 */
#include "charts/ChartDescription.h"

#include "charts/PhoneticCodePage.h"

#include <QFile>
#include <QMap>
#include <QStringList>

#include <algorithm>
#include <type_traits>

namespace {

// Splits at blanks; a double-quoted stretch is one token without its quotes.
std::optional<QStringList> tokenize(const QString &line)
{
    QStringList tokens;
    QString cur;
    bool inQuote = false;
    // have records that a token has begun even if it is still empty, so a quoted empty string ""
    // yields an empty token rather than none.
    bool have = false;
    for (QChar c : line) {
        // A quote toggles quoting wherever it falls, so a"b c"d is the single token ab cd.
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
    // An odd number of quotes fails the whole line.
    if (inQuote)
        return std::nullopt;
    if (have)
        tokens << cur;
    return tokens;
}

// Reads one line's tokens, with token 0 being the kind. Positional readers take an index into the
// tokens; once options() has run, the named readers look in the collected flags and pairs. Each
// reader returns false on failure and leaves its message in error, so callers chain them with &&
// and stop at the first bad field.
class LineParser {
public:
    explicit LineParser(QStringList tokens) : m_tokens(std::move(tokens)) {}

    QString error;

    bool readInt(int i, int &out)
    {
        bool ok = false;
        // A missing token gives 0 and fails in the same way as a non-number. The field is reported
        // counting the kind as field 1, so index 1 is field 2.
        out = i < m_tokens.size() ? m_tokens[i].toInt(&ok) : 0;
        if (!ok)
            error = QStringLiteral("expected a number in field %1").arg(i + 1);
        return ok;
    }
    bool text(int i, QString &out)
    {
        if (i >= m_tokens.size()) {
            error = QStringLiteral("missing field %1").arg(i + 1);
            return false;
        }
        out = m_tokens[i];
        return true;
    }
    // Options from field i on: key=value or bare flags.
    bool options(int i)
    {
        // Only the first = splits a token, so a value may itself contain = signs. A repeated key
        // keeps its last value, and this step never fails.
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
    bool flag(const char *name) const { return m_flags.contains(QLatin1String(name)); }
    QString value(const char *name) const { return m_values.value(QLatin1String(name)); }
    bool has(const char *name) const { return m_values.contains(QLatin1String(name)); }
    template <class T>
    bool numberValue(const char *name, T &out)
    {
        // An absent key leaves out at its default and succeeds, so defaults set on the item
        // survive.
        if (!has(name))
            return true;
        bool ok = false;
        // Chosen at compile time: int targets parse as integers, everything else as double.
        if constexpr (std::is_same_v<T, int>)
            out = value(name).toInt(&ok);
        else
            out = value(name).toDouble(&ok);
        if (!ok)
            error = QStringLiteral("bad %1").arg(QLatin1String(name));
        return ok;
    }
    bool intValue(const char *name, int &out) { return numberValue(name, out); }
    bool doubleValue(const char *name, double &out) { return numberValue(name, out); }
    // sym="text" (Unicode, through the code page) or codes=112,098.
    bool codes(QByteArray &out)
    {
        // When both are given, sym= wins and codes= is not read.
        if (has("sym")) {
            const std::optional<QByteArray> codesItem = PhoneticCodePage::fromText(value("sym"));
            if (!codesItem) {
                error = QStringLiteral("symbol not in the code page: %1").arg(value("sym"));
                return false;
            }
            out = *codesItem;
            return true;
        }
        if (has("codes")) {
            out.clear();
            // Each comma-separated decimal becomes one byte, so codes=112,098 gives the bytes 112
            // and 98. An empty item, as left by a trailing comma, fails.
            for (const QString &c : value("codes").split(QLatin1Char(','))) {
                bool ok = false;
                const int code = c.toInt(&ok);
                if (!ok || code < 0 || code > 255) {
                    error = QStringLiteral("bad code %1").arg(c);
                    return false;
                }
                out.append(static_cast<char>(code));
            }
            return true;
        }
        error = QStringLiteral("sym= or codes= missing");
        return false;
    }
    bool colour(const char *name, QColor &out)
    {
        // An absent key leaves out as an invalid colour, which the cell code reads as no colour
        // given.
        if (!has(name))
            return true;
        out = QColor(value(name));
        if (!out.isValid())
            error = QStringLiteral("bad colour %1").arg(value(name));
        return out.isValid();
    }

private:
    QStringList m_tokens;
    QStringList m_flags;
    QMap<QString, QString> m_values;
};

// Reads the options shared by labels and symbols from what options() has already collected.
bool parseCommon(LineParser &p, ChartItem &item)
{
    item.container = p.value("in");
    if (!p.intValue("width", item.width) || !p.intValue("height", item.height)
        || !p.doubleValue("size", item.fontSize))
        return false;
    // If both plain and bold are given, bold wins because it is applied second.
    if (p.flag("plain"))
        item.bold = false;
    if (p.flag("bold"))
        item.bold = true;
    item.centered = p.flag("center") || p.value("align") == QLatin1String("center");
    item.wordWrap = p.flag("wrap");
    item.chartFace = p.flag("symbol");
    item.tip = p.value("tip");
    return true;
}

bool parseLine(const QStringList &tokens, ChartDescription &d, QMap<int, SymbolLabel> &cells, QString &error)
{
    // tokens is never empty here, because parse skips lines that are empty after trimming.
    const QString kind = tokens.front();
    LineParser p(tokens);
    bool ok = true;
    if (kind == QLatin1String("chart")) {
        ok = p.readInt(1, d.width) && p.readInt(2, d.height);
    } else if (kind == QLatin1String("cell")) {
        int index = 0;
        SymbolLabel c;
        // Fields 1 to 5 are index, left, top, width and height. Options start at field 6, and they
        // must supply sym= or codes=.
        ok = p.readInt(1, index) && p.readInt(2, c.left) && p.readInt(3, c.top) && p.readInt(4, c.width) && p.readInt(5, c.height)
            && p.options(6) && p.codes(c.caption) && p.doubleValue("size", c.fontSize) && p.colour("back", c.backColor)
            && p.colour("fore", c.foreColor);
        if (ok) {
            c.container = p.value("in");
            c.autoSize = p.flag("auto");
            c.enabled = !p.flag("disabled");
            // Cells are centred unless align=left, whereas labels are centred only when asked.
            c.centered = p.value("align") != QLatin1String("left");
            // A back colour alone makes the cell Custom, drawn with black text when fore= is
            // absent.
            if (c.backColor.isValid()) {
                c.colourState = SymbolLabel::Colours::Custom;
                if (!c.foreColor.isValid())
                    c.foreColor = Qt::black;
            }
            // Checked only once the fields and options have parsed; these map keys are what parse
            // later checks for gaps.
            if (index < 0 || cells.contains(index)) {
                p.error = QStringLiteral("cell index %1 is negative or repeated").arg(index);
                ok = false;
            } else {
                cells.insert(index, c);
            }
        }
    } else {
        ChartItem item;
        if (kind == QLatin1String("label")) {
            item.itemKind = ChartItem::Kind::Label;
            ok = p.text(1, item.family) && p.readInt(2, item.index) && p.readInt(3, item.left) && p.readInt(4, item.top)
                && p.text(5, item.text) && p.options(6) && parseCommon(p, item);
        } else if (kind == QLatin1String("symbol")) {
            item.itemKind = ChartItem::Kind::Symbol;
            ok = p.text(1, item.family) && p.readInt(2, item.index) && p.readInt(3, item.left) && p.readInt(4, item.top)
                && p.options(5) && p.codes(item.codes) && parseCommon(p, item);
        } else if (kind == QLatin1String("line")) {
            item.itemKind = ChartItem::Kind::Line;
            // Lines take in= and width= (in pixels) from their options.
            ok = p.text(1, item.family) && p.readInt(2, item.index) && p.readInt(3, item.left) && p.readInt(4, item.top)
                && p.readInt(5, item.X2) && p.readInt(6, item.Y2) && p.options(7);
            item.container = p.value("in");
            ok = ok && p.intValue("width", item.lineWidth);
        } else if (kind == QLatin1String("box") || kind == QLatin1String("dot")) {
            item.itemKind = kind == QLatin1String("box") ? ChartItem::Kind::Box : ChartItem::Kind::Dot;
            ok = p.text(1, item.family) && p.readInt(2, item.index) && p.readInt(3, item.left) && p.readInt(4, item.top)
                && p.readInt(5, item.width) && p.readInt(6, item.height) && p.options(7);
            item.container = p.value("in");
        } else if (kind == QLatin1String("frame")) {
            item.itemKind = ChartItem::Kind::Frame;
            // Frames have no index field; their family is the name that in= options refer to.
            ok = p.text(1, item.family) && p.readInt(2, item.left) && p.readInt(3, item.top) && p.readInt(4, item.width)
                && p.readInt(5, item.height) && p.text(6, item.text) && p.options(7);
            item.tabPage = p.flag("tab");
        } else if (kind == QLatin1String("mark")) {
            item.itemKind = ChartItem::Kind::Mark;
            QString face;
            ok = p.text(1, item.family) && p.readInt(2, item.left) && p.readInt(3, item.top) && p.readInt(4, item.width)
                && p.readInt(5, item.height) && p.text(6, face) && p.options(7);
            // Any face other than the two names fails the line.
            if (ok && face != QLatin1String("smile") && face != QLatin1String("frown")) {
                p.error = QStringLiteral("a mark is smile or frown");
                ok = false;
            }
            // The smiling and the plain face of the test marks.
            item.text = face == QLatin1String("smile") ? QString(QChar(0x263A)) : QString(QChar(0x2639));
            item.container = p.value("in");
            // Marks start hidden with a fixed colour and size; ChartModel::showMarkOver places one
            // over a cell and shows it.
            item.visible = false;
            item.backColor = QColor(0xC0, 0xFF, 0xFF);
            item.fontSize = 15.75;
        } else {
            p.error = QStringLiteral("unknown item %1").arg(kind);
            ok = false;
        }
        // Only an item whose line parsed completely is appended.
        if (ok)
            d.items << item;
    }
    if (!ok)
        error = p.error;
    return ok;
}

} // namespace

std::optional<ChartDescription> ChartDescription::parse(const QString &text, QString *error)
{
    ChartDescription d;
    QMap<int, SymbolLabel> cells;
    const QStringList lines = text.split(QLatin1Char('\n'));
    auto fail = [&](int n, const QString &why) -> std::optional<ChartDescription> {
        if (error)
            *error = n > 0 ? QStringLiteral("line %1: %2").arg(n).arg(why) : why;
        return std::nullopt;
    };
    // n + 1 makes line numbers 1-based in messages, and skipped lines still count.
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const std::optional<QStringList> tokens = tokenize(line);
        if (!tokens)
            return fail(n + 1, QStringLiteral("unclosed quotation mark"));
        QString why;
        // Lines are applied in order, so a second chart line overrides the first one's size.
        if (!parseLine(*tokens, d, cells, why))
            return fail(n + 1, why);
    }
    // A chart line with positive sizes is required, though it may appear anywhere in the text.
    if (d.width <= 0 || d.height <= 0)
        return fail(0, QStringLiteral("no chart size"));
    // Cells are numbered 0..n-1 without gaps: the index is the cell's identity.
    int expect = 0;
    // The map iterates in key order. With keys 0, 1 and 3, the third step expects 2 and fails with
    // "cell 2 is missing".
    for (auto it = cells.cbegin(); it != cells.cend(); ++it, ++expect) {
        if (it.key() != expect)
            return fail(0, QStringLiteral("cell %1 is missing").arg(expect));
        d.cells << it.value();
    }
    // Items and cells must name frames that exist.
    auto hasFrame = [&](const QString &name) {
        // An empty name means the window. Because the check runs after all lines, a frame may be
        // declared after the items that sit in it.
        return name.isEmpty() || std::any_of(d.items.cbegin(), d.items.cend(), [&](const ChartItem &f) {
                   return f.itemKind == ChartItem::Kind::Frame && f.family == name;
               });
    };
    for (const ChartItem &item : d.items)
        if (!hasFrame(item.container))
            return fail(0, QStringLiteral("no frame %1").arg(item.container));
    for (const SymbolLabel &c : d.cells)
        if (!hasFrame(c.container))
            return fail(0, QStringLiteral("no frame %1").arg(c.container));
    return d;
}

std::optional<ChartDescription> ChartDescription::load(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot open %1").arg(path);
        return std::nullopt;
    }
    // The whole file is decoded as UTF-8. A file that cannot be opened is reported without a line
    // number.
    return parse(QString::fromUtf8(f.readAll()), error);
}
