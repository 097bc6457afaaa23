#include "listening/TestHistory.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <numeric>
#include <memory>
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
    std::shared_ptr<QSqlQuery> insert; // the INSERT of an answer, prepared once per connection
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
    it->insert.reset();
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

// Checks that the file is a history (or empty): SQLite checks the header,
// reading the table's columns parses the schema, and once a session the
// whole file is checked; damage found later shows when it is read. Then
// sets the journal up and makes the table. False with *why set on failure, and *pbFileAtFault when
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
    // The whole file is checked once a session, at its first opening: damage
    // deep in a long history shows then, and no later opening pays for it.
    static QSet<QString> checked;
    if (!checked.contains(m_key)) {
        if (!run(QStringLiteral("PRAGMA quick_check")))
            return false;
        if (q.next() && q.value(0).toString() != QLatin1String("ok")) {
            *why = q.value(0).toString();
            *fileAtFaultOut = true;
            return false;
        }
        q.finish();
        checked.insert(m_key);
    }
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
        && run(QStringLiteral("CREATE INDEX IF NOT EXISTS answers_by_source ON answers(kind, source)"))
        // The results window's counts and median times read these alone, in
        // their order, never the answers themselves.
        && run(QStringLiteral("CREATE INDEX IF NOT EXISTS answers_tally"
                              " ON answers(kind, source, item, answer, attempt, correct, run)"))
        && run(QStringLiteral("CREATE INDEX IF NOT EXISTS answers_times"
                              " ON answers(kind, source, item, response_ms, attempt, answer, run)"))
        && version()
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
        std::shared_ptr<QSqlQuery> &insert = openFiles()[m_key].insert;
        if (!insert) {
            insert = std::make_shared<QSqlQuery>(QSqlDatabase::database(connection(), false));
            insert->prepare(QStringLiteral("INSERT INTO answers(time, run, kind, source, item, answer, correct,"
                                           " response_ms, item_sound, answer_sound, attempt) VALUES(?,?,?,?,?,?,?,?,?,?,?)"));
        }
        QSqlQuery &q = *insert;
        q.bindValue(0, r.time.toMSecsSinceEpoch());
        q.bindValue(1, r.runStarted.isValid() ? r.runStarted.toMSecsSinceEpoch() : r.time.toMSecsSinceEpoch());
        q.bindValue(2, text(r.kind));
        q.bindValue(3, text(r.source));
        q.bindValue(4, text(r.item));
        q.bindValue(5, text(r.answer));
        q.bindValue(6, r.correct ? 1 : 0);
        q.bindValue(7, r.responseMs);
        q.bindValue(8, text(r.itemSound));
        q.bindValue(9, text(r.answerSound));
        q.bindValue(10, r.attempt);
        if (q.exec()) {
            m_reported = false;
            return true;
        }
        const QSqlError e = q.lastError();
        q.finish();
        // Spoilt under us (damaged on disk, made read-only): keep it for
        // inspection and go on in a new file.
        if (attempt > 0 || !fileAtFault(e) || !setAside(describe(e))) {
            fail(QStringLiteral("An answer could not be added to the test history %1: %2").arg(m_file, describe(e)));
            return false;
        }
    }
    return false;
}

namespace {

// The rows of one source (and run), as SQL and the values it binds.
struct SourceRows {
    SourceRows(const QString &kind, const QString &source, const QDateTime &run)
    {
        if (!kind.isEmpty())
            add(QStringLiteral("kind = ?"), kind);
        if (!source.isEmpty())
            add(QStringLiteral("source = ?"), source);
        if (run.isValid())
            add(QStringLiteral("run = ?"), run.toMSecsSinceEpoch());
    }
    void add(const QString &condition, const QVariant &value = QVariant())
    {
        conditions << condition;
        if (value.isValid())
            values << value;
    }
    QString where() const
    {
        return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    }
    bool exec(QSqlQuery &q, const QString &sql) const
    {
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            return false;
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        return q.exec();
    }
    QStringList conditions;
    QVariantList values;
};

// The timed answers to any of the items.
SourceRows timedRowsOf(const QString &kind, const QString &source, const QDateTime &run, TestHistory::Timed timed,
                       const QStringList &items)
{
    SourceRows rows(kind, source, run);
    if (timed == TestHistory::Timed::FirstAnswersGiven)
        rows.add(QStringLiteral("attempt <= 1 AND answer <> ''"));
    QStringList marks;
    for (const QString &item : items) {
        marks << QStringLiteral("?");
        rows.values << item;
    }
    rows.add(QStringLiteral("item IN (%1)").arg(marks.join(QLatin1Char(','))));
    return rows;
}

} // namespace

