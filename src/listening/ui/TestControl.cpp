#include "listening/ui/TestControl.h"

#include <QApplication>
#include <QMenu>

#include "foundation/QuilletChild.h"
#include "foundation/ApplicationContext.h"
#include "audio/WaveDevice.h"
#include "charts/ui/ChartWindow.h"
#include "listening/TestHistory.h"
#include "listening/TestRun.h"
#include "listening/TestSession.h"
#include "listening/ui/TestResultsWindow.h"
#include "listening/ui/WordTestPanel.h"
#include "listening/ui/TestSetupDialog.h"
#include "foundation/Pause.h"
#include "foundation/WindowNames.h"

std::function<void(const QString &)> TestControl::PlayHook;

TestControl::TestControl(Frame frame, QObject *parent) : QObject(parent), m_frame(std::move(frame))
{
    TestRun::Hooks hooks;
    hooks.TestChart = [this]() -> ChartModel * {
        if (gsTestForm == QLatin1String(WindowNames::WordList))
            return nullptr;
        auto *chart = dynamic_cast<ChartWindow *>(TestWindow());
        return chart ? &chart->Canvas()->Model() : nullptr;
    };
    hooks.Play = [](const QString &file) {
        if (PlayHook)
            PlayHook(file);
        else
            PlayWaveFile(file);
    };
    hooks.SampleExists = [](const QString &file) { return FileExists(gsSoundPath + file); };
    hooks.Record = [this](const TestAnswerRecord &r) { Keep(r); };
    m_run = new TestRun(m_frame.Timer2, std::move(hooks), this);
    if (m_frame.TestMenu) {
        m_frame.TestMenu->addSeparator();
        QAction *history = m_frame.TestMenu->addAction(QStringLiteral("&History..."));
        history->setObjectName(QStringLiteral("mnuTestHistory"));
        connect(history, &QAction::triggered, this, [this] { ShowHistory(); });
    }
}

TestControl::~TestControl()
{
    delete m_results; // before the history it reads
}

TestHistory &TestControl::History()
{
    if (!m_history)
        m_history = std::make_unique<TestHistory>();
    return *m_history;
}

void TestControl::Keep(const TestAnswerRecord &r)
{
    m_runKind = r.Kind;
    m_runSource = r.Source;
    m_runStarted = r.RunStarted;
    ++m_runAnswers;
    History().Append(r);
}

TestResultsWindow *TestControl::ShowHistory()
{
    if (m_runAnswers > 0) {
        ShowResults(m_runKind, m_runSource, m_runStarted);
        return m_results;
    }
    // Nothing answered in this session: the test answered last, of either kind.
    QString kind = TestAnswerRecord::kChart;
    QString source = gsTestGroup;
    QDateTime latest;
    for (const QString &k : {TestAnswerRecord::kChart, TestAnswerRecord::kWordList}) {
        const QStringList sources = History().Sources(k);
        if (sources.isEmpty())
            continue;
        const QVector<TestAnswerRecord> answers = History().Read(k, sources.first());
        const QDateTime at = answers.isEmpty() ? QDateTime() : answers.last().Time;
        if (!latest.isValid() || (at.isValid() && at > latest)) {
            latest = at;
            kind = k;
            source = sources.first();
        }
    }
    ShowResults(kind, source, QDateTime());
    return m_results;
}

void TestControl::ShowResults(const QString &sKind, const QString &sSource, const QDateTime &run)
{
    if (!m_results) {
        m_results = new TestResultsWindow(History(), m_frame.Window);
        m_results->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_results->ShowSource(sKind, sSource, run);
    m_results->show();
    m_results->raise();
    m_results->activateWindow();
}

void TestControl::Setup()
{
    TestSetupDialog dlg(m_frame.ActiveChild ? m_frame.ActiveChild() : nullptr, m_frame.Window);
    const bool start = dlg.exec() == QDialog::Accepted;
    if (!start)
        StopTest(); // Cancel, or closed by its window frame
    if (m_frame.StartFlag)
        *m_frame.StartFlag = start;
    QApplication::processEvents();
}

QuilletChild *TestControl::TestWindow() const
{
    QuilletChild *active = m_frame.ActiveChild ? m_frame.ActiveChild() : nullptr;
    if (active && active->Name() == gsTestForm && active->FormTag() == gsTestWordList)
        return active;
    return m_frame.Find ? m_frame.Find(gsTestForm, gsTestWordList) : nullptr;
}

void TestControl::StartTest()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    gbTestMode = true;
    if (m_frame.SetTestButtonDown)
        m_frame.SetTestButtonDown(true);
    m_testFormExisted = false;
    QuilletChild *w = m_frame.Find ? m_frame.Find(gsTestForm, gsTestWordList) : nullptr;
    if (w) {
        m_testFormExisted = true;
        if (m_frame.BringForward)
            m_frame.BringForward(w);
    } else if (gsTestForm == QLatin1String(WindowNames::WordList)) {
        bool ok = false;
        const int index = gsTestWordList.toInt(&ok);
        w = ok && m_frame.OpenWordList ? m_frame.OpenWordList(index) : nullptr;
    } else if (m_frame.OpenChart) {
        w = m_frame.OpenChart(gsTestForm);
    }
    QApplication::processEvents();
    if (w)
        w->UpdateFormForTest();
    m_runAnswers = 0;
    // A word list test's verified words are kept here too, so the history
    // opens on it as on a chart test.
    if (auto *widget = dynamic_cast<QWidget *>(w)) {
        if (auto *panel = widget->findChild<WordTestPanel *>()) {
            QPointer<TestControl> self(this);
            panel->SetAnswerSink([self](const TestAnswerRecord &r) {
                if (self)
                    self->Keep(r);
            });
        }
    }
    QApplication::restoreOverrideCursor();
    if (m_frame.ApplyState)
        m_frame.ApplyState();

    if (gsTestForm == QLatin1String(WindowNames::WordList)) {
        Pause(1.0);
        if (QuilletChild *t = TestWindow(); t && gbTestMode)
            t->TestPlay();
    } else {
        m_run->Start();
    }
}

void TestControl::StopTest()
{
    QuilletChild *w = TestWindow();
    if (gbTestMode) {
        const bool chart = gsTestForm != QLatin1String(WindowNames::WordList);
        if (chart) {
            m_run->Stop();
            if (m_runAnswers > 0)
                QMetaObject::invokeMethod(
                    this, [this] { ShowResults(TestAnswerRecord::kChart, gsTestGroup, m_runStarted); },
                    Qt::QueuedConnection);
        } else {
            gbTestMode = false;
            if (gbTestItemPending && m_frame.Timer2)
                m_run->SetTestTimer();
        }
        if (w) {
            if (m_testFormExisted)
                w->UpdateFormAfterTest();
            else if (m_frame.Close)
                m_frame.Close(w);
        }
    }
    if (m_frame.SetTestButtonDown)
        m_frame.SetTestButtonDown(false);
    if (m_frame.ApplyState)
        m_frame.ApplyState();
}

TestResultsWindow *TestControl::ResultsWindow() const { return m_results; }
