/*
 * Reads and writes INI files line by line, keeping every untouched line's bytes, its line-end
 * style and whether the file ended with a line end. IniFile holds the raw lines. Section and key
 * names are matched case-insensitively after trimming, and the first matching section wins. Each
 * public call loads the file afresh, edits the line list and saves it through QSaveFile, so the
 * target is replaced only at commit. Bytes are decoded as UTF-8 per line, falling back to the
 * table below when a line is not valid UTF-8; written text is always UTF-8.
 */
#include "app/basIni.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Holds the file as raw byte lines so unedited lines are written back exactly as read.
struct IniFile {
    QList<QByteArray> lines; // raw bytes, without line ends
    QByteArray eol = "\n";
    bool endsWithEol = true;

    bool load(const QString &path)
    {
        QFile f(ResolvePathCase(path));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        QByteArray all = f.readAll();
        // A leading UTF-8 byte-order mark is stripped so it cannot hide a "[" on the first line.
        if (all.startsWith("\xEF\xBB\xBF"))
            all.remove(0, 3);
        // A single CRLF anywhere makes CRLF the line end for the whole save.
        if (all.contains("\r\n"))
            eol = "\r\n";
        endsWithEol = all.isEmpty() || all.endsWith('\n');
        // "a\nb\n" splits into "a", "b" and an empty piece; the empty piece is removed, leaving
        // two lines with endsWithEol set. An empty file gives no lines at all.
        lines = all.split('\n');
        if (!all.isEmpty() && all.endsWith('\n'))
            lines.removeLast();
        if (all.isEmpty())
            lines.clear();
        for (QByteArray &l : lines)
            if (l.endsWith('\r'))
                l.chop(1);
        return true;
    }

    static QString sectionName(const QByteArray &raw)
    {
        const QByteArray t = raw.trimmed();
        // "[ Speech ] x" yields "Speech": the text between "[" and the first "]", trimmed after
        // decoding.
        if (t.size() >= 2 && t.startsWith('[')) {
            const int close = t.indexOf(']');
            if (close > 0)
                return DecodeIniLine(t.mid(1, close - 1)).trimmed();
        }
        return QString();
    }
    static bool isSection(const QByteArray &raw)
    {
        const QByteArray t = raw.trimmed();
        return t.startsWith('[') && t.indexOf(']') > 0;
    }

    // [first line after header, end) of the section; header index in *hdr.
    bool findSection(const QString &name, int *hdr, int *begin, int *end) const
    {
        for (int i = 0; i < lines.size(); ++i) {
            if (isSection(lines[i]) && sectionName(lines[i]).compare(name, Qt::CaseInsensitive) == 0) {
                int j = i + 1;
                // A section runs until the next header or the end of the file, so its range can
                // include trailing blank lines.
                while (j < lines.size() && !isSection(lines[j]))
                    ++j;
                *hdr = i;
                *begin = i + 1;
                *end = j;
                return true;
            }
        }
        return false;
    }

    static bool splitKey(const QByteArray &raw, QString *key, QString *value)
    {
        // Splits at the first "=", so in "a=b=c" the key is "a" and the value is "b=c"; lines
        // without "=" are not keys.
        const int eq = raw.indexOf('=');
        if (eq < 0)
            return false;
        *key = DecodeIniLine(raw.left(eq));
        *value = DecodeIniLine(raw.mid(eq + 1));
        return true;
    }

