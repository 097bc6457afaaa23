#pragma once
// The list file the hand-off writes: [Settings], [AudioFiles] File<n> and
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
    bool Is(const char *sName) const { return name.compare(QLatin1String(sName), Qt::CaseInsensitive) == 0; }
};

class AnalysisList {
public:
    // False when the file cannot be read or is not a list file; *psError then
    // says why in one line fit for the user.
    bool Load(const QString &sFile, QString *psError);
    bool Parse(const QByteArray &bytes, QString *psError);

    // [Settings] values by key, lower-cased key.
    QString Setting(const QString &sKey) const { return m_settings.value(sKey.toLower()); }
    bool Hidden() const;
    // ShowWindow=Size(x,y,w,h), when present and well formed.
    std::optional<QRect> Placement() const;

    // File<n> by n; gaps are allowed (missing numbers have no entry).
    const QMap<int, QString> &AudioFiles() const { return m_files; }
    // Commands in the order of their numbers.
    const QVector<AnalysisCommand> &Commands() const { return m_commands; }
    // Lines that were skipped with a reason (unknown keys and the like).
    const QStringList &Warnings() const { return m_warnings; }

private:
    QMap<QString, QString> m_settings;
    QMap<int, QString> m_files;
    QVector<AnalysisCommand> m_commands;
    QStringList m_warnings;
};

// "Name(a,b,,)" -> name and arguments; nullopt when it is not of that form.
std::optional<AnalysisCommand> ParseAnalysisCommand(const QString &sText);