void TestHistory::readFailed(const QSqlError &e)
{
    if (!e.isValid())
        return;
    // Damage met on reading: the file is kept for inspection and a new one
    // begun, as on opening; anything else is the moment's, and said.
    if (fileAtFault(e) && setAside(describe(e)) && open())
        return;
    fail(QStringLiteral("The test history %1 cannot be read: %2").arg(m_file, describe(e)));
}

AnswerCounts TestHistory::counts(const QString &kind, const QString &source, const QDateTime &run, Timed timed)
{
    AnswerCounts c;
    if (!isOpen())
        return c;
    QSqlError error;
    {
        QSqlQuery q(QSqlDatabase::database(connection(), false));
        const SourceRows rows(kind, source, run);
        // Grouped in the order of the index answers_tally, which holds every
        // column asked for: no answer is read, nothing is sorted.
        struct Found {
            qint64 firstId;
            int index;
        };
        QHash<QPair<QPair<QString, QString>, int>, Found> found; // (item, answer), first try and right
        if (rows.exec(q, QStringLiteral("SELECT item, answer, attempt, correct, COUNT(*), MIN(id) FROM answers%1"
                                        " GROUP BY item, answer, attempt, correct")
                             .arg(rows.where()))) {
            while (q.next()) {
                AnswerGroup g;
                g.item = q.value(0).toString();
                g.answer = q.value(1).toString();
                g.firstTry = q.value(2).toInt() <= 1;
                g.correct = q.value(3).toInt() != 0;
                g.count = q.value(4).toInt();
                const qint64 firstId = q.value(5).toLongLong();
                c.answers += g.count;
                const QPair<QPair<QString, QString>, int> key{{g.item, g.answer}, (g.firstTry ? 2 : 0) + (g.correct ? 1 : 0)};
                auto it = found.find(key);
                if (it == found.end()) {
                    found.insert(key, {firstId, int(c.groups.size())});
                    c.groups.append(std::move(g));
                } else {
                    c.groups[it->index].count += g.count;
                    it->firstId = std::min(it->firstId, firstId);
                }
            }
        }
        error = q.lastError();
        // In the order of their first answers, with that answer's sounds and time.
        QVector<qint64> firstIds(c.groups.size());
        for (const Found &f : std::as_const(found))
            firstIds[f.index] = f.firstId;
        QVector<int> order(c.groups.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](int a, int b) { return firstIds[a] < firstIds[b]; });
        QVector<AnswerGroup> sorted;
        sorted.reserve(order.size());
        if (!error.isValid() && !order.isEmpty()) {
            q.finish();
            q.prepare(QStringLiteral("SELECT item_sound, answer_sound, time FROM answers WHERE id = ?"));
            for (int i : order) {
                q.bindValue(0, firstIds[i]);
                if (!q.exec() || !q.next())
                    break;
                AnswerGroup g = std::move(c.groups[i]);
                g.itemSound = q.value(0).toString();
                g.answerSound = q.value(1).toString();
                if (sorted.isEmpty())
                    c.first = QDateTime::fromMSecsSinceEpoch(q.value(2).toLongLong(), Qt::UTC);
                sorted.append(std::move(g));
            }
            error = q.lastError();
            c.groups = std::move(sorted);
        }
        if (!error.isValid() && c.answers > 0 &&
            rows.exec(q, QStringLiteral("SELECT time FROM answers WHERE id = (SELECT MAX(id) FROM answers%1)")
                             .arg(rows.where())) &&
            q.next())
            c.last = QDateTime::fromMSecsSinceEpoch(q.value(0).toLongLong(), Qt::UTC);
        if (!error.isValid())
            error = q.lastError();
    }
    if (!error.isValid() && c.answers > 0) {
        // Each item's median, found in the index answers_times by its rank.
        QHash<QString, int> timedCount;
        for (const AnswerGroup &g : std::as_const(c.groups))
            if (timed == Timed::Every || (g.firstTry && !g.answer.isEmpty()))
                timedCount[g.item] += g.count;
        for (auto it = timedCount.cbegin(); it != timedCount.cend() && !error.isValid(); ++it)
            c.medianMs.insert(it.key(), middleTime(kind, source, run, timed, {it.key()}, it.value(), &error));
    }
    if (error.isValid())
        c = AnswerCounts();
    readFailed(error);
    return c;
}

