#pragma once
// Runs listening tests for the frame: the setup dialog, starting the stored
// test on its window, the chart cycle, and stopping. The frame hands over
// what it owns through Frame; menus and toolbar it pulls from running.
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "listening/SessionChartTest.h"
#include "listening/TestSession.h"

class ClockTimer;
class QMenu;
class PracticeProgressWindow;
class PracticeWindow;
class QuilletChild;
class QWidget;
class TestHistory;
class TestResultsWindow;
class TestRun;
struct TestAnswerRecord;

class TestControl : public QObject {
    Q_OBJECT
public:
    struct Frame {
        QWidget *window = nullptr; // the dialog's parent
        ClockTimer *timer2 = nullptr;
        bool *startFlag = nullptr; // the frame's startTestRequested
        std::function<QuilletChild *()> activeChild;
        std::function<QuilletChild *(const QString &, const QString &)> find;
        std::function<QuilletChild *(const QString &)> openChart;
        std::function<QuilletChild *(int)> openWordList;
        std::function<void(QuilletChild *)> bringForward;
        std::function<void(QuilletChild *)> close;
        std::function<void(bool)> setTestButtonDown;
        std::function<void()> applyState; // the frame reads running again
        QMenu *testMenu = nullptr;        // gets "History..."
    };

    explicit TestControl(Frame frame, QObject *parent = nullptr);
    ~TestControl() override;

    void setup();     // the setup dialog, modal; sets the start flag
    void startTest(); // the stored test
    void stopTest();  // ends it; with none running only resets the button and menus
    TestRun *run() const { return m_run; }
    // The state of the tests: the stored choice and the test that runs.
    TestSession &session() { return m_session; }
    bool testRunning() const { return m_session.running; }
    // What a chart window under test sees of the session.
    ChartTest &chartTest() { return m_chartTest; }

    // The results window on the test just taken (chart group or word list),
    // else on the latest answered; created on first use and brought forward after.
    TestResultsWindow *showHistory();
    TestResultsWindow *resultsWindow() const;
    // Practice beside the tests: its window, created on first use and
    // brought forward after.
    PracticeWindow *showPractice();
    PracticeWindow *practiceWindow() const;
    // Progress in practice, on the chart practised last.
    PracticeProgressWindow *showProgress();
    // The learner's answer history, opened on first use.
    TestHistory &history();

    // Where chart test samples go (tests listen in); playWaveFile by default.
    static std::function<void(const QString &)> playHook;

private:
    QuilletChild *testWindow() const;

    void showResults(const QString &kind, const QString &source, const QDateTime &run);
    // Every answer of every test goes to the history through here.
    void keep(const TestAnswerRecord &r);

    Frame m_frame;
    TestSession m_session;
    SessionChartTest m_chartTest{m_session};
    TestRun *m_run = nullptr;
    bool m_testFormExisted = false;
    std::unique_ptr<TestHistory> m_history;
    QPointer<TestResultsWindow> m_results;
    QPointer<PracticeWindow> m_practice;
    QPointer<PracticeProgressWindow> m_progress;
    // The test being kept: its kind and source, its start and how many
    // answers it gave.
    QString m_runKind;
    QString m_runSource;
    QDateTime m_runStarted;
    int m_runAnswers = 0;
};
