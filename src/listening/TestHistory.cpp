#include "listening/TestHistory.h"

#include <QDir>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <atomic>
#include <utility>

#include "foundation/ApplicationContext.h"
#include "foundation/StatusText.h"

namespace {

const QStringList &columns()
{
    static const QStringList columnsText = {
        QStringLiteral("time"),        QStringLiteral("run"),        QStringLiteral("kind"),
        QStringLiteral("source"),      QStringLiteral("item"),       QStringLiteral("answer"),
        QStringLiteral("correct"),     QStringLiteral("response_ms"), QStringLiteral("item_sound"),
        QStringLiteral("answer_sound"), QStringLiteral("attempt")};
    return columnsText;
}

// SQLite's result codes (the low byte of an extended one) that say the
// moment or the machine is at fault, not the file: busy or locked by another
// copy, out of memory, an I/O error, a full disk, a folder it cannot open.
// Any other failure to read or write means the file is no history this
// program can keep answers in.
bool fileAtFault(const QSqlError &e)
{
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok) & 0xff;
    if (!ok)
        return false;
    switch (code) {
    case 5:  // busy
    case 6:  // locked
    case 7:  // out of memory
    case 9:  // interrupted
    case 10: // I/O error
    case 13: // disk full
    case 14: // cannot open
    case 15: // lock protocol
        return false;
    default:
        return true;
    }
}

bool busy(const QSqlError &e)
{
    const int code = e.nativeErrorCode().toInt() & 0xff;
    return code == 5 || code == 6;
}

// SQLite takes a null QString as NULL, which the table refuses.
QString text(const QString &s) { return s.isNull() ? QStringLiteral("") : s; }

QString describe(const QSqlError &e) { return e.databaseText().isEmpty() ? e.text() : e.databaseText(); }

// One SQLite connection per history file in this process, shared by every
// TestHistory on it. SQLite's locks are POSIX locks, which belong to the
// process: closing any other descriptor of the file (a second connection's
// check, a QFile) drops them all while the connection still counts on them,
// and another copy of the program then takes the file as unused.
struct SharedFile {
    QString connection; // empty while closed
    int users = 0;
};

QHash<QString, SharedFile> &openFiles()
{
    static QHash<QString, SharedFile> files;
    return files;
}

QString fileKey(const QString &file) { return QFileInfo(file).absoluteFilePath(); }

} // namespace

TestHistory::TestHistory(const QString &file, MessageSink sink)
    : m_file(file), m_key(fileKey(file)), m_sink(std::move(sink))
{
    ++openFiles()[m_key].users;
    open();
}

TestHistory::~TestHistory()
{
    auto it = openFiles().find(m_key);
    if (it == openFiles().end())
        return;
    if (--it->users > 0)
        return;
    close();
    openFiles().remove(m_key);
}

QString TestHistory::defaultFile() { return userDataFolder() + QStringLiteral("TestHistory.sqlite"); }

QString TestHistory::connection() const { return openFiles().value(m_key).connection; }

bool TestHistory::isOpen() const { return !connection().isEmpty(); }

QString TestHistory::sqlConnection() { return open() ? connection() : QString(); }

// Closes the file's connection for every TestHistory on it; they open it
// again when next used.
void TestHistory::close()
{
    auto it = openFiles().find(m_key);
    if (it == openFiles().end() || it->connection.isEmpty())
        return;
    const QString name = std::exchange(it->connection, QString());
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

bool TestHistory::open()
{
    if (isOpen())
        return true;
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    static std::atomic<int> serial{0};
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QString name = QStringLiteral("TestHistory-%1").arg(++serial);
        QString why;
        bool fileAtFaultFlag = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_file);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
            if (!db.open()) {
                why = describe(db.lastError());
                fileAtFaultFlag = fileAtFault(db.lastError());
            } else {
                openFiles()[m_key].connection = name;
                if (prepare(&why, &fileAtFaultFlag))
                    return true;
            }
        }
        openFiles()[m_key].connection = name;
        close();
        // Whatever keeps a file from taking answers sets it aside, once: a
        // new file failing too is the machine's fault, not the file's.
        if (!fileAtFaultFlag || attempt == 1 || QFileInfo(m_file).size() == 0 || !setAside(why)) {
            fail(QStringLiteral("The test history %1 cannot be used: %2").arg(m_file, why));
            return false;
        }
    }
    return false;
}

