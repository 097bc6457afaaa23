// The word list test's pane in a word list window: the test panel over the
// window's grid, seen by the test through WordTestHost.
#include <QPointer>

#include "foundation/WindowNames.h"
#include "listening/TestSession.h"
#include "listening/ui/WordTestHost.h"
#include "listening/ui/WordTestPanel.h"
#include "wordlists/ui/WordListWindow.h"
#include "wordlists/ui/WordTestPane.h"

namespace {

// Adapts a WordTestPanel to the WordTestPane interface by forwarding most calls. The panel is
// built over a WordTestHost for the same window.
class WordListTestPane : public WordTestPane {
public:
    explicit WordListTestPane(WordListWindow &window)
        : m_window(window), m_host(window), m_panel(new WordTestPanel(m_host, &window))
    {
        QObject::connect(m_panel, &WordTestPanel::statusTextChanged, window.childSignals(),
                         &QuilletChildSignals::statusTextChanged);
    }
    // The panel's parent is the window; the QPointer reads null once Qt has deleted it, which
    // makes this delete and the null checks harmless.
    ~WordListTestPane() override { delete m_panel; }

    QWidget *widget() override { return m_panel; }
    bool runsHere() const override
    {
        const TestSession *s = m_panel ? m_panel->session() : nullptr;
        // The test belongs here only when the session is running, is a word list test, and its
        // wordList equals this window's formTag().
        return s && s->running && s->form == QLatin1String(WindowNames::WordList) && s->wordList == m_window.formTag();
    }
    bool running() const override { return m_panel && m_panel->running(); }
    void begin(const QFont &ipaFont) override { m_panel->updateFormForTest(ipaFont); }
    void play() override { m_panel->testPlay(); }
    void end() override { m_panel->updateFormAfterTest(); }
    void categoryClicked() override { m_panel->categoryClicked(); }
    QString statusText() const override { return m_panel ? m_panel->statusText() : QString(); }

private:
    WordListWindow &m_window;
    WordTestHost m_host;
    QPointer<WordTestPanel> m_panel;
};

// The factory is registered while this file's statics are initialized; the bool exists only to
// make that call.
const bool registered =
    WordTestPane::setFactory([](WordListWindow &window) { return std::make_unique<WordListTestPane>(window); });

} // namespace
