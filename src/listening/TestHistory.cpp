#include "listening/TestHistory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <atomic>

#include "app/basGlobals.h"
#include "app/basStatus.h"

namespace {

const QStringList &Columns()
{
    static const QStringList columns = {
        QStringLiteral("time"),        QStringLiteral("run"),        QStringLiteral("kind"),
        QStringLiteral("source"),      QStringLiteral("item"),       QStringLiteral("answer"),
        QStringLiteral("correct"),     QStringLiteral("response_ms"), QStringLiteral("item_sound"),
        QStringLiteral("answer_sound"), QStringLiteral("attempt")};
    return columns;
}

// SQLite's own result codes, as Qt's driver reports them.
bool Malformed(const QSqlError &e)
{
    const QString code = e.nativeErrorCode();
    return code == QLatin1String("26") /* not a database */ || code == QLatin1String("11") /* corrupt */;
}

// An SQLite file starts with this; anything else non-empty is not ours.
bool LooksLikeSqlite(const QString &sFile)
{
    QFile f(sFile);
    if (!f.exists() || f.size() == 0)
        return true;
    if (!f.open(QIODevice::ReadOnly))
        return true; // unreadable is not malformed: let the open report it
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

// SQLite takes a null QString as NULL, which the table refuses.
QString Text(const QString &s) { return s.isNull() ? QStringLiteral("") : s; }

QString Describe(const QSqlError &e) { return e.databaseText().isEmpty() ? e.text() : e.databaseText(); }

} // namespace

TestHistory::TestHistory(const QString &sFile, MessageSink sink) : m_file(sFile), m_sink(std::move(sink))
{
    static std::atomic<int> serial{0};
    m_connection = QStringLiteral("TestHistory-%1").arg(++serial);
    Open();
}

TestHistory::~TestHistory() { Close(); }

QString TestHistory::DefaultFile() { return UserDataFolder() + QStringLiteral("TestHistory.sqlite"); }

bool TestHistory::IsOpen() const { return m_open; }

void TestHistory::Close()
{
    if (QSqlDatabase::contains(m_connection)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    }
    m_open = false;
}

bool TestHistory::Open()
{
    Close();
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    if (!LooksLikeSqlite(m_file) && !SetAside(QStringLiteral("not a database")))
        return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
            db.setDatabaseName(m_file);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
            if (!db.open()) {
                Fail(QStringLiteral("The test history %1 cannot be opened: %2").arg(m_file, Describe(db.lastError())));
                break;
            }
        }
        QString why;
        if (CheckSchema(&why)) {
            m_open = true;
            return true;
        }
        Close();
        if (why.isEmpty() || attempt == 1 || !SetAside(why))
            break;
    }
    Close();
    return false;
}

// Sets the journal up and makes the table; false with *psWhy set when the
// file is there but is no history of ours (set it aside), false with it
// empty when it cannot be used for another reason.
bool TestHistory::CheckSchema(QString *psWhy)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    auto run = [&](const QString &sql) {
        if (q.exec(sql))
            return true;
        if (Malformed(q.lastError()))
            *psWhy = Describe(q.lastError());
        else
            Fail(QStringLiteral("The test history %1 cannot be used: %2").arg(m_file, Describe(q.lastError())));
        return false;
    };
    if (!run(QStringLiteral("PRAGMA quick_check")))
        return false;
    if (q.next() && q.value(0).toString() != QLatin1String("ok")) {
        *psWhy = q.value(0).toString();
        return false;
    }
    if (!run(QStringLiteral("PRAGMA table_info(answers)")))
        return false;
    QStringList have;
    while (q.next())
        have << q.value(1).toString();
    for (const QString &c : Columns())
        if (!have.isEmpty() && !have.contains(c)) {
            *psWhy = QStringLiteral("no column \"%1\"").arg(c);
            return false;
        }
    // Only a file known to be ours is changed. WAL: a commit appends to the
    // journal without waiting for the disk, and what was committed survives
    // the program being killed.
    if (!run(QStringLiteral("PRAGMA journal_mode=WAL")) || !run(QStringLiteral("PRAGMA synchronous=NORMAL")))
        return false;
    if (have.isEmpty()) {
        return run(QStringLiteral("CREATE TABLE answers(id INTEGER PRIMARY KEY, time INTEGER NOT NULL, run INTEGER NOT NULL,"
                                  " kind TEXT NOT NULL, source TEXT NOT NULL, item TEXT NOT NULL, answer TEXT NOT NULL,"
                                  " correct INTEGER NOT NULL, response_ms INTEGER NOT NULL, item_sound TEXT NOT NULL,"
                                  " answer_sound TEXT NOT NULL, attempt INTEGER NOT NULL)"))
            && run(QStringLiteral("CREATE INDEX answers_by_source ON answers(kind, source)"))
            && run(QStringLiteral("PRAGMA user_version=1"));
    }
    return true;
}

