#pragma once
// The program's own help window: the HTML help book in the data folder's
// help/ folder, opened at its table of contents.
#include <QWidget>

class QTextBrowser;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *owner);
    void showContents();
    QTextBrowser *browser() const { return m_browser; }
    static QString contentsFile(); // help/index.html in the data folder

private:
    QTextBrowser *m_browser = nullptr;
};
