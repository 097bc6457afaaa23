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

TestRun::TestRun(ClockTimer *timer, Hooks hooks, QObject *parent)
    : QObject(parent), m_timer(timer), m_hooks(std::move(hooks))
{
    if (m_timer)
        connect(m_timer, &ClockTimer::timeout, this, &TestRun::Tick);
}

TestRun::~TestRun()
{
    if (m_runStarted.isValid())
        SetTestAnswerObserver({});
}

QString TestRun::SampleName(const QString &sGroup, int iCell)
{
    const QString chart = TestGroupChart(sGroup);
    return QStringLiteral("%1-%2%3")
        .arg(chart)
        .arg(iCell, 2, 10, QLatin1Char('0'))
        .arg(chart == QLatin1String("Vow") ? QStringLiteral("W.wav") : QStringLiteral("A.wav"));
}

QVector<bool> TestRun::Playable(const QString &sGroup, const QVector<int16_t> &items,
                                const std::function<bool(const QString &)> &exists)
{
    QVector<bool> v;
    v.reserve(items.size());
    for (int16_t cell : items)
        v.append(!exists || exists(SampleName(sGroup, cell)));
    return v;
}

void TestRun::Start()
{
    gbTestMode = true;
    gbTestItemPending = false;
    m_playable = Playable(gsTestGroup, gaTestItems, m_hooks.SampleExists);
    m_runStarted = QDateTime::currentDateTimeUtc();
    m_attempts = 0;
    SetTestAnswerObserver([this](int iResult, std::optional<int> iIndex) { Answered(iResult, iIndex); });
    if (m_timer)
        m_timer->start(kPauseMs);
    SetTestTimer();
}

void TestRun::Stop()
{
    if (!gbTestMode)
        return;
    TallyTestResults(m_playable);
    SetTestAnswerObserver({});
    m_runStarted = {};
    gbTestMode = false;
    if (ChartModel *chart = m_hooks.TestChart ? m_hooks.TestChart() : nullptr) {
        HideMarks(chart);
        Unreveal(chart);
    }
    m_revealed = {};
    gbTestItemPending = false;
    SetTestTimer();
}

void TestRun::SetTestTimer()
{
    if (!m_timer)
        return;
    if (gbTestMode)
        m_timer->start(kAnswerMs);
    else
        m_timer->stop();
}

TestRun::State TestRun::CurrentState() const
{
    if (!gbTestMode)
        return State::Idle;
    if (!gbTestItemPending)
        return State::Waiting;
    if (gbTestItemCorrect)
        return State::Correct;
    return m_timer && m_timer->interval() == kPauseMs ? State::Revealed : State::Answering;
}

void TestRun::HideMarks(ChartModel *chart)
{
    for (const char *mark : {"lblSmile", "lblFrown"})
        if (ChartItem *m = chart->Item(QString::fromLatin1(mark)))
            m->Visible = false;
    chart->NotifyChanged();
}

void TestRun::Unreveal(ChartModel *chart)
{
    const int i = m_revealed.cell;
    if (i < 0 || i >= chart->CellCount())
        return;
    SymbolLabel &cell = chart->Cell(i);
    cell.BackColor = m_revealed.back;
    cell.ForeColor = m_revealed.fore;
    chart->SetCellColours(i, SymbolLabel::Colours(m_revealed.state));
    m_revealed = {};
}

void TestRun::Tick()
{
    if (!gbTestMode || !m_timer)
        return;
    const bool missed = gbTestItemPending && !gbTestItemCorrect;
    if (missed)
        RecordTestAnswer(0);
    ChartModel *chart = m_hooks.TestChart ? m_hooks.TestChart() : nullptr;
    const bool onChart = chart && giTestItem >= 0 && giTestItem < chart->CellCount();
    if (chart)
        HideMarks(chart);
    if (chart)
        Unreveal(chart);

    if (m_timer->interval() == kAnswerMs && missed) {
        if (onChart) {
            SymbolLabel &cell = chart->Cell(giTestItem);
            m_revealed = {giTestItem, int(cell.ColourState), cell.BackColor, cell.ForeColor};
            const ChartItem *smile = chart->Item(QStringLiteral("lblSmile"));
            cell.BackColor = smile ? smile->BackColor : QColor(0xC0, 0xFF, 0xFF);
            cell.ForeColor = QGuiApplication::palette().color(QPalette::ButtonText);
            chart->SetCellColours(giTestItem, SymbolLabel::Colours::Custom);
        }
        m_timer->start(kPauseMs);
        return;
    }

    // Draw among the items still to be asked that have a sound: no loop that
    // could spin when every item is done.
    QVector<int> open;
    for (int p = 0; p < gaTestItems.size(); ++p)
        if ((p >= gaTestResults[1].size() || gaTestResults[1][p] != 1) && (p >= m_playable.size() || m_playable[p]))
            open.append(p);
    if (open.isEmpty()) {
        gbTestItemPending = false;
        m_timer->start(kAnswerMs);
        return;
    }
    const int p = open[qMin(int(Rnd() * open.size()), int(open.size()) - 1)];
    // The item is asked from the moment its sound starts: a play may wait for
    // its end while clicks come in, and each of them answers this item, timed
    // from the start. So the state is set and the answer window opened first.
    giTestItem = gaTestItems[p];
    gbTestItemPending = true;
    gbTestItemCorrect = false;
    m_playedAtMs = TheClock().NowMs();
    m_attempts = 0;
    m_timer->start(kAnswerMs);
    emit ItemPlayed(giTestItem);
    if (m_hooks.Play)
        m_hooks.Play(SampleName(gsTestGroup, giTestItem));
    // Nothing after the play: an answer, a tick or Stop may have come meanwhile.
}

QString TestRun::Symbol(ChartModel *chart, int iCell) const
{
    if (chart && iCell >= 0 && iCell < chart->CellCount()) {
        const QString text = ChartModel::CellText(chart->Cell(iCell));
        if (!text.isEmpty())
            return text;
    }
    return SampleName(gsTestGroup, iCell); // a cell without a caption still needs a name
}

// One row of the history per answer: every click on the item played until it
// is answered right, or the miss when none came in time.
void TestRun::Answered(int iResult, std::optional<int> iIndex)
{
    if (!gbTestMode || !gbTestItemPending || gbTestItemCorrect || !m_hooks.Record)
        return;
    if (!iIndex && m_attempts > 0)
        return; // the time ran out after a wrong click: that answer is recorded
    ChartModel *chart = m_hooks.TestChart ? m_hooks.TestChart() : nullptr;
    TestAnswerRecord r;
    r.Time = QDateTime::currentDateTimeUtc();
    r.RunStarted = m_runStarted;
    r.Kind = TestAnswerRecord::kChart;
    r.Source = gsTestGroup;
    r.Item = Symbol(chart, giTestItem);
    r.ItemSound = SampleName(gsTestGroup, giTestItem);
    if (iIndex) {
        r.Answer = Symbol(chart, *iIndex);
        r.AnswerSound = SampleName(gsTestGroup, *iIndex);
    }
    r.Correct = iResult == 1;
    r.ResponseMs = int(qBound(qint64(0), TheClock().NowMs() - m_playedAtMs, qint64(24 * 3600 * 1000)));
    r.Attempt = ++m_attempts;
    m_hooks.Record(r);
}
