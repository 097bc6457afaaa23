#pragma once
// The chart test cycle on the frame's test timer: play a random item, give
// five seconds for the answer, reveal the right cell when none came, pause
// two seconds, go on until stopped. Runs on the program's one clock.
#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVector>
#include <functional>
#include <optional>

class ChartModel;
class ClockTimer;
class TestSession;
struct TestAnswerRecord;

class TestRun : public QObject {
    Q_OBJECT
public:
    static constexpr int kAnswerMs = 5000;
    static constexpr int kPauseMs = 2000;

    enum class State { Idle, Waiting, Answering, Correct, Revealed };

    struct Hooks {
        // The test window's chart: marks and the reveal follow it, whichever
        // window is active. Null when it is gone.
        std::function<ChartModel *()> testChart;
        std::function<void(const QString &)> play;          // a sample file name
        std::function<bool(const QString &)> sampleExists;  // by sample file name
        std::function<void(const TestAnswerRecord &)> record; // every answer, for the history
    };

    TestRun(TestSession &session, ClockTimer *timer, Hooks hooks, QObject *parent = nullptr);
    ~TestRun() override;

    // Starts the cycle over items: the first item plays five seconds on.
    void start();
    // Tallies the run and stops the timer; nothing when no test runs.
    void stop();
    // The timer for the current state: 5000 ms while a test runs, else stopped.
    void setTestTimer();
    State currentState() const;

    // The sample played for a cell of a group's chart ("Con-07A.wav").
    static QString sampleName(const QString &group, int cell);
    // Per position of items: whether its sample exists.
    static QVector<bool> playable(const QString &group, const QVector<int16_t> &items,
                                  const std::function<bool(const QString &)> &exists);

signals:
    void itemPlayed(int cell);

private:
    void tick();
    void answered(int result, std::optional<int> index);
    QString symbol(ChartModel *chart, int cell) const;
    void hideMarks(ChartModel *chart);
    void unreveal(ChartModel *chart);

    // The revealed cell's own colours, put back when the reveal ends (some
    // cells have a shaded background of their own).
    struct Revealed {
        int cell = -1;
        int state = 0;
        QColor back;
        QColor fore;
    } m_revealed;

    TestSession &m_session;
    QPointer<ClockTimer> m_timer;
    Hooks m_hooks;
    QVector<bool> m_playable;
    // For the history: when this run started and the item was played, and
    // how many answers the item has had.
    QDateTime m_runStarted;
    qint64 m_playedAtMs = 0;
    int m_attempts = 0;
};
