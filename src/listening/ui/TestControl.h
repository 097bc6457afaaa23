#pragma once
// Runs listening tests for the frame: the setup dialog, starting the stored
// test on its window, the chart cycle, and stopping. The frame hands over
// what it owns through Frame; menus and toolbar it pulls from gbTestMode.
#include <QObject>
#include <QPointer>
#include <functional>

class ClockTimer;
class QuilletChild;
class QWidget;
class TestRun;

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
    };

    explicit TestControl(Frame frame, QObject *parent = nullptr);
    ~TestControl() override;

    void Setup();     // the setup dialog, modal; sets the start flag
    void StartTest(); // the stored test
    void StopTest();  // ends it; with none running only resets the button and menus
    TestRun *Run() const { return m_run; }

    // Where chart test samples go (tests listen in); PlayWaveFile by default.
    static std::function<void(const QString &)> PlayHook;

private:
    QuilletChild *TestWindow() const;

    Frame m_frame;
    TestRun *m_run = nullptr;
    bool m_testFormExisted = false;
};
