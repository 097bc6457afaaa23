#include "listening/TestRun.h"

#include <QGuiApplication>
#include <QPalette>

#include "foundation/Clock.h"
#include "foundation/ClockTimer.h"
#include "foundation/ApplicationContext.h"
#include "charts/ChartModel.h"
#include "listening/TestHistory.h"
#include "listening/TestSession.h"
#include "listening/TestGroups.h"

TestRun::TestRun(TestSession &session, ClockTimer *timer, Hooks hooks, QObject *parent)
    : QObject(parent), m_session(session), m_timer(timer), m_hooks(std::move(hooks))
{
    if (m_timer)
        connect(m_timer, &ClockTimer::timeout, this, &TestRun::tick);
}

TestRun::~TestRun()
{
    if (m_runStarted.isValid())
        m_session.setAnswerObserver({});
}

QString TestRun::sampleName(const QString &group, int cell)
{
    const QString chart = testGroupChart(group);
    return QStringLiteral("%1-%2%3")
        .arg(chart)
        .arg(cell, 2, 10, QLatin1Char('0'))
        .arg(chart == QLatin1String("Vow") ? QStringLiteral("W.wav") : QStringLiteral("A.wav"));
}

QVector<bool> TestRun::playable(const QString &group, const QVector<int16_t> &items,
                                const std::function<bool(const QString &)> &exists)
{
    QVector<bool> v;
    v.reserve(items.size());
    for (int16_t cell : items)
        v.append(!exists || exists(sampleName(group, cell)));
    return v;
}

void TestRun::start()
{
    m_session.running = true;
    m_session.itemPending = false;
    m_playable = playable(m_session.group, m_session.items, m_hooks.sampleExists);
    m_runStarted = QDateTime::currentDateTimeUtc();
    m_attempts = 0;
    m_session.setAnswerObserver([this](int result, std::optional<int> index) { answered(result, index); });
    if (m_timer)
        m_timer->start(kPauseMs);
    setTestTimer();
}

void TestRun::stop()
{
    if (!m_session.running)
        return;
    m_session.tallyResults(m_playable);
    m_session.setAnswerObserver({});
    m_runStarted = {};
    m_session.running = false;
    if (ChartModel *chart = m_hooks.testChart ? m_hooks.testChart() : nullptr) {
        hideMarks(chart);
        unreveal(chart);
    }
    m_revealed = {};
    m_session.itemPending = false;
    setTestTimer();
}

void TestRun::setTestTimer()
{
    if (!m_timer)
        return;
    if (m_session.running)
        m_timer->start(kAnswerMs);
    else
        m_timer->stop();
}

TestRun::State TestRun::currentState() const
{
    if (!m_session.running)
        return State::Idle;
    if (!m_session.itemPending)
        return State::Waiting;
    if (m_session.itemCorrect)
        return State::Correct;
    return m_timer && m_timer->interval() == kPauseMs ? State::Revealed : State::Answering;
}

void TestRun::hideMarks(ChartModel *chart)
{
    for (const char *mark : {"lblSmile", "lblFrown"})
        if (ChartItem *m = chart->item(QString::fromLatin1(mark)))
            m->visible = false;
    chart->notifyChanged();
}

void TestRun::unreveal(ChartModel *chart)
{
    const int i = m_revealed.cell;
    if (i < 0 || i >= chart->cellCount())
        return;
    SymbolLabel &cell = chart->cell(i);
    cell.backColor = m_revealed.back;
    cell.foreColor = m_revealed.fore;
    chart->setCellColours(i, SymbolLabel::Colours(m_revealed.state));
    m_revealed = {};
}

void TestRun::tick()
{
    if (!m_session.running || !m_timer)
        return;
    const bool missed = m_session.itemPending && !m_session.itemCorrect;
    if (missed)
        m_session.recordAnswer(0);
    ChartModel *chart = m_hooks.testChart ? m_hooks.testChart() : nullptr;
    const bool onChart = chart && m_session.item >= 0 && m_session.item < chart->cellCount();
    if (chart)
        hideMarks(chart);
    if (chart)
        unreveal(chart);

    if (m_timer->interval() == kAnswerMs && missed) {
        if (onChart) {
            SymbolLabel &cell = chart->cell(m_session.item);
            m_revealed = {m_session.item, int(cell.colourState), cell.backColor, cell.foreColor};
            const ChartItem *smile = chart->item(QStringLiteral("lblSmile"));
            cell.backColor = smile ? smile->backColor : QColor(0xC0, 0xFF, 0xFF);
            cell.foreColor = QGuiApplication::palette().color(QPalette::ButtonText);
            chart->setCellColours(m_session.item, SymbolLabel::Colours::Custom);
        }
        m_timer->start(kPauseMs);
        return;
    }

    // Draw among the items still to be asked that have a sound: no loop that
    // could spin when every item is done.
    QVector<int> open;
    for (int p = 0; p < m_session.items.size(); ++p)
        if ((p >= m_session.results[1].size() || m_session.results[1][p] != 1) && (p >= m_playable.size() || m_playable[p]))
            open.append(p);
    if (open.isEmpty()) {
        m_session.itemPending = false;
        m_timer->start(kAnswerMs);
        return;
    }
    const int p = open[qMin(int(rnd() * open.size()), int(open.size()) - 1)];
    // The item is asked from the moment its sound starts: a play may wait for
    // its end while clicks come in, and each of them answers this item, timed
    // from the start. So the state is set and the answer window opened first.
    m_session.item = m_session.items[p];
    m_session.itemPending = true;
    m_session.itemCorrect = false;
    m_playedAtMs = theClock().nowMs();
    m_attempts = 0;
    m_timer->start(kAnswerMs);
    emit itemPlayed(m_session.item);
    if (m_hooks.play)
        m_hooks.play(sampleName(m_session.group, m_session.item));
    // Nothing after the play: an answer, a tick or Stop may have come meanwhile.
}

QString TestRun::symbol(ChartModel *chart, int cell) const
{
    if (chart && cell >= 0 && cell < chart->cellCount()) {
        const QString text = ChartModel::cellText(chart->cell(cell));
        if (!text.isEmpty())
            return text;
    }
    return sampleName(m_session.group, cell); // a cell without a caption still needs a name
}

// One row of the history per answer: every click on the item played until it
// is answered right, or the miss when none came in time.
void TestRun::answered(int result, std::optional<int> index)
{
    if (!m_session.running || !m_session.itemPending || m_session.itemCorrect || !m_hooks.record)
        return;
    if (!index && m_attempts > 0)
        return; // the time ran out after a wrong click: that answer is recorded
    ChartModel *chart = m_hooks.testChart ? m_hooks.testChart() : nullptr;
    TestAnswerRecord r;
    r.time = QDateTime::currentDateTimeUtc();
    r.runStarted = m_runStarted;
    r.kind = TestAnswerRecord::kChart;
    r.source = m_session.group;
    r.item = symbol(chart, m_session.item);
    r.itemSound = sampleName(m_session.group, m_session.item);
    if (index) {
        r.answer = symbol(chart, *index);
        r.answerSound = sampleName(m_session.group, *index);
    }
    r.correct = result == 1;
    r.responseMs = int(qBound(qint64(0), theClock().nowMs() - m_playedAtMs, qint64(24 * 3600 * 1000)));
    r.attempt = ++m_attempts;
    m_hooks.record(r);
}
