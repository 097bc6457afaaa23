#include "foundation/SettingsFile.h"

#include "foundation/SafeFileWrite.h"
#include "foundation/StatusText.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

struct IniFile {
    QList<QByteArray> lines; // raw bytes, without line ends
    QByteArray eol = "\n";
    bool endsWithEol = true;

    bool load(const QString &path)
    {
        QFile f(resolvePathCase(path));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        QByteArray all = f.readAll();
        if (all.startsWith("\xEF\xBB\xBF"))
            all.remove(0, 3);
        if (all.contains("\r\n"))
            eol = "\r\n";
        endsWithEol = all.isEmpty() || all.endsWith('\n');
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
        if (t.size() >= 2 && t.startsWith('[')) {
            const int close = t.indexOf(']');
            if (close > 0)
                return decodeIniLine(t.mid(1, close - 1)).trimmed();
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
        const int eq = raw.indexOf('=');
        if (eq < 0)
            return false;
        *key = decodeIniLine(raw.left(eq));
        *value = decodeIniLine(raw.mid(eq + 1));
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

    QByteArray bytes() const
    {
        QByteArray out;
        for (int i = 0; i < lines.size(); ++i) {
            out += lines[i];
            if (i + 1 < lines.size() || endsWithEol)
                out += eol;
        }
        return out;
    }

    bool save(const QString &path, QString *error, FileSync sync = FileSync::Yes) const
    {
        return replaceFileContents(path, bytes(), error, sync);
    }
};

// Many key=value writes applied in memory exactly as one writeIni each would
// place them (the first section and key of a name, new keys after a
// section's last non-blank line, new sections at the end), with the sections
// and their keys indexed so thousands of writes stay cheap.
class IniEdit {
public:
    explicit IniEdit(IniFile &ini) : m_ini(ini)
    {
        Block *cur = &m_preamble;
        for (const QByteArray &l : ini.lines) {
            if (IniFile::isSection(l)) {
                m_blocks.push_back({l, {}, {}, false});
                cur = &m_blocks.back();
                const QString name = fold(IniFile::sectionName(l));
                if (!m_index.contains(name))
                    m_index.insert(name, int(m_blocks.size()) - 1);
            } else {
                cur->body.append(l);
            }
        }
    }

    // Returns whether the text changed.
    bool set(const QString &section, const QString &key, const std::optional<QString> &value)
    {
        const QByteArray line = key.toUtf8() + '=' + (value ? value->toUtf8() : QByteArray());
        const auto it = m_index.constFind(fold(section));
        if (it == m_index.constEnd()) {
            if (!value)
                return false;
            m_blocks.push_back({'[' + section.toUtf8() + ']', {line}, {}, false});
            m_index.insert(fold(section), int(m_blocks.size()) - 1);
            m_ini.endsWithEol = true;
            return true;
        }
        Block &blk = m_blocks[*it];
        const QString k = fold(key.trimmed());
        const int i = blk.keyIndex().value(k, -1);
        if (i >= 0) {
            if (!value) {
                blk.body.removeAt(i);
                blk.indexed = false;
                return true;
            }
            // Keep the key as spelled in the file; an unchanged line keeps its bytes.
            const QByteArray raw = blk.body[i];
            QString oldKey, oldValue;
            IniFile::splitKey(raw, &oldKey, &oldValue);
            if (oldValue.trimmed() == *value)
                return false;
            blk.body[i] = raw.left(raw.indexOf('=')) + '=' + value->toUtf8();
            return true;
        }
        if (!value)
            return false;
        int at = int(blk.body.size());
        while (at > 0 && blk.body[at - 1].trimmed().isEmpty())
            --at;
        blk.body.insert(at, line);
        // Only blank lines lay after the new one: no key moved.
        blk.keys.insert(k, at);
        return true;
    }

    void commit()
    {
        QList<QByteArray> lines = m_preamble.body;
        for (const Block &b : m_blocks) {
            lines.append(b.header);
            lines.append(b.body);
        }
        m_ini.lines = lines;
    }

private:
    struct Block {
        QByteArray header;
        QList<QByteArray> body;
        QHash<QString, int> keys; // folded key -> its first line in body
        bool indexed = false;
        const QHash<QString, int> &keyIndex()
        {
            if (!indexed) {
                keys.clear();
                for (int i = int(body.size()) - 1; i >= 0; --i) {
                    QString key, value;
                    if (IniFile::splitKey(body[i], &key, &value))
                        keys.insert(fold(key.trimmed()), i);
                }
                indexed = true;
            }
            return keys;
        }
    };
    static QString fold(const QString &s) { return s.toCaseFolded(); }

    IniFile &m_ini;
    Block m_preamble;
    std::vector<Block> m_blocks;
    QHash<QString, int> m_index; // folded section name -> its first block
};

} // namespace

QString decodeIniLine(const QByteArray &line)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8.decode(line);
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

QString readIni(const QString &section, const QString &key, const QString &file)
{
    IniFile ini;
    if (!ini.load(file))
        return QString();
    int hdr, b, e;
    if (!ini.findSection(section, &hdr, &b, &e))
        return QString();
    const int i = ini.findKey(b, e, key);
    if (i < 0)
        return QString();
    QString k, v;
    IniFile::splitKey(ini.lines[i], &k, &v);
    return v.trimmed();
}

namespace {

// Every write reads the whole file, edits it and puts a new file in its
// place; two copies of the program doing that at once would each lose the
// other's change. They take turns on "<file>.lock" beside it, which the
// holder removes before letting go, so no lock file stays behind. A folder
// where no lock file can be made cannot take the new file either: the write
// then goes ahead and reports its own failure.
class IniWriteLock {
public:
    explicit IniWriteLock(const QString &file) : m_path(QFile::encodeName(file + QStringLiteral(".lock")))
    {
        for (;;) {
            m_fd = ::open(m_path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            if (m_fd < 0)
                return;
            int rc;
            do
                rc = ::flock(m_fd, LOCK_EX);
            while (rc != 0 && errno == EINTR);
            // The holder before us may have removed the file we waited on:
            // the lock counts only on the file that is there now.
            struct stat held {}, now {};
            if (rc == 0 && ::fstat(m_fd, &held) == 0 && ::stat(m_path.constData(), &now) == 0 &&
                held.st_ino == now.st_ino && held.st_dev == now.st_dev)
                return;
            ::close(m_fd);
            m_fd = -1;
            if (rc != 0)
                return;
        }
    }
    ~IniWriteLock()
    {
        if (m_fd < 0)
            return;
        ::unlink(m_path.constData());
        ::close(m_fd);
    }
    IniWriteLock(const IniWriteLock &) = delete;
    IniWriteLock &operator=(const IniWriteLock &) = delete;

private:
    QByteArray m_path;
    int m_fd = -1;
};

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// A line break in a name or value would start a line of its own: a section
// or a key nobody wrote.
bool holdsLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

bool checkEntry(const IniEntry &e, QString *error)
{
    if (holdsLineBreak(e.section) || holdsLineBreak(e.key) || (e.value && holdsLineBreak(*e.value)))
        return fail(error, QStringLiteral("the value of %1 holds a line break.").arg(e.key));
    if (e.key.contains(QLatin1Char('=')))
        return fail(error, QStringLiteral("the key %1 holds \"=\".").arg(e.key));
    return true;
}

} // namespace

bool writeIni(const QString &section, const std::optional<QString> &key,
              const std::optional<QString> &value, const QString &file, QString *error)
{
    if (file.isEmpty())
        return fail(error, QStringLiteral("no file name."));
    if (!key) {
        if (holdsLineBreak(section))
            return fail(error, QStringLiteral("the section name holds a line break."));
        const QString path = resolvePathCase(file);
        IniWriteLock lock(path);
        IniFile ini;
        ini.load(path);
        int hdr, b, e;
        if (!ini.findSection(section, &hdr, &b, &e))
            return true;
        ini.lines.erase(ini.lines.begin() + hdr, ini.lines.begin() + e);
        return ini.save(path, error);
    }
    return writeIniEntries(file, {{section, *key, value}}, error);
}

bool writeIniEntries(const QString &file, const QVector<IniEntry> &entries, QString *error, FileSync sync)
{
    if (file.isEmpty())
        return fail(error, QStringLiteral("no file name."));
    for (const IniEntry &e : entries)
        if (!checkEntry(e, error))
            return false;
    const QString path = resolvePathCase(file);
    IniWriteLock lock(path);
    IniFile ini;
    ini.load(path); // a missing file starts empty
    IniEdit edit(ini);
    bool changed = false;
    for (const IniEntry &e : entries)
        changed = edit.set(e.section, e.key, e.value) || changed;
    if (!changed)
        return true;
    edit.commit();
    return ini.save(path, error, sync);
}

bool writeSettings(const QVector<IniEntry> &entries, const QString &file)
{
    QString why;
    if (writeIniEntries(file, entries, &why))
        return true;
    reportSettingsWriteFailure(file, why);
    return false;
}

void reportSettingsWriteFailure(const QString &file, const QString &why)
{
    showStatusText(QStringLiteral("The settings could not be saved to %1: %2").arg(file, why));
}

std::optional<IniTable> readIniSection(const QString &file, const QString &section)
{
    IniFile ini;
    if (!ini.load(file))
        return std::nullopt;
    int hdr, b, e;
    if (!ini.findSection(section, &hdr, &b, &e))
        return std::nullopt;
    IniTable table;
    bool any = false;
    for (int i = b; i < e; ++i) {
        const QByteArray &raw = ini.lines[i];
        if (raw.trimmed().isEmpty())
            continue;
        any = true;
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
    if (!any)
        return std::nullopt;
    return table;
}

bool writeIniSection(const QString &file, const QString &section, const IniTable &rows, QString *error)
{
    if (file.isEmpty())
        return fail(error, QStringLiteral("no file name."));
    QList<QByteArray> body;
    for (const IniRow &r : rows) {
        if (!checkEntry({section, r.key, r.value}, error))
            return false;
        body.append(r.key.toUtf8() + '=' + r.value.toUtf8());
    }
    const QString path = resolvePathCase(file);
    IniWriteLock lock(path);
    IniFile ini;
    ini.load(path);
    int hdr, b, e;
    if (ini.findSection(section, &hdr, &b, &e)) {
        // Keep blank lines that separate this section from the next one.
        int last = e;
        while (last > b && ini.lines[last - 1].trimmed().isEmpty())
            --last;
        // The same text is not written again: a start-up that changes nothing
        // must not touch the file (a full disk would lose it).
        if (ini.lines.mid(b, last - b) == body)
            return true;
        ini.lines.erase(ini.lines.begin() + b, ini.lines.begin() + last);
        for (int i = 0; i < body.size(); ++i)
            ini.lines.insert(b + i, body[i]);
    } else {
        ini.lines.append('[' + section.toUtf8() + ']');
        ini.lines.append(body);
        ini.endsWithEol = true;
    }
    return ini.save(path, error);
}