bool TestHistory::SetAside(const QString &sWhy)
{
    Close();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = m_file + QStringLiteral(".bad-") + stamp;
    for (int n = 2; QFileInfo::exists(target) && n < 1000; ++n)
        target = m_file + QStringLiteral(".bad-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(m_file, target)) {
        Fail(QStringLiteral("The test history %1 cannot be read (%2) and cannot be set aside; answers are not being kept.")
                 .arg(m_file, sWhy));
        return false;
    }
    // Its journal belongs to it, not to the new file.
    QFile::rename(m_file + QStringLiteral("-wal"), target + QStringLiteral("-wal"));
    QFile::remove(m_file + QStringLiteral("-shm"));
    m_setAside = target;
    const QString text = QStringLiteral("The test history could not be read (%1). It was kept as %2 and a new history begun.")
                             .arg(sWhy, QFileInfo(target).fileName());
    m_error = text;
    if (m_sink)
        m_sink(text);
    else
        ShowStatusText(text);
    return true;
}

void TestHistory::Fail(const QString &sText)
{
    m_error = sText;
    if (m_reported)
        return;
    m_reported = true;
    if (m_sink)
        m_sink(sText);
    else
        ShowStatusText(sText);
}

bool TestHistory::Append(const TestAnswerRecord &r)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!m_open && (attempt > 0 || !Open()))
            return false;
        QSqlQuery q(QSqlDatabase::database(m_connection, false));
        q.prepare(QStringLiteral("INSERT INTO answers(time, run, kind, source, item, answer, correct, response_ms,"
                                 " item_sound, answer_sound, attempt) VALUES(?,?,?,?,?,?,?,?,?,?,?)"));
        q.addBindValue(r.Time.toMSecsSinceEpoch());
        q.addBindValue(r.RunStarted.isValid() ? r.RunStarted.toMSecsSinceEpoch() : r.Time.toMSecsSinceEpoch());
        q.addBindValue(Text(r.Kind));
        q.addBindValue(Text(r.Source));
        q.addBindValue(Text(r.Item));
        q.addBindValue(Text(r.Answer));
        q.addBindValue(r.Correct ? 1 : 0);
        q.addBindValue(r.ResponseMs);
        q.addBindValue(Text(r.ItemSound));
        q.addBindValue(Text(r.AnswerSound));
        q.addBindValue(r.Attempt);
        if (q.exec()) {
            m_reported = false;
            return true;
        }
        const QSqlError e = q.lastError();
        q = QSqlQuery();
        // Broken under us (damaged on disk): keep it for inspection, go on in a new file.
        if (!Malformed(e) || !SetAside(Describe(e)) || !Open()) {
            Fail(QStringLiteral("An answer could not be added to the test history %1: %2").arg(m_file, Describe(e)));
            return false;
        }
    }
    return false;
}

QVector<TestAnswerRecord> TestHistory::Read(const QString &sKind, const QString &sSource) const
{
    QVector<TestAnswerRecord> out;
    if (!m_open)
        return out;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    QStringList where;
    if (!sKind.isEmpty())
        where << QStringLiteral("kind = ?");
    if (!sSource.isEmpty())
        where << QStringLiteral("source = ?");
    q.prepare(QStringLiteral("SELECT time, run, kind, source, item, answer, correct, response_ms, item_sound,"
                             " answer_sound, attempt FROM answers %1 ORDER BY id")
                  .arg(where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where.join(QStringLiteral(" AND "))));
    if (!sKind.isEmpty())
        q.addBindValue(sKind);
    if (!sSource.isEmpty())
        q.addBindValue(sSource);
    if (!q.exec())
        return out;
    // Rows of one source share its kind and source, and a run's rows its start.
    qint64 lastRun = -1;
    QDateTime runStarted;
    while (q.next()) {
        TestAnswerRecord r;
        r.Time = QDateTime::fromMSecsSinceEpoch(q.value(0).toLongLong(), Qt::UTC);
        const qint64 run = q.value(1).toLongLong();
        if (run != lastRun) {
            lastRun = run;
            runStarted = QDateTime::fromMSecsSinceEpoch(run, Qt::UTC);
        }
        r.RunStarted = runStarted;
        r.Kind = sKind.isEmpty() ? q.value(2).toString() : sKind;
        r.Source = sSource.isEmpty() ? q.value(3).toString() : sSource;
        r.Item = q.value(4).toString();
        r.Answer = q.value(5).toString();
        r.Correct = q.value(6).toInt() != 0;
        r.ResponseMs = q.value(7).toInt();
        r.ItemSound = q.value(8).toString();
        r.AnswerSound = q.value(9).toString();
        r.Attempt = q.value(10).toInt();
        out.append(std::move(r));
    }
    return out;
}

QStringList TestHistory::Sources(const QString &sKind) const
{
    QStringList out;
    if (!m_open)
        return out;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT source FROM answers WHERE kind = ? GROUP BY source ORDER BY MAX(id) DESC"));
    q.addBindValue(sKind);
    if (q.exec())
        while (q.next())
            out << q.value(0).toString();
    return out;
}
