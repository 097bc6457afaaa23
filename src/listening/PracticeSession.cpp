/*
 * Runs one practice session over a set of chart sounds. sounds() builds the sound set from test
 * groups. The constructor loads the ledger from the store and hands it to the scheduler. next()
 * and answer() then alternate, one question and one recorded answer at a time. Each answer goes
 * through the store together with the ledger, and the scheduler reads that ledger on its next
 * pick. The session stops after length answers or when the scheduler has nothing left.
 */
#include "listening/PracticeSession.h"

#include <QHash>

#include "charts/ChartDescription.h"
#include "charts/ChartModel.h"
#include "foundation/Clock.h"
#include "listening/IntroductionOrder.h"
#include "listening/PracticeStore.h"
#include "listening/TestGroups.h"
#include "listening/TestHistory.h"
#include "listening/TestRun.h"

namespace {

QVector<PracticeItem> poolOf(const QVector<PracticeSound> &sounds)
{
    // The pool keeps the order of sounds, which sounds() puts in introduction order.
    QVector<PracticeItem> pool;
    pool.reserve(sounds.size());
    for (const PracticeSound &s : sounds)
        pool.append(PracticeItem::sound(s.chart, s.symbol));
    return pool;
}

} // namespace

QStringList PracticeSession::chartSymbols(const QString &chart)
{
    // Filled per chart name on first request and never cleared; a chart that fails to load is
    // cached as an empty list. Any name other than "Vow" reads the consonant chart.
    static QHash<QString, QStringList> cache;
    auto it = cache.constFind(chart);
    if (it == cache.constEnd()) {
        QStringList symbols;
        const QString file = chart == QLatin1String("Vow") ? QStringLiteral(":/charts/vowels.chart")
                                                           : QStringLiteral(":/charts/consonants.chart");
        if (const std::optional<ChartDescription> desc = ChartDescription::load(file)) {
            // A cell's position in this list is the cell number that sounds() indexes by.
            for (const SymbolLabel &cell : desc->cells)
                symbols << ChartModel::cellText(cell);
        }
        it = cache.insert(chart, symbols);
    }
    return *it;
}

QVector<PracticeSound> PracticeSession::sounds(const QStringList &groups,
                                               const std::function<bool(const QString &)> &sampleExists)
{
    QHash<QString, PracticeSound> byKey;
    QStringList order;
    QHash<QString, QStringList> symbolsByChart;
    for (const QString &group : groups) {
        const QString chart = testGroupChart(group);
        const QStringList symbols = chartSymbols(chart);
        for (int16_t cell : testGroups().value(group)) {
            // Skips cells outside the chart and cells without a symbol.
            if (cell < 0 || cell >= symbols.size() || symbols[cell].isEmpty())
                continue;
            const QString sample = TestRun::sampleName(group, cell);
            // Without sampleExists, every sample is accepted.
            if (sampleExists && !sampleExists(sample))
                continue;
            const QString key = chart + QLatin1Char('|') + symbols[cell];
            // A symbol already taken keeps its first group and sample, so groups listed earlier
            // win.
            if (byKey.contains(key))
                continue;
            byKey.insert(key, {group, chart, cell, symbols[cell], sample});
            symbolsByChart[chart] << symbols[cell];
            if (!order.contains(chart))
                order << chart;
        }
    }
    // Each chart in introduction order, the charts in turn.
    QVector<QStringList> lists;
    for (const QString &chart : std::as_const(order))
        lists.append(IntroductionOrder::order(symbolsByChart.value(chart)));
    QVector<PracticeSound> out;
    // Round robin over the charts; consonants [p, t, k] and vowels [i, a] give p, i, t, a, k. The
    // loop stops once every collected sound is out.
    for (int i = 0; out.size() < byKey.size(); ++i)
        for (int c = 0; c < lists.size(); ++c)
            if (i < lists[c].size())
                out.append(byKey.value(order[c] + QLatin1Char('|') + lists[c][i]));
    return out;
}

