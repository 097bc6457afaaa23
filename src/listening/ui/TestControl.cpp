/*
 * Coordinates chart and word-list listening tests for a frame window, through the Frame callbacks,
 * together with the history, results, practice and progress windows. The constructor gives TestRun
 * its hooks: the test window's chart model, playback, a check that a sample exists, and keep for
 * every answer. setup runs the modal dialog, startTest finds or opens the test window and connects
 * it to the session, and stopTest detaches it. keep appends each answer to the history, which is
 * opened on first use, and notes the current run for showHistory. The extra windows sit in
 * QPointers, delete themselves on close, and are built again on the next request.
 */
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
#include "listening/ui/PracticeProgressWindow.h"
#include "listening/ui/PracticeWindow.h"
#include "listening/ui/TestResultsWindow.h"
#include "listening/ui/WordTestPanel.h"
#include "listening/ui/TestSetupDialog.h"
#include "foundation/Pause.h"
#include "foundation/WindowNames.h"

// Empty by default; when set, it replaces playWaveFile for chart test samples and for practice.
std::function<void(const QString &)> TestControl::playHook;

TestControl::TestControl(Frame frame, QObject *parent) : QObject(parent), m_frame(std::move(frame))
{
    TestRun::Hooks hooks;
    // A word-list test has no chart model. Otherwise this is the model of the test window if that
    // window is a ChartWindow, else nullptr.
    hooks.testChart = [this]() -> ChartModel * {
        if (m_session.form == QLatin1String(WindowNames::WordList))
            return nullptr;
        auto *chart = dynamic_cast<ChartWindow *>(testWindow());
        return chart ? &chart->canvas()->model() : nullptr;
    };
    hooks.play = [](const QString &file) {
        if (playHook)
            playHook(file);
        else
            playWaveFile(file);
    };
    // Sample names are relative to the sound folder.
    hooks.sampleExists = [](const QString &file) { return fileExists(appContext().soundFolder + file); };
    hooks.record = [this](const TestAnswerRecord &r) { keep(r); };
    // m_run is parented to this control, so Qt deletes it together with the control.
    m_run = new TestRun(m_session, m_frame.timer2, std::move(hooks), this);
    // The menu entries are added only when the frame supplies a test menu.
    if (m_frame.testMenu) {
        m_frame.testMenu->addSeparator();
        QAction *history = m_frame.testMenu->addAction(QStringLiteral("&History..."));
        history->setObjectName(QStringLiteral("testHistoryAction"));
        connect(history, &QAction::triggered, this, [this] { showHistory(); });
        QAction *practice = m_frame.testMenu->addAction(QStringLiteral("&Practice..."));
        practice->setObjectName(QStringLiteral("testPracticeAction"));
        connect(practice, &QAction::triggered, this, [this] { showPractice(); });
        QAction *progress = m_frame.testMenu->addAction(QStringLiteral("Practice P&rogress..."));
        progress->setObjectName(QStringLiteral("testProgressAction"));
        connect(progress, &QAction::triggered, this, [this] { showProgress(); });
        // Practice and a test would play over each other.
        connect(m_frame.testMenu, &QMenu::aboutToShow, practice, [this, practice] { practice->setEnabled(!m_session.running); });
    }
}

TestControl::~TestControl()
{
    // These deletes run before the members are destroyed, so the windows go before m_history,
    // whose history they hold by reference. A QPointer that is already null because its window
    // closed makes the delete a no-op.
    delete m_results; // before the history they read
    delete m_practice;
    delete m_progress;
}

