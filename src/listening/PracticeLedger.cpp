#include "listening/PracticeLedger.h"

#include <algorithm>

#include "listening/TestGroups.h"
#include "listening/TestHistory.h"

namespace {

QString dailyKey(PracticeItem::Kind kind, const QString &source)
{
    return QString::number(int(kind)) + QLatin1Char('\x1f') + source;
}

} // namespace

PracticeItem PracticeLedger::itemOf(const TestAnswerRecord &r)
{
    if (r.kind == TestAnswerRecord::kChart)
        return PracticeItem::sound(testGroupChart(r.source), r.item);
    if (r.kind == TestAnswerRecord::kWordList)
        return PracticeItem::word(r.source, r.item);
    if (r.kind == kDiscrimination && r.item.contains(QLatin1Char('|'))) {
        const PracticeItem p{PracticeItem::Kind::Discriminate, testGroupChart(r.source), r.item};
        return PracticeItem::pair(p.source, p.first(), p.second());
    }
    return {};
}

void PracticeLedger::add(const TestAnswerRecord &r)
{
    const PracticeItem item = itemOf(r);
    if (!item.isValid())
        return;
    ++m_answers;
    if (item.kind == PracticeItem::Kind::Identify && !r.correct && !r.answer.isEmpty() && r.answer != r.item)
        ++m_confusions[PracticeItem::pair(item.source, r.item, r.answer)];
    if (r.attempt > 1)
        return; // the play was already answered at its first try
    PracticeRecord &rec = m_records[item];
    const qint64 at = r.time.toMSecsSinceEpoch();
    rec.memory = MemoryModel::review(rec.memory, r.correct ? MemoryModel::Good : MemoryModel::Again, at);
    ++rec.asked;
    if (r.correct) {
        ++rec.right;
        ++rec.streak;
    } else {
        rec.streak = 0;
    }
    DayTally &day = m_daily[dailyKey(item.kind, item.source)][r.time.toLocalTime().date()];
    ++day.asked;
    if (r.correct)
        ++day.right;
}

const PracticeRecord *PracticeLedger::find(const PracticeItem &item) const
{
    const auto it = m_records.constFind(item);
    return it == m_records.constEnd() ? nullptr : &*it;
}

int PracticeLedger::confusions(const QString &chart, const QString &a, const QString &b) const
{
    return m_confusions.value(PracticeItem::pair(chart, a, b));
}

QVector<ConfusedPair> PracticeLedger::mostConfused(const QString &chart, int minCount,
                                                   const std::function<bool(const QString &)> &keep) const
{
    QVector<ConfusedPair> out;
    for (auto it = m_confusions.cbegin(); it != m_confusions.cend(); ++it)
        if (it.key().source == chart && it.value() >= minCount
            && (!keep || (keep(it.key().first()) && keep(it.key().second()))))
            out.append({it.key(), it.value()});
    std::sort(out.begin(), out.end(), [](const ConfusedPair &x, const ConfusedPair &y) {
        return x.count != y.count ? x.count > y.count : x.pair.item < y.pair.item;
    });
    return out;
}

QMap<QDate, DayTally> PracticeLedger::daily(PracticeItem::Kind kind, const QString &source) const
{
    return m_daily.value(dailyKey(kind, source));
}
