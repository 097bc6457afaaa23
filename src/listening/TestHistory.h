#pragma once
// TestHistory: every answer of every listening test, kept per user so the
// learner can see what they confuse over time.
//
//   File: TestHistory.sqlite in userDataFolder() (beside Quillet.ini when
//   portable), an SQLite database through Qt SQL, one row per answer in the
//   table "answers". Each Append is its own committed transaction (WAL
//   journal), so answers already given survive a crash or kill mid-test.
//   A file that cannot be read or cannot take answers is renamed to
//   "<name>.bad-<yyyyMMdd-HHmmss>" (kept as it was) and a new one is
//   started; the message goes to the sink given (showStatusText by default).
//   All TestHistory objects on one file share one connection: nothing else
//   in the process may open the file while it is in use (closing any
//   descriptor of it would drop SQLite's locks). Use them on one thread.
//
//   TestHistory history;                        // TestHistory::defaultFile()
//   history.Append(TestAnswerRecord{...});      // false (and a message) on failure
//   history.Read(kind, source);                 // oldest first; "" = any
//   history.Sources(kind);                      // the groups/lists answered
//
// A record says which kind of test it came from ("chart": Source is the
// group key, Item and Answer are symbols; "wordlist": Source is the list's
// title, Item the word played, Answer the typed transcription).
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

struct TestAnswerRecord {
    static inline const QString kChart = QStringLiteral("chart");
    static inline const QString kWordList = QStringLiteral("wordlist");

    QDateTime time;       // when the answer was given
    QDateTime runStarted; // when its test started: one run's answers share it
    QString kind;         // kChart or kWordList
    QString source;       // group key ("PlosCon") or word list title
    QString item;         // what was played: a symbol, a word
    QString answer;       // what was chosen or typed; "" when no answer came in time
    bool correct = false;
    int responseMs = 0;   // from the start of the play to the answer
    // What plays them again: a name under the sound folder or a full path.
    QString itemSound;
    QString answerSound;
    // 1 for the first answer to a play, 2 and on for later tries at it.
    int attempt = 1;
};

class TestHistory {
public:
    using MessageSink = std::function<void(const QString &)>;

    // Opens (creating it when missing) the history file; one that cannot be
    // used is set aside first. Without a sink messages go to showStatusText.
    explicit TestHistory(const QString &file = defaultFile(), MessageSink sink = {});
    ~TestHistory();
    TestHistory(const TestHistory &) = delete;
    TestHistory &operator=(const TestHistory &) = delete;

    static QString defaultFile();

    QString file() const { return m_file; }
    bool isOpen() const;
    // Where a malformed file was put aside by this object, "" when none was.
    QString setAsideFile() const { return m_setAside; }
    QString lastError() const { return m_error; }

    // Stores one answer for good before returning.
    bool append(const TestAnswerRecord &record);
    // The answers of a kind and source ("" for any), oldest first.
    QVector<TestAnswerRecord> read(const QString &kind = QString(), const QString &source = QString()) const;
    // The sources answered in a kind, most recent first.
    QStringList sources(const QString &kind) const;
    // The file's SQLite connection, for tables kept beside the answers; ""
    // when the file cannot be used.
    QString sqlConnection();

private:
    bool open();
    bool prepare(QString *why, bool *fileAtFault);
    QString connection() const;
    void close();
    bool setAside(const QString &why);
    void fail(const QString &text);

    QString m_file;
    QString m_key; // the file's absolute path: one connection per file
    QString m_setAside;
    QString m_error;
    MessageSink m_sink;
    bool m_reported = false; // one message per failure streak, not one per answer
};