// If practice has a session whose current sound names a chart, progress opens on that chart;
// otherwise it stays on its own chart. showChart reads the history again either way.
PracticeProgressWindow *TestControl::showProgress()
{
    if (!m_progress) {
        m_progress = new PracticeProgressWindow(history(), m_frame.window);
        m_progress->setAttribute(Qt::WA_DeleteOnClose);
    }
    if (m_practice && m_practice->session())
        m_progress->showChart(m_practice->session()->current().sound.chart.isEmpty()
                                  ? m_progress->chart()
                                  : m_practice->session()->current().sound.chart);
    else
        m_progress->showChart(m_progress->chart());
    m_progress->show();
    m_progress->raise();
    m_progress->activateWindow();
    return m_progress;
}

PracticeWindow *TestControl::showPractice()
{
    // While a test runs, no practice window is opened and nullptr is returned.
    if (m_session.running)
        return nullptr;
    if (!m_practice) {
        // The practice window starts with the session's current group ticked.
        m_practice = new PracticeWindow(history(), m_session.group, m_frame.window);
        m_practice->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_practice, &PracticeWindow::progressRequested, this, [this] { showProgress(); });
    }
    m_practice->show();
    m_practice->raise();
    m_practice->activateWindow();
    return m_practice;
}

// One history, created on first use, is shared by every window and by keep.
TestHistory &TestControl::history()
{
    if (!m_history)
        m_history = std::make_unique<TestHistory>();
    return *m_history;
}

// The kind, source and start come from each record, so after the latest answer they describe the
// current run. startTest resets the count to zero.
void TestControl::keep(const TestAnswerRecord &r)
{
    m_runKind = r.kind;
    m_runSource = r.source;
    m_runStarted = r.runStarted;
    ++m_runAnswers;
    history().append(r);
}

// With answers in this run, the results open on it with the last-test filter available.
TestResultsWindow *TestControl::showHistory()
{
    if (m_runAnswers > 0) {
        showResults(m_runKind, m_runSource, m_runStarted);
        return m_results;
    }
    // Nothing answered in this session: the test answered last, of either kind.
    QString kind = TestAnswerRecord::kChart;
    QString source = m_session.group;
    QDateTime latest;
    // For each kind, the first listed source is checked and the time of its last answer is read;
    // the kind with the later time wins. For example, a chart answer at 10:00 and a word-list
    // answer at 11:00 give the word list. The first kind with any source always sets latest, even
    // with no valid time. With no sources at all, the chart kind and the session's group are kept.
    for (const QString &k : {TestAnswerRecord::kChart, TestAnswerRecord::kWordList}) {
        const QStringList sources = history().sources(k);
        if (sources.isEmpty())
            continue;
        const QVector<TestAnswerRecord> answers = history().read(k, sources.first());
        const QDateTime at = answers.isEmpty() ? QDateTime() : answers.last().time;
        if (!latest.isValid() || (at.isValid() && at > latest)) {
            latest = at;
            kind = k;
            source = sources.first();
        }
    }
    // An invalid run disables the "Last test only" filter.
    showResults(kind, source, QDateTime());
    return m_results;
}

