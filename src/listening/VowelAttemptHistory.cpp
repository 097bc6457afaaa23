/*
 * Stores and reads the learner's vowel attempts and calibration corners in two SQL tables on the
 * test history's connection. Every public call first goes through ready(), which gets the
 * connection name and creates both tables once per object. Any failure leaves its text in m_error
 * and shows as false or an empty result. Attempts are only ever added. Corners are written with
 * INSERT OR REPLACE against a unique vowel column, so a new corner for a vowel displaces its old
 * row.
 */
#include "listening/VowelAttemptHistory.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

VowelAttemptHistory::VowelAttemptHistory(const QString &file) : m_history(file) {}

QString VowelAttemptHistory::ready() const
{
    // An empty name means the history could not give a connection; its error is passed on, and
    // every caller treats the empty name as failure.
    const QString name = m_history.sqlConnection();
    if (name.isEmpty()) {
        m_error = m_history.lastError();
        return name;
    }
    if (m_tablesMade)
        return name;
    // database(name, false) takes the connection as it stands, without opening it.
    QSqlQuery q(QSqlDatabase::database(name, false));
    for (const char *table : {"vowel_attempts", "vowel_corners"}) {
        // Only the corners table makes vowel UNIQUE, which is what lets setCorner's INSERT OR
        // REPLACE keep one row per vowel.
        const QString unique = QLatin1String(table) == QLatin1String("vowel_corners") ? QStringLiteral(" UNIQUE") : QString();
        if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1(id INTEGER PRIMARY KEY, time INTEGER NOT NULL,"
                                   " vowel TEXT NOT NULL%2, f0 REAL NOT NULL, f1 REAL NOT NULL, f2 REAL NOT NULL,"
                                   " f3 REAL NOT NULL)")
                        .arg(QLatin1String(table), unique))) {
            m_error = q.lastError().text();
            return QString();
        }
    }
    // Set only after both tables exist, so a failed creation is tried again on the next call; IF
    // NOT EXISTS makes that retry harmless.
    m_tablesMade = true;
    return name;
}

namespace {

bool insert(const QString &connection, const QString &verb, const QString &table, const VowelAttemptRecord &r,
            QString *error)
{
    QSqlQuery q(QSqlDatabase::database(connection, false));
    // verb and table come only from the fixed strings of append and setCorner; the values are
    // bound, so a vowel symbol needs no quoting.
    q.prepare(QStringLiteral("%1 INTO %2(time, vowel, f0, f1, f2, f3) VALUES(?, ?, ?, ?, ?, ?)").arg(verb, table));
    // Time is stored as milliseconds since the epoch, and select turns it back with
    // fromMSecsSinceEpoch.
    q.addBindValue(r.time.toMSecsSinceEpoch());
    q.addBindValue(r.vowel);
    q.addBindValue(r.f0);
    q.addBindValue(r.f1);
    q.addBindValue(r.f2);
    q.addBindValue(r.f3);
    if (q.exec())
        return true;
    *error = q.lastError().text();
    return false;
}

} // namespace

bool VowelAttemptHistory::append(const VowelAttemptRecord &record)
{
    const QString c = ready();
    return !c.isEmpty() && insert(c, QStringLiteral("INSERT"), QStringLiteral("vowel_attempts"), record, &m_error);
}

bool VowelAttemptHistory::setCorner(const VowelAttemptRecord &record)
{
    const QString c = ready();
    return !c.isEmpty() && insert(c, QStringLiteral("INSERT OR REPLACE"), QStringLiteral("vowel_corners"), record, &m_error);
}

QVector<VowelAttemptRecord> VowelAttemptHistory::select(const QString &table, const QString &vowel) const
{
    QVector<VowelAttemptRecord> out;
    const QString c = ready();
    if (c.isEmpty())
        return out;
    QSqlQuery q(QSqlDatabase::database(c, false));
    // id breaks ties between rows with the same time. The table name is interpolated, while the
    // vowel filter is bound.
    q.prepare(QStringLiteral("SELECT time, vowel, f0, f1, f2, f3 FROM %1%2 ORDER BY time, id")
                  .arg(table, vowel.isEmpty() ? QString() : QStringLiteral(" WHERE vowel = ?")));
    if (!vowel.isEmpty())
        q.addBindValue(vowel);
    // On failure the result is empty and m_error says why; an empty result alone does not tell a
    // failure from a vowel with no rows.
    if (!q.exec()) {
        m_error = q.lastError().text();
        return out;
    }
    while (q.next()) {
        VowelAttemptRecord r;
        r.time = QDateTime::fromMSecsSinceEpoch(q.value(0).toLongLong());
        r.vowel = q.value(1).toString();
        r.f0 = q.value(2).toDouble();
        r.f1 = q.value(3).toDouble();
        r.f2 = q.value(4).toDouble();
        r.f3 = q.value(5).toDouble();
        out.push_back(r);
    }
    return out;
}

QVector<VowelAttemptRecord> VowelAttemptHistory::read(const QString &vowel) const
{
    return select(QStringLiteral("vowel_attempts"), vowel);
}

QVector<VowelAttemptRecord> VowelAttemptHistory::corners() const { return select(QStringLiteral("vowel_corners"), {}); }

bool VowelAttemptHistory::clearCorners()
{
    const QString c = ready();
    if (c.isEmpty())
        return false;
    QSqlQuery q(QSqlDatabase::database(c, false));
    // Removes the corners of every vowel; the attempts table is left as it is.
    if (q.exec(QStringLiteral("DELETE FROM vowel_corners")))
        return true;
    m_error = q.lastError().text();
    return false;
}
