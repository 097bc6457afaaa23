#include "wordlists/XmlEntities.h"

#include <algorithm>

namespace {

bool nameChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
           c == '.' || c == '-' || u >= 0x80;
}

bool predefined(QByteArrayView name)
{
    return name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos";
}

// Index just past the end marker, or the end of the text when there is none.
qsizetype after(QByteArrayView text, qsizetype from, QByteArrayView marker)
{
    const qsizetype at = text.indexOf(marker, from);
    return at < 0 ? text.size() : at + marker.size();
}

// The end of a document type declaration: its '>' outside quotes and outside
// the internal subset's brackets.
qsizetype doctypeEnd(QByteArrayView text, qsizetype from, bool *declaresEntity)
{
    int depth = 0;
    char quote = 0;
    for (qsizetype i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (text.sliced(i).startsWith("<!--")) {
            i = after(text, i + 4, "-->") - 1;
        } else if (text.sliced(i).startsWith("<!ENTITY")) {
            *declaresEntity = true;
        } else if (c == '[') {
            ++depth;
        } else if (c == ']') {
            --depth;
        } else if (c == '>' && depth <= 0) {
            return i + 1;
        }
    }
    return text.size();
}

} // namespace

QString entityRefusal(QByteArrayView text)
{
    // Only three bytes matter: '&' starts a reference, and '!' or '?' right
    // after '<' start a comment, CDATA section, document type declaration or
    // processing instruction, whose text is skipped. Each is found with a
    // byte search, found again only once passed, so the tags in between cost
    // nothing.
    qsizetype i = 0;
    qsizetype amp = -2, bang = -2, query = -2;
    auto next = [&](qsizetype &at, char c) {
        if (at != -1 && at < i)
            at = text.indexOf(c, i);
    };
    while (i < text.size()) {
        next(amp, '&');
        next(bang, '!');
        next(query, '?');
        const qsizetype markup = bang < 0 ? query : query < 0 ? bang : std::min(bang, query);
        if (amp < 0 && markup < 0)
            break;
        if (markup >= 0 && (amp < 0 || markup < amp)) {
            const qsizetype lt = markup - 1;
            if (lt < 0 || text[lt] != '<') {
                i = markup + 1;
                continue;
            }
            const QByteArrayView rest = text.sliced(lt);
            if (rest.startsWith("<!--")) {
                i = after(text, lt + 4, "-->");
            } else if (rest.startsWith("<![CDATA[")) {
                i = after(text, lt + 9, "]]>");
            } else if (rest.startsWith("<?")) {
                i = after(text, lt + 2, "?>");
            } else if (rest.startsWith("<!DOCTYPE")) {
                bool declares = false;
                i = doctypeEnd(text, lt + 9, &declares);
                if (declares)
                    return QStringLiteral("it declares entities of its own (<!ENTITY ...>), which this program "
                                          "cannot read faithfully.");
            } else {
                i = markup + 1;
            }
            continue;
        }
        qsizetype end = amp + 1;
        if (end < text.size() && text[end] == '#') {
            i = end;
            continue;
        }
        while (end < text.size() && nameChar(text[end]))
            ++end;
        const QByteArrayView name = text.sliced(amp + 1, end - amp - 1);
        if (end < text.size() && text[end] == ';' && !name.isEmpty() && !predefined(name))
            return QStringLiteral("it uses the entity &%1;, which this program cannot read faithfully.")
                .arg(QString::fromUtf8(name.data(), name.size()));
        i = end;
    }
    return QString();
}

QString withoutControlChars(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text)
        if (ch.unicode() >= 0x20 || ch == u'\t' || ch == u'\n' || ch == u'\r')
            out.append(ch);
    return out;
}
