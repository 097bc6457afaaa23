#pragma once
// Practice: a short session over the test groups the learner ticks, each
// item chosen by the scheduler from the history. A sound is answered by a
// click on its chart, as in a chart test; a drill on a confused pair by its
// buttons (same / different, A / B). The next item plays a moment after each
// answer; every answer goes to the history.
#include <QDialog>
#include <QPointer>
#include <memory>

#include "listening/PracticeSession.h"

class ChartCanvas;
class ClockTimer;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class PracticeStore;
class TestHistory;

class PracticeWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kNextMs = 1500;

    PracticeWindow(TestHistory &history, const QString &group, QWidget *parent = nullptr);
    ~PracticeWindow() override;

    // Starts a session over the ticked groups.
    void start();
    PracticeSession *session() const { return m_session.get(); }

    QStackedWidget *pages = nullptr;
    QListWidget *groupList = nullptr;
    QSpinBox *lengthSpin = nullptr;
    QPushButton *startButton = nullptr;
    QLabel *setupMessage = nullptr; // why a session cannot start
    QLabel *progressLabel = nullptr;
    QLabel *questionLabel = nullptr;
    QStackedWidget *answerStack = nullptr; // the chart for a sound, the buttons for a drill
    ChartCanvas *canvas = nullptr;
    QPushButton *answerButton[2] = {};
    QPushButton *playAgainButton = nullptr;
    QLabel *feedbackLabel = nullptr;
    QPushButton *againButton = nullptr;
    QPushButton *progressButton = nullptr;

signals:
    void progressRequested();

private:
    void ask();
    void play();
    void answered(const QString &given);
    void showChart(const QString &chart);

    PracticeStore *m_store = nullptr;
    std::unique_ptr<PracticeStore> m_ownStore;
    std::unique_ptr<PracticeSession> m_session;
    ClockTimer *m_next = nullptr;
    QString m_chart; // the chart on the canvas
};
