/*
 * Reads a list file into settings, numbered audio files and numbered commands. load refuses
 * anything but a regular file of at most 1 MiB and passes the bytes to parse. parse walks the
 * lines, tracks the current section and fills each map, keeping the first of any duplicate keys.
 * Keys that are not File<n> or Command<n>, and unknown sections, become warnings. A malformed
 * line, a key before any section, a bad command value or no commands at all fail the parse. hidden
 * and placement read the ShowWindow setting, placement through the same command parser the
 * [Commands] values use.
 */
#include "analysis/companion/AnalysisList.h"

#include "foundation/SettingsFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// "<prefix><digits>" without regard to case; -1 when the key is not so.
int numberedKey(const QString &key, QLatin1String prefix)
{
    if (!key.startsWith(prefix, Qt::CaseInsensitive) || key.size() == prefix.size())
        return -1;
    bool ok = false;
    const int n = key.mid(prefix.size()).toInt(&ok);
    // The non-digit check rejects whatever toInt alone might accept, and digits that overflow int
    // already fail toInt. "File12" and "file12" give 12; "File", "File1a" and "File99999999999"
    // give -1.
    const bool digitsOnly = !key.mid(prefix.size()).contains(QRegularExpression(QStringLiteral("\\D")));
    return ok && digitsOnly && n >= 0 ? n : -1;
}

} // namespace

std::optional<AnalysisCommand> parseAnalysisCommand(const QString &text)
{
    // One identifier, then parentheses holding no nested parentheses, with spaces allowed around
    // each part.
    static const QRegularExpression re(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*\\(([^()]*)\\)\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    AnalysisCommand c;
    c.name = m.captured(1);
    c.text = text.trimmed();
    // "Play()" and "Play( )" get no arguments, while "Play(,)" gets two empty ones, since any
    // comma forces the split.
    if (!m.captured(2).trimmed().isEmpty() || m.captured(2).contains(QLatin1Char(','))) {
        for (const QString &a : m.captured(2).split(QLatin1Char(',')))
            c.args << a.trimmed();
    }
    return c;
}

bool AnalysisList::load(const QString &file, QString *error)
{
    auto fail = [error](const QString &s) {
        if (error)
            *error = s;
        return false;
    };
    // A device or a pipe has no size to check and may never end (/dev/zero):
    // only a regular file can be a list file.
    const QFileInfo info(file);
    // A path that does not exist passes here and is reported by the open below.
    if (info.exists() && !info.isFile())
        return fail(QStringLiteral("%1 is not a regular file, so it cannot be a list file.").arg(file));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Cannot read the list file %1: %2").arg(file, f.errorString()));
    // A list file is a few hundred bytes; anything huge is not one. The read
    // stops past the limit, whatever the file turned into since it was looked at.
    constexpr qint64 kMaxBytes = 1 << 20;
    // One byte past the limit is read, so a file of exactly 1 MiB passes and a larger one is
    // caught.
    const QByteArray bytes = f.read(kMaxBytes + 1);
    if (bytes.size() > kMaxBytes)
        return fail(QStringLiteral("%1 is too large to be a list file.").arg(file));
    return parse(bytes, error);
}

bool AnalysisList::parse(const QByteArray &bytes, QString *error)
{
    // Cleared first. On failure m_commands stays empty, but settings, files and warnings keep
    // whatever the earlier lines added.
    m_settings.clear();
    m_files.clear();
    m_commands.clear();
    m_warnings.clear();
    auto fail = [error](const QString &s) {
        if (error)
            *error = s;
        return false;
    };
    if (bytes.contains('\0'))
        return fail(QStringLiteral("The list file is not text."));

    QByteArray all = bytes;
    // A UTF-8 byte order mark is dropped so it does not become part of the first line.
    if (all.startsWith("\xEF\xBB\xBF"))
        all.remove(0, 3);
    QMap<int, AnalysisCommand> commands;
    QString section;
    int lineNo = 0;
    for (QByteArray raw : all.split('\n')) {
        ++lineNo;
        // CRLF line ends lose their carriage return here.
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QByteArray t = raw.trimmed();
        if (t.isEmpty() || t.startsWith(';'))
            continue;
        if (t.startsWith('[')) {
            // Text after the first ] is ignored. The name is lower-cased, so sections match
            // without regard to case.
            const int close = t.indexOf(']');
            if (close < 0)
                return fail(QStringLiteral("Line %1 of the list file opens a section without closing it.").arg(lineNo));
            section = decodeIniLine(t.mid(1, close - 1)).trimmed().toLower();
            continue;
        }
        // The split is at the first =, so a value may itself hold = signs.
        const int eq = raw.indexOf('=');
        if (eq < 0)
            return fail(QStringLiteral("Line %1 of the list file is not of the form key=value.").arg(lineNo));
        const QString key = decodeIniLine(raw.left(eq)).trimmed();
        const QString value = decodeIniLine(raw.mid(eq + 1)).trimmed();
        // A key line before any section fails the parse rather than warning.
        if (section.isEmpty())
            return fail(QStringLiteral("Line %1 of the list file stands before any section.").arg(lineNo));
        // As with the settings file, the first of two equal keys counts.
        if (section == QLatin1String("settings")) {
            if (!m_settings.contains(key.toLower()))
                m_settings.insert(key.toLower(), value);
        } else if (section == QLatin1String("audiofiles")) {
            const int n = numberedKey(key, QLatin1String("File"));
            if (n < 0)
                m_warnings << QStringLiteral("Line %1: %2 is not an audio file entry; ignored.").arg(lineNo).arg(key);
            else if (!m_files.contains(n))
                m_files.insert(n, value);
        } else if (section == QLatin1String("commands")) {
            const int n = numberedKey(key, QLatin1String("Command"));
            if (n < 0) {
                m_warnings << QStringLiteral("Line %1: %2 is not a command entry; ignored.").arg(lineNo).arg(key);
                continue;
            }
            const std::optional<AnalysisCommand> c = parseAnalysisCommand(value);
            // A malformed command value fails the whole parse, while a malformed key only warns.
            if (!c)
                return fail(QStringLiteral("Line %1 of the list file: \"%2\" is not a command of the form Name(arguments).")
                                .arg(lineNo)
                                .arg(value));
            if (!commands.contains(n))
                commands.insert(n, *c);
        } else {
            m_warnings << QStringLiteral("Line %1: section [%2] is not known; ignored.").arg(lineNo).arg(section);
        }
    }
    if (commands.isEmpty())
        return fail(QStringLiteral("The list file holds no commands."));
    // QMap yields ascending numbers, so Command2 runs before Command10 however the lines were
    // ordered.
    m_commands = commands.values().toVector();
    return true;
}

bool AnalysisList::hidden() const
{
    // Only a value of exactly Hide, in any case, hides the window; a Size(...) value does not.
    return setting(QStringLiteral("ShowWindow")).compare(QLatin1String("Hide"), Qt::CaseInsensitive) == 0;
}

std::optional<QRect> AnalysisList::placement() const
{
    // A missing setting gives an empty string, which the parser rejects. "Size(10,20,640,480)"
    // gives that rectangle; x and y may be negative, but width and height must be positive.
    const std::optional<AnalysisCommand> c = parseAnalysisCommand(setting(QStringLiteral("ShowWindow")));
    if (!c || !c->is("Size") || c->args.size() != 4)
        return std::nullopt;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = c->args[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (v[2] <= 0 || v[3] <= 0)
        return std::nullopt;
    return QRect(v[0], v[1], v[2], v[3]);
}