// Checks that the file is a history (or empty), sets the journal up and
// makes the table. False with *why set on failure, and *pbFileAtFault when
// the file itself is the cause (set it aside).
bool TestHistory::prepare(QString *why, bool *fileAtFaultOut)
{
    QSqlDatabase db = QSqlDatabase::database(connection(), false);
    QSqlQuery q(db);
    auto run = [&](const QString &sql) {
        if (q.exec(sql))
            return true;
        *why = describe(q.lastError());
        *fileAtFaultOut = fileAtFault(q.lastError());
        return false;
    };
    if (!run(QStringLiteral("PRAGMA quick_check")))
        return false;
    if (q.next() && q.value(0).toString() != QLatin1String("ok")) {
        *why = q.value(0).toString();
        *fileAtFaultOut = true;
        return false;
    }
    q.finish();
    if (!run(QStringLiteral("PRAGMA table_info(answers)")))
        return false;
    QStringList have;
    while (q.next())
        have << q.value(1).toString();
    q.finish();
    for (const QString &c : columns())
        if (!have.isEmpty() && !have.contains(c)) {
            *why = QStringLiteral("no column \"%1\"").arg(c);
            *fileAtFaultOut = true;
            return false;
        }
    // Only a file known to be ours is changed. WAL: a commit appends to the
    // journal without waiting for the disk, and what was committed survives
    // the program being killed. Another copy switching it at this moment
    // makes the switch busy; it is left to that copy.
    if (!run(QStringLiteral("PRAGMA journal_mode")))
        return false;
    const bool wal = q.next() && q.value(0).toString() == QLatin1String("wal");
    q.finish();
    if (!wal && !q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && !busy(q.lastError())) {
        *why = describe(q.lastError());
        *fileAtFaultOut = fileAtFault(q.lastError());
        return false;
    }
    q.finish();
    if (!run(QStringLiteral("PRAGMA synchronous=NORMAL")))
        return false;
    // Made in one transaction that waits for the write lock, and only when
    // missing: another copy may be making it at this very moment. The
    // version number is written on every opening (the same number again) to
    // show that the file takes writes: a file this engine may only read
    // fails here, not at the first answer.
    if (!run(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    const auto version = [&] {
        if (!run(QStringLiteral("PRAGMA user_version")))
            return false;
        const int v = q.next() ? q.value(0).toInt() : 0;
        q.finish();
        return run(QStringLiteral("PRAGMA user_version=%1").arg(v == 0 ? 1 : v));
    };
    if (run(QStringLiteral("CREATE TABLE IF NOT EXISTS answers(id INTEGER PRIMARY KEY, time INTEGER NOT NULL,"
                           " run INTEGER NOT NULL, kind TEXT NOT NULL, source TEXT NOT NULL, item TEXT NOT NULL,"
                           " answer TEXT NOT NULL, correct INTEGER NOT NULL, response_ms INTEGER NOT NULL,"
                           " item_sound TEXT NOT NULL, answer_sound TEXT NOT NULL, attempt INTEGER NOT NULL)"))
        && run(QStringLiteral("CREATE INDEX IF NOT EXISTS answers_by_source ON answers(kind, source)")) && version()
        && run(QStringLiteral("COMMIT")))
        return true;
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    return false;
}

bool TestHistory::setAside(const QString &why)
{
    close();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = m_file + QStringLiteral(".bad-") + stamp;
    for (int n = 2; QFileInfo::exists(target) && n < 1000; ++n)
        target = m_file + QStringLiteral(".bad-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(m_file, target)) {
        fail(QStringLiteral("The test history %1 cannot be read (%2) and cannot be set aside; answers are not being kept.")
                 .arg(m_file, why));
        return false;
    }
    // Its journal belongs to it, not to the new file.
    QFile::rename(m_file + QStringLiteral("-wal"), target + QStringLiteral("-wal"));
    QFile::remove(m_file + QStringLiteral("-shm"));
    m_setAside = target;
    const QString text = QStringLiteral("The test history could not be read (%1). It was kept as %2 and a new history begun.")
                             .arg(why, QFileInfo(target).fileName());
    m_error = text;
    if (m_sink)
        m_sink(text);
    else
        showStatusText(text);
    return true;
}

void TestHistory::fail(const QString &text)
{
    m_error = text;
    if (m_reported)
        return;
    m_reported = true;
    if (m_sink)
        m_sink(text);
    else
        showStatusText(text);
}

bool TestHistory::append(const TestAnswerRecord &r)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!open())
            return false;
        QSqlQuery q(QSqlDatabase::database(connection(), false));
        q.prepare(QStringLiteral("INSERT INTO answers(time, run, kind, source, item, answer, correct, response_ms,"
                                 " item_sound, answer_sound, attempt) VALUES(?,?,?,?,?,?,?,?,?,?,?)"));
        q.addBindValue(r.time.toMSecsSinceEpoch());
        q.addBindValue(r.runStarted.isValid() ? r.runStarted.toMSecsSinceEpoch() : r.time.toMSecsSinceEpoch());
        q.addBindValue(text(r.kind));
        q.addBindValue(text(r.source));
        q.addBindValue(text(r.item));
        q.addBindValue(text(r.answer));
        q.addBindValue(r.correct ? 1 : 0);
        q.addBindValue(r.responseMs);
        q.addBindValue(text(r.itemSound));
        q.addBindValue(text(r.answerSound));
        q.addBindValue(r.attempt);
        if (q.exec()) {
            m_reported = false;
            return true;
        }
        const QSqlError e = q.lastError();
        q = QSqlQuery();
        // Spoilt under us (damaged on disk, made read-only): keep it for
        // inspection and go on in a new file.
        if (attempt > 0 || !fileAtFault(e) || !setAside(describe(e))) {
            fail(QStringLiteral("An answer could not be added to the test history %1: %2").arg(m_file, describe(e)));
            return false;
        }
    }
    return false;
}