    int findKey(int begin, int end, const QString &key) const
    {
        for (int i = begin; i < end; ++i) {
            QString k, v;
            if (splitKey(lines[i], &k, &v) && k.trimmed().compare(key.trimmed(), Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    bool save(const QString &path) const
    {
        QByteArray out;
        for (int i = 0; i < lines.size(); ++i) {
            out += lines[i];
            // The last line gets a line end only when the file had one, so a file saved without
            // edits keeps its ending.
            if (i + 1 < lines.size() || endsWithEol)
                out += eol;
        }
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        // The last flush is checked here: commit alone keeps a short file when the disk fills.
        if (f.write(out) != out.size() || !f.flush())
            return false;
        return f.commit();
    }
};

} // namespace

QString DecodeIniLine(const QByteArray &line)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8.decode(line);
    // The decoder is stateless and checked per line. One invalid byte sends the whole line through
    // the byte-wise fallback: 0xE9 alone becomes U+00E9, and only 0x80..0x9F go through the table.
    if (!utf8.hasError())
        return s;
    QString r;
    r.reserve(line.size());
    for (unsigned char c : line) {
        if (c >= 0x80 && c < 0xA0)
            r += QChar(kCp1252High[c - 0x80]);
        else
            r += QChar(c);
    }
    return r;
}

QString ReadIni(const QString &sSection, const QString &sKey, const QString &sFile)
{
    IniFile ini;
    if (!ini.load(sFile))
        return QString();
    int hdr, b, e;
    if (!ini.findSection(sSection, &hdr, &b, &e))
        return QString();
    const int i = ini.findKey(b, e, sKey);
    if (i < 0)
        return QString();
    QString k, v;
    IniFile::splitKey(ini.lines[i], &k, &v);
    // The value is trimmed, so "Rate = 8 " reads as "8"; an absent file, section or key gives an
    // empty string.
    return v.trimmed();
}

bool WriteIni(const QString &sSection, const std::optional<QString> &sKey,
              const std::optional<QString> &sValue, const QString &sFile)
{
    if (sFile.isEmpty())
        return false;
    // The path is resolved once here so that load and save both use it.
    const QString path = ResolvePathCase(sFile);
    IniFile ini;
    ini.load(path); // a missing file starts empty
    int hdr, b, e;
    const bool have = ini.findSection(sSection, &hdr, &b, &e);
    // With no key given, the whole section is erased, from its header through its trailing blank
    // lines.
    if (!sKey) {
        if (!have)
            return true;
        ini.lines.erase(ini.lines.begin() + hdr, ini.lines.begin() + e);
        return ini.save(path);
    }
    const QByteArray line = sKey->toUtf8() + '=' + (sValue ? sValue->toUtf8() : QByteArray());
    if (!have) {
        if (!sValue)
            return true;
        ini.lines.append('[' + sSection.toUtf8() + ']');
        ini.lines.append(line);
        ini.endsWithEol = true;
        return ini.save(path);
    }
    const int i = ini.findKey(b, e, *sKey);
    if (i >= 0) {
        if (!sValue) {
            ini.lines.removeAt(i);
        } else {
            // Keep the key as spelled in the file; an unchanged line keeps its bytes.
            const QByteArray raw = ini.lines[i];
            QString oldValue, oldKey;
            IniFile::splitKey(raw, &oldKey, &oldValue);
            // Only trimmed old values are compared, so "Rate = 80" against "80" writes nothing. A
            // changed value keeps the key text up to "=", spacing included, and is written without
            // a leading space.
            if (oldValue.trimmed() == *sValue)
                return true;
            ini.lines[i] = raw.left(raw.indexOf('=')) + '=' + sValue->toUtf8();
        }
        return ini.save(path);
    }
    if (!sValue)
        return true;
    // New key after the section's last non-blank line.
    int at = e;
    while (at > b && ini.lines[at - 1].trimmed().isEmpty())
        --at;
    ini.lines.insert(at, line);
    return ini.save(path);
}

std::optional<IniTable> ReadIniSection(const QString &sFile, const QString &sSection)
{
    IniFile ini;
    if (!ini.load(sFile))
        return std::nullopt;
    int hdr, b, e;
    if (!ini.findSection(sSection, &hdr, &b, &e))
        return std::nullopt;
    IniTable table;
    bool any = false;
    for (int i = b; i < e; ++i) {
        const QByteArray &raw = ini.lines[i];
        if (raw.trimmed().isEmpty())
            continue;
        any = true;
        // A line counts as a comment only when ";" is in its first column. It still makes the
        // section non-empty, but it gives no row; a line without "=" gives a row with empty key
        // and value.
        if (raw.startsWith(';'))
            continue;
        IniRow row;
        QString k, v;
        if (IniFile::splitKey(raw, &k, &v)) {
            row.key = k;
            row.value = v;
        }
        table.append(row);
    }
    // A section that holds only blank lines reads the same as an absent one.
    if (!any)
        return std::nullopt;
    return table;
}

bool WriteIniSection(const QString &sFile, const QString &sSection, const IniTable &rows)
{
    if (sFile.isEmpty())
        return false;
    const QString path = ResolvePathCase(sFile);
    IniFile ini;
    // The load result is ignored, so a missing file starts as an empty list and the new section is
    // appended.
    ini.load(path);
    QList<QByteArray> body;
    for (const IniRow &r : rows)
        body.append(r.key.toUtf8() + '=' + r.value.toUtf8());
    int hdr, b, e;
    if (ini.findSection(sSection, &hdr, &b, &e)) {
        // Keep blank lines that separate this section from the next one.
        int last = e;
        while (last > b && ini.lines[last - 1].trimmed().isEmpty())
            --last;
        // Every line in the section body up to its last non-blank line is replaced, including
        // comment lines; only the trailing blank lines survive.
        ini.lines.erase(ini.lines.begin() + b, ini.lines.begin() + last);
        for (int i = 0; i < body.size(); ++i)
            ini.lines.insert(b + i, body[i]);
    } else {
        ini.lines.append('[' + sSection.toUtf8() + ']');
        ini.lines.append(body);
        ini.endsWithEol = true;
    }
    return ini.save(path);
}
