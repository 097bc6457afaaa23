#pragma once
// The word list test's panel (testModeView): it covers the word grid while a
// test runs, plays a word, takes the learner's transcription, and on Verify
// shows the correct one with a symbol-by-symbol comparison. The window that
// hosts it hands over its list (WordTestList) and its test operations.
#include <QWidget>
#include <functional>
#include <memory>

#include "listening/WordTestRun.h"

class IpaPalette;
class QCheckBox;
class TestHistory;
class TestSession;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class TranscriptionComparisonView;
class WordTestList;

class WordTestPanel : public QWidget {
    Q_OBJECT
public:
    static const QString kNoSoundInList;

    explicit WordTestPanel(WordTestList &list, QWidget *parent = nullptr);
    ~WordTestPanel() override;

    // The least room in which the buttons show whole below the answer box.
    QSize minimumSizeHint() const override;

    // The hosting window's test operations.
    void updateFormForTest(const QFont &ipaFont); // ipaFont: the grid's style set "IPA"
    void testPlay();
    void updateFormAfterTest();
    bool running() const { return m_running; }
    // A category was clicked: where the learner picks them, the next word
    // comes from it once the click is handled.
    void categoryClicked();
    // The status-bar text of the test in the current category mode.
    QString statusText() const;

    void nextButtonClicked();
    void replayButtonClicked();
    void verifyButtonClicked();

    WordTestRun &run() { return *m_run; }
    // Where the words verified while score is kept go: the test's keeper of
    // answers, which knows the test just taken; without one, the panel's
    // own history file.
    void setAnswerSink(std::function<void(const TestAnswerRecord &)> sink) { m_answerSink = std::move(sink); }
    // The session of the test that runs here (its category mode); none: the user picks categories.
    void setSession(TestSession *session) { m_session = session; }
    TestSession *session() const { return m_session; }

    QLabel *testModeLabel = nullptr;
    QLabel *label1 = nullptr;
    QLineEdit *userTrEdit = nullptr;
    IpaPalette *ipaPalette = nullptr;
    QLabel *label2 = nullptr;
    QPlainTextEdit *correctTrEdit = nullptr;
    TranscriptionComparisonView *comparison = nullptr;
    QPushButton *replayButton = nullptr;
    QPushButton *verifyButton = nullptr;
    QPushButton *nextButton = nullptr;
    QCheckBox *keepScoreCheckBox = nullptr;

signals:
    void statusTextChanged(const QString &text);

protected:
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void arrange();
    // Places what scrolls at a width; returns the height it takes.
    int arrangeContent(int width, bool tight);
    void updateButtons();

    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    WordTestList &m_list;
    std::unique_ptr<WordTestRun> m_run;
    std::unique_ptr<TestHistory> m_history; // opened when score is first kept without a sink
    std::function<void(const TestAnswerRecord &)> m_answerSink;
    bool m_running = false;
    TestSession *m_session = nullptr;
    int categoryMode() const;
    int m_correctLines = 1; // two when some word of the list has a pitch line
};