QVector<TestAnswerRecord> TestHistory::read(const QString &kind, const QString &source) const
{
    QVector<TestAnswerRecord> out;
    if (!isOpen())
        return out;
    QSqlQuery q(QSqlDatabase::database(connection(), false));
    q.setForwardOnly(true);
    QStringList where;
    if (!kind.isEmpty())
        where << QStringLiteral("kind = ?");
    if (!source.isEmpty())
        where << QStringLiteral("source = ?");
    q.prepare(QStringLiteral("SELECT time, run, kind, source, item, answer, correct, response_ms, item_sound,"
                             " answer_sound, attempt FROM answers %1 ORDER BY id")
                  .arg(where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where.join(QStringLiteral(" AND "))));
    if (!kind.isEmpty())
        q.addBindValue(kind);
    if (!source.isEmpty())
        q.addBindValue(source);
    if (!q.exec())
        return out;
    // Rows of one source share its kind and source, and a run's rows its start.
    qint64 lastRun = -1;
    QDateTime runStarted;
    while (q.next()) {
        TestAnswerRecord r;
        r.time = QDateTime::fromMSecsSinceEpoch(q.value(0).toLongLong(), Qt::UTC);
        const qint64 run = q.value(1).toLongLong();
        if (run != lastRun) {
            lastRun = run;
            runStarted = QDateTime::fromMSecsSinceEpoch(run, Qt::UTC);
        }
        r.runStarted = runStarted;
        r.kind = kind.isEmpty() ? q.value(2).toString() : kind;
        r.source = source.isEmpty() ? q.value(3).toString() : source;
        r.item = q.value(4).toString();
        r.answer = q.value(5).toString();
        r.correct = q.value(6).toInt() != 0;
        r.responseMs = q.value(7).toInt();
        r.itemSound = q.value(8).toString();
        r.answerSound = q.value(9).toString();
        r.attempt = q.value(10).toInt();
        out.append(std::move(r));
    }
    return out;
}

QStringList TestHistory::sources(const QString &kind) const
{
    QStringList out;
    if (!isOpen())
        return out;
    QSqlQuery q(QSqlDatabase::database(connection(), false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT source FROM answers WHERE kind = ? GROUP BY source ORDER BY MAX(id) DESC"));
    q.addBindValue(kind);
    if (q.exec())
        while (q.next())
            out << q.value(0).toString();
    return out;
}
