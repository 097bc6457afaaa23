#pragma once
// The word list test as a word list window hosts it: a pane over the grid,
// shown while a test runs on the window. The listening tests make it (they
// set the factory); the window knows nothing more of tests.
#include <QString>
#include <functional>
#include <memory>

class QFont;
class QWidget;
class WordListWindow;

class WordTestPane {
public:
    virtual ~WordTestPane() = default;
    virtual QWidget *widget() = 0; // a child of the window
    // The running test is on this window; the pane shows a test.
    virtual bool runsHere() const = 0;
    virtual bool running() const = 0;
    virtual void begin(const QFont &ipaFont) = 0; // ipaFont: the grid's style set "IPA"
    virtual void play() = 0;
    virtual void end() = 0;
    virtual void categoryClicked() = 0;
    virtual QString statusText() const = 0;

    using Factory = std::function<std::unique_ptr<WordTestPane>(WordListWindow &window)>;
    static bool setFactory(Factory factory);
    // nullptr when no factory is set.
    static std::unique_ptr<WordTestPane> make(WordListWindow &window);
};
