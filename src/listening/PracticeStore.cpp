/*
 * Practice answers live in the learner's history file. `record` adds an answer to the in-memory
 * ledger, then appends it to the history's answers table. `recordDrill` then also writes the
 * drill's mode, played symbols, right answer and given answer to practice_drills. `drills` reads
 * those rows back joined with their answers, and `load` rebuilds a ledger from every stored
 * answer.
 */
#include "listening/PracticeStore.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include "listening/DiscriminationDrill.h"
#include "listening/TestHistory.h"

// The result of creating the table is not checked here; `recordDrill` calls `prepare` again before
// each insert.
PracticeStore::PracticeStore(TestHistory &history) : m_history(history) { prepare(); }

bool PracticeStore::prepare() const
{
    if (!m_history.isOpen())
        return false;
    QSqlQuery q(QSqlDatabase::database(m_history.sqlConnection(), false));
    return q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS practice_drills(answer_id INTEGER PRIMARY KEY,"
                                 " mode TEXT NOT NULL, played TEXT NOT NULL, right_answer TEXT NOT NULL,"
                                 " given TEXT NOT NULL)"));
}

PracticeLedger PracticeStore::load() const
{
    PracticeLedger ledger;
    for (const TestAnswerRecord &r : m_history.read())
        ledger.add(r);
    return ledger;
}

bool PracticeStore::record(const TestAnswerRecord &r, PracticeLedger &ledger)
{
    // The ledger gains the answer before the append is tried, so it holds the answer even when
    // `append` returns false.
    ledger.add(r);
    return m_history.append(r);
}

bool PracticeStore::recordDrill(const TestAnswerRecord &r, const DiscriminationDrill &drill, PracticeLedger &ledger)
{
    // Short-circuit order: the drill row is written only after its answer was appended and the
    // table exists.
    if (!record(r, ledger) || !prepare())
        return false;
    QSqlQuery q(QSqlDatabase::database(m_history.sqlConnection(), false));
    q.prepare(QStringLiteral("INSERT INTO practice_drills(answer_id, mode, played, right_answer, given)"
                             " VALUES((SELECT MAX(id) FROM answers), ?, ?, ?, ?)"));
    q.addBindValue(drill.modeName());
    q.addBindValue(drill.played.join(QLatin1Char(' ')));
    q.addBindValue(drill.right);
    // A null answer becomes an empty string, since the column is NOT NULL.
    q.addBindValue(r.answer.isNull() ? QStringLiteral("") : r.answer);
    return q.exec();
}

QVector<PracticeStore::DrillRow> PracticeStore::drills() const
{
    QVector<DrillRow> out;
    if (!m_history.isOpen())
        return out;
    QSqlQuery q(QSqlDatabase::database(m_history.sqlConnection(), false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT d.answer_id, a.item, d.mode, d.played, d.right_answer, d.given, a.correct"
                               " FROM practice_drills d JOIN answers a ON a.id = d.answer_id ORDER BY d.answer_id")))
        return out;
    // Played symbols are split on spaces with empty parts skipped, so an empty column yields an
    // empty list.
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                    q.value(3).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts), q.value(4).toString(),
                    q.value(5).toString(), q.value(6).toInt() != 0});
    return out;
}