void TestControl::showResults(const QString &kind, const QString &source, const QDateTime &run)
{
    if (!m_results) {
        m_results = new TestResultsWindow(history(), m_frame.window);
        m_results->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_results->showSource(kind, source, run);
    m_results->show();
    m_results->raise();
    m_results->activateWindow();
}

void TestControl::setup()
{
    // If the dialog is cancelled or closed, the test stops. The start flag is written either way,
    // and pending events are then processed.
    TestSetupDialog dlg(m_session, m_frame.activeChild ? m_frame.activeChild() : nullptr, m_frame.window);
    const bool start = dlg.exec() == QDialog::Accepted;
    if (!start)
        stopTest(); // Cancel, or closed by its window frame
    if (m_frame.startFlag)
        *m_frame.startFlag = start;
    QApplication::processEvents();
}

QuilletChild *TestControl::testWindow() const
{
    QuilletChild *active = m_frame.activeChild ? m_frame.activeChild() : nullptr;
    // The active child is preferred when both its name and its form tag match the session;
    // otherwise the frame's find is asked.
    if (active && active->name() == m_session.form && active->formTag() == m_session.wordList)
        return active;
    return m_frame.find ? m_frame.find(m_session.form, m_session.wordList) : nullptr;
}

void TestControl::startTest()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_session.running = true;
    if (m_frame.setTestButtonDown)
        m_frame.setTestButtonDown(true);
    // Records whether the test window was already open, so stopTest closes only a window that
    // startTest opened.
    m_testFormExisted = false;
    QuilletChild *w = m_frame.find ? m_frame.find(m_session.form, m_session.wordList) : nullptr;
    if (w) {
        m_testFormExisted = true;
        if (m_frame.bringForward)
            m_frame.bringForward(w);
    } else if (m_session.form == QLatin1String(WindowNames::WordList)) {
        bool ok = false;
        // The word-list field is parsed as an index; if it is not a number, no window is opened.
        const int index = m_session.wordList.toInt(&ok);
        w = ok && m_frame.openWordList ? m_frame.openWordList(index) : nullptr;
    } else if (m_frame.openChart) {
        w = m_frame.openChart(m_session.form);
    }
    QApplication::processEvents();
    // The window hears of the test through what it hosts: a chart through
    // its ChartTest, a word list through the test panel in its pane. A word
    // list test's verified words are kept here too, so the history opens on
    // it as on a chart test.
    if (auto *chart = dynamic_cast<ChartWindow *>(w))
        chart->setTest(&m_chartTest);
    if (auto *widget = dynamic_cast<QWidget *>(w)) {
        if (auto *panel = widget->findChild<WordTestPanel *>()) {
            panel->setSession(&m_session);
            QPointer<TestControl> self(this);
            // The sink holds a QPointer, so an answer that arrives after the control is deleted is
            // dropped.
            panel->setAnswerSink([self](const TestAnswerRecord &r) {
                if (self)
                    self->keep(r);
            });
        }
    }
    if (w)
        w->updateFormForTest();
    m_runAnswers = 0;
    QApplication::restoreOverrideCursor();
    if (m_frame.applyState)
        m_frame.applyState();

    // A word-list test plays after a one-second pause, and only if the test still runs and its
    // window still exists. A chart test is driven by m_run instead.
    if (m_session.form == QLatin1String(WindowNames::WordList)) {
        pause(1.0);
        if (QuilletChild *t = testWindow(); t && m_session.running)
            t->testPlay();
    } else {
        m_run->start();
    }
}

void TestControl::stopTest()
{
    QuilletChild *w = testWindow();
    if (m_session.running) {
        const bool chart = m_session.form != QLatin1String(WindowNames::WordList);
        if (chart) {
            m_run->stop();
            // Results are queued so they open after stopTest returns, and only when this run gave
            // answers.
            if (m_runAnswers > 0)
                QMetaObject::invokeMethod(
                    this, [this] { showResults(TestAnswerRecord::kChart, m_session.group, m_runStarted); },
                    Qt::QueuedConnection);
        } else {
            m_session.running = false;
            // A word-list test with an item still pending hands the test timer back to the run.
            if (m_session.itemPending && m_frame.timer2)
                m_run->setTestTimer();
        }
        // An existing window is restored, a chart window loses its test, and a window the test
        // opened is closed.
        if (w) {
            if (m_testFormExisted)
                w->updateFormAfterTest();
            if (auto *chart = dynamic_cast<ChartWindow *>(w))
                chart->setTest(nullptr);
            if (!m_testFormExisted && m_frame.close)
                m_frame.close(w);
        }
    }
    // The button and the frame's state are reset even when no test was running.
    if (m_frame.setTestButtonDown)
        m_frame.setTestButtonDown(false);
    if (m_frame.applyState)
        m_frame.applyState();
}

TestResultsWindow *TestControl::resultsWindow() const { return m_results; }
PracticeWindow *TestControl::practiceWindow() const { return m_practice; }
