#pragma once
// The word list test's panel (picTestMode): it covers the word grid while a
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
    void UpdateFormForTest(const QFont &ipaFont); // ipaFont: the grid's style set "IPA"
    void TestPlay();
    void UpdateFormAfterTest();
    bool Running() const { return m_running; }
    // A category was clicked: where the learner picks them, the next word
    // comes from it once the click is handled.
    void CategoryClicked();
    // The status-bar text of the test in the current category mode.
    static QString StatusText();

    void cmdNext_Click();
    void cmdReplay_Click();
    void cmdVerify_Click();

    WordTestRun &Run() { return *m_run; }
    // Where the words verified while score is kept go: the test's keeper of
    // answers, which knows the test just taken; without one, the panel's
    // own history file.
    void SetAnswerSink(std::function<void(const TestAnswerRecord &)> sink) { m_answerSink = std::move(sink); }

    QLabel *lblTestMode = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *txtUserTr = nullptr;
    IpaPalette *Palette = nullptr;
    QLabel *Label2 = nullptr;
    QPlainTextEdit *txtCorrectTr = nullptr;
    TranscriptionComparisonView *Comparison = nullptr;
    QPushButton *cmdReplay = nullptr;
    QPushButton *cmdVerify = nullptr;
    QPushButton *cmdNext = nullptr;
    QCheckBox *chkKeepScore = nullptr;

signals:
    void StatusTextChanged(const QString &sText);

protected:
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void Arrange();
    // Places what scrolls at a width; returns the height it takes.
    int ArrangeContent(int iWidth, bool bTight);
    void UpdateButtons();

    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    WordTestList &m_list;
    std::unique_ptr<WordTestRun> m_run;
    std::unique_ptr<TestHistory> m_history; // opened when score is first kept without a sink
    std::function<void(const TestAnswerRecord &)> m_answerSink;
    bool m_running = false;
    int m_correctLines = 1; // two when some word of the list has a pitch line
};