PracticeSession::PracticeSession(PracticeStore &store, const QVector<PracticeSound> &sounds, int length)
    : m_store(store), m_ledger(store.load()), m_sounds(sounds), m_scheduler(m_ledger, poolOf(sounds)),
      m_now([] { return QDateTime::currentDateTimeUtc(); }), m_length(length)
{
}

const PracticeSound *PracticeSession::soundOf(const PracticeItem &item) const
{
    for (const PracticeSound &s : m_sounds)
        if (s.chart == item.source && s.symbol == item.item)
            return &s;
    return nullptr;
}

const PracticeSession::Question &PracticeSession::next()
{
    m_current = {};
    m_answered = false;
    // After length answers, next() returns an empty question; m_asked grows in answer(), not here.
    if (m_asked >= m_length)
        return m_current;
    // Set at the first question and kept for the whole session.
    if (!m_started.isValid())
        m_started = m_now();
    const PracticeScheduler::Choice choice = m_scheduler.next(m_now().toMSecsSinceEpoch());
    if (!choice.isValid()) {
        m_noMore = true;
        return m_current;
    }
    Question q;
    q.choice = choice;
    if (q.isDrill()) {
        // The post-increment gives make() 0 on a pair's first drill in this session and 1 on its
        // second.
        q.drill = DiscriminationDrill::make(choice.item, m_drills[choice.item]++);
        // Samples follow the played order; a symbol without a pool sound adds none.
        for (const QString &symbol : std::as_const(q.drill.played))
            if (const PracticeSound *s = soundOf(PracticeItem::sound(choice.item.source, symbol)))
                q.samples << s->sample;
        // Both sounds of a drilled pair are in the pool; the first names the group.
        if (const PracticeSound *s = soundOf(PracticeItem::sound(choice.item.source, choice.item.first())))
            q.sound = *s;
    } else if (const PracticeSound *s = soundOf(choice.item)) {
        q.sound = *s;
        q.samples << s->sample;
    }
    m_current = q;
    // Response time comes from theClock, apart from m_now, which stamps the record.
    m_askedAtMs = theClock().nowMs();
    return m_current;
}

bool PracticeSession::answer(const QString &given)
{
    // With no question, or one already answered, nothing is recorded and the result is false.
    if (!m_current.isValid() || m_answered)
        return false;
    m_answered = true;
    ++m_asked;
    TestAnswerRecord r;
    r.time = m_now();
    r.runStarted = m_started;
    r.source = m_current.sound.group;
    r.answer = given;
    // Clamped to 0..24 hours so that it fits an int.
    r.responseMs = int(qBound(qint64(0), theClock().nowMs() - m_askedAtMs, qint64(24 * 3600 * 1000)));
    r.attempt = 1;
    bool ok = false;
    if (m_current.isDrill()) {
        r.kind = PracticeLedger::kDiscrimination;
        r.item = m_current.choice.item.item;
        r.correct = given == m_current.drill.right;
        // value() gives empty strings when a drill played fewer than two samples.
        r.itemSound = m_current.samples.value(0);
        r.answerSound = m_current.samples.value(1);
        ok = m_store.recordDrill(r, m_current.drill, m_ledger);
    } else {
        r.kind = TestAnswerRecord::kChart;
        r.item = m_current.sound.symbol;
        r.correct = given == m_current.sound.symbol;
        r.itemSound = m_current.sound.sample;
        // An answer that names another pool sound records that sound's sample too.
        if (const PracticeSound *s = given.isEmpty() ? nullptr : soundOf(PracticeItem::sound(m_current.sound.chart, given)))
            r.answerSound = s->sample;
        ok = m_store.record(r, m_ledger);
    }
    // A failed write keeps the history's last error, and a good one clears it; either way the
    // answer counts.
    m_error = ok ? QString() : m_store.history().lastError();
    if (r.correct)
        ++m_right;
    return r.correct;
}