QDateTime TestHistory::lastAnswerTime(const QString &kind, const QString &source)
{
    QDateTime at;
    if (!isOpen())
        return at;
    QSqlError error;
    {
        QSqlQuery q(QSqlDatabase::database(connection(), false));
        const SourceRows rows(kind, source, QDateTime());
        if (rows.exec(q, QStringLiteral("SELECT time FROM answers WHERE id = (SELECT MAX(id) FROM answers%1)")
                             .arg(rows.where())) &&
            q.next())
            at = QDateTime::fromMSecsSinceEpoch(q.value(0).toLongLong(), Qt::UTC);
        error = q.lastError();
    }
    readFailed(error);
    return at;
}

int TestHistory::middleTime(const QString &kind, const QString &source, const QDateTime &run, Timed timed,
                            const QStringList &items, int count, QSqlError *error)
{
    if (count <= 0 || items.isEmpty())
        return -1;
    int median = -1;
    QSqlQuery q(QSqlDatabase::database(connection(), false));
    SourceRows rows = timedRowsOf(kind, source, run, timed, items);
    // The middle one, or the two middle ones of an even count.
    rows.values << (count % 2 ? 1 : 2) << (count - 1) / 2;
    if (rows.exec(q, QStringLiteral("SELECT response_ms FROM answers%1 ORDER BY response_ms LIMIT ? OFFSET ?")
                         .arg(rows.where())) &&
        q.next()) {
        const qint64 lower = q.value(0).toLongLong();
        median = int(q.next() ? (lower + q.value(0).toLongLong()) / 2 : lower);
    }
    *error = q.lastError();
    return median;
}

int TestHistory::medianMs(const QString &kind, const QString &source, const QDateTime &run, Timed timed,
                          const QStringList &items)
{
    if (!isOpen() || items.isEmpty())
        return -1;
    int median = -1;
    QSqlError error;
    {
        QSqlQuery q(QSqlDatabase::database(connection(), false));
        const SourceRows rows = timedRowsOf(kind, source, run, timed, items);
        int count = 0;
        if (rows.exec(q, QStringLiteral("SELECT COUNT(*) FROM answers%1").arg(rows.where())) && q.next())
            count = q.value(0).toInt();
        error = q.lastError();
        if (!error.isValid())
            median = middleTime(kind, source, run, timed, items, count, &error);
    }
    readFailed(error);
    return median;
}

QVector<TestAnswerRecord> TestHistory::read(const QString &kind, const QString &source)
{
    QVector<TestAnswerRecord> out;
    if (!isOpen())
        return out;
    QSqlError error;
    {
        QSqlQuery q(QSqlDatabase::database(connection(), false));
        const SourceRows rows(kind, source, QDateTime());
        if (rows.exec(q, QStringLiteral("SELECT time, run, kind, source, item, answer, correct, response_ms, item_sound,"
                                        " answer_sound, attempt FROM answers%1 ORDER BY id")
                             .arg(rows.where()))) {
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
        }
        error = q.lastError();
    }
    if (error.isValid())
        out.clear();
    readFailed(error);
    return out;
}

QStringList TestHistory::sources(const QString &kind)
{
    QStringList out;
    if (!isOpen())
        return out;
    QSqlError error;
    {
        QSqlQuery q(QSqlDatabase::database(connection(), false));
        const SourceRows rows(kind, QString(), QDateTime());
        if (rows.exec(q, QStringLiteral("SELECT source FROM answers%1 GROUP BY source ORDER BY MAX(id) DESC").arg(rows.where())))
            while (q.next())
                out << q.value(0).toString();
        error = q.lastError();
    }
    if (error.isValid())
        out.clear();
    readFailed(error);
    return out;
}
