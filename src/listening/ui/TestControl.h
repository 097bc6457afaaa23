#pragma once
// Runs listening tests for the frame: the setup dialog, starting the stored
// test on its window, the chart cycle, and stopping. The frame hands over
// what it owns through Frame; menus and toolbar it pulls from gbTestMode.
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class ClockTimer;
class QMenu;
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
        QWidget *Window = nullptr; // the dialog's parent
        ClockTimer *Timer2 = nullptr;
        bool *StartFlag = nullptr; // the frame's bStartTest
        std::function<QuilletChild *()> ActiveChild;
        std::function<QuilletChild *(const QString &, const QString &)> Find;
        std::function<QuilletChild *(const QString &)> OpenChart;
        std::function<QuilletChild *(int)> OpenWordList;
        std::function<void(QuilletChild *)> BringForward;
        std::function<void(QuilletChild *)> Close;
        std::function<void(bool)> SetTestButtonDown;
        std::function<void()> ApplyState; // the frame reads gbTestMode again
        QMenu *TestMenu = nullptr;        // gets "History..."
    };

    explicit TestControl(Frame frame, QObject *parent = nullptr);
    ~TestControl() override;

    void Setup();     // the setup dialog, modal; sets the start flag
    void StartTest(); // the stored test
    void StopTest();  // ends it; with none running only resets the button and menus
    TestRun *Run() const { return m_run; }

    // The results window on the test just taken (chart group or word list),
    // else on the latest answered; created on first use and brought forward after.
    TestResultsWindow *ShowHistory();
    TestResultsWindow *ResultsWindow() const;
    // The learner's answer history, opened on first use.
    TestHistory &History();

    // Where chart test samples go (tests listen in); PlayWaveFile by default.
    static std::function<void(const QString &)> PlayHook;

private:
    QuilletChild *TestWindow() const;

    void ShowResults(const QString &sKind, const QString &sSource, const QDateTime &run);
    // Every answer of every test goes to the history through here.
    void Keep(const TestAnswerRecord &r);

    Frame m_frame;
    TestRun *m_run = nullptr;
    bool m_testFormExisted = false;
    std::unique_ptr<TestHistory> m_history;
    QPointer<TestResultsWindow> m_results;
    // The test being kept: its kind and source, its start and how many
    // answers it gave.
    QString m_runKind;
    QString m_runSource;
    QDateTime m_runStarted;
    int m_runAnswers = 0;
};
