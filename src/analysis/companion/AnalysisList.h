#pragma once
// The list file the hand-off writes: [Settings], [audioFiles] File<n> and
// [Commands] command<n>, names matched without regard to case, 8-bit text
// decoded as the settings file is.
#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

struct AnalysisCommand {
    QString name;       // as written, e.g. "Play"
    QStringList args;   // split at commas, each trimmed; "Play(50,50,,)" has four
    QString text;       // the whole value, for messages
    bool is(const char *nameText) const { return name.compare(QLatin1String(nameText), Qt::CaseInsensitive) == 0; }
};

class AnalysisList {
public:
    // False when the file cannot be read or is not a list file; *error then
    // says why in one line fit for the user.
    bool load(const QString &file, QString *error);
    bool parse(const QByteArray &bytes, QString *error);

    // [Settings] values by key, lower-cased key.
    QString setting(const QString &key) const { return m_settings.value(key.toLower()); }
    bool hidden() const;
    // ShowWindow=Size(x,y,w,h), when present and well formed.
    std::optional<QRect> placement() const;

    // File<n> by n; gaps are allowed (missing numbers have no entry).
    const QMap<int, QString> &audioFiles() const { return m_files; }
    // Commands in the order of their numbers.
    const QVector<AnalysisCommand> &commands() const { return m_commands; }
    // Lines that were skipped with a reason (unknown keys and the like).
    const QStringList &warnings() const { return m_warnings; }

private:
    QMap<QString, QString> m_settings;
    QMap<int, QString> m_files;
    QVector<AnalysisCommand> m_commands;
    QStringList m_warnings;
};

// "Name(a,b,,)" -> name and arguments; nullopt when it is not of that form.
std::optional<AnalysisCommand> parseAnalysisCommand(const QString &text);
