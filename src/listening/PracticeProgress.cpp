/*
 * Turns ledger records into what the progress window shows. symbols() gives one row per given
 * sound, in the given order. days() gives a chart's daily first-try tallies, and csv() writes both
 * tables as text.
 */
#include "listening/PracticeProgress.h"

#include "listening/MemoryModel.h"
#include "listening/PracticeLedger.h"
#include "listening/PracticeScheduler.h"

QVector<SymbolProgress> PracticeProgress::symbols(const PracticeLedger &ledger, const QVector<PracticeSound> &sounds,
                                                  qint64 nowMs)
{
    QVector<SymbolProgress> out;
    out.reserve(sounds.size());
    for (const PracticeSound &s : sounds) {
        SymbolProgress p;
        p.chart = s.chart;
        p.symbol = s.symbol;
        p.state = QStringLiteral("new");
        // A sound without a record, or never asked at a first try, stays "new" with zero counts,
        // recall 0 and an invalid due time.
        if (const PracticeRecord *rec = ledger.find(PracticeItem::sound(s.chart, s.symbol)); rec && rec->asked > 0) {
            p.asked = rec->asked;
            p.right = rec->right;
            p.recall = MemoryModel::retrievability(rec->memory, nowMs);
            p.due = QDateTime::fromMSecsSinceEpoch(MemoryModel::dueMs(rec->memory), Qt::UTC);
            // The order matters: a streak below the scheduler's kStreak is "learning" however high
            // the recall. After that, recall under the desired retention is "due", and anything
            // else is "known".
            if (rec->streak < PracticeScheduler::kStreak)
                p.state = QStringLiteral("learning");
            else if (p.recall < MemoryModel::kDesiredRetention)
                p.state = QStringLiteral("due");
            else
                p.state = QStringLiteral("known");
        }
        out.append(p);
    }
    return out;
}

QVector<DayProgress> PracticeProgress::days(const PracticeLedger &ledger, const QString &chart)
{
    QVector<DayProgress> out;
    // QMap iterates by date, so the rows come out oldest first.
    const QMap<QDate, DayTally> daily = ledger.daily(PracticeItem::Kind::Identify, chart);
    for (auto it = daily.cbegin(); it != daily.cend(); ++it)
        out.append({it.key(), it->asked, it->right});
    return out;
}

namespace {

QByteArray field(const QString &s)
{
    // Quotes a field only when it holds a comma, a quote or a newline, and doubles the inner
    // quotes; a"b becomes "a""b".
    if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n')))
        return s.toUtf8();
    QString q = s;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return '"' + q.toUtf8() + '"';
}

} // namespace

QByteArray PracticeProgress::csv(const QVector<SymbolProgress> &symbols, const QVector<DayProgress> &days)
{
    QByteArray out = "chart,symbol,asked,right,accuracy %,recall now %,due,state\n";
    for (const SymbolProgress &s : symbols) {
        out += field(s.chart) + ',' + field(s.symbol) + ',' + QByteArray::number(s.asked) + ','
               + QByteArray::number(s.right) + ','
               + (s.asked ? QByteArray::number(100.0 * s.right / s.asked, 'f', 0) : QByteArray()) + ','
               + (s.asked ? QByteArray::number(100.0 * s.recall, 'f', 0) : QByteArray()) + ','
               + (s.due.isValid() ? s.due.toLocalTime().toString(Qt::ISODate).toUtf8() : QByteArray()) + ','
               + s.state.toUtf8() + '\n';
    }
    out += "\nday,asked,right,accuracy %\n";
    for (const DayProgress &d : days)
        out += d.day.toString(Qt::ISODate).toUtf8() + ',' + QByteArray::number(d.asked) + ','
               + QByteArray::number(d.right) + ',' + QByteArray::number(100.0 * d.accuracy(), 'f', 0) + '\n';
    return out;
}
