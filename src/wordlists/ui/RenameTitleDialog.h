#pragma once
// The title dialog of a word list: the new title, trimmed, never empty.
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class RenameTitleDialog : public QDialog {
    Q_OBJECT
public:
    explicit RenameTitleDialog(QWidget *parent = nullptr);

    // The current title: shown in the question and, wholly selected, in the box.
    void SetTitle(const QString &sTitle);
    QString Title() const; // the box's text
    // Closed with Cancel, or the title was left as it was.
    bool Canceled() const;

    QLabel *lblInfo = nullptr;
    QLineEdit *txtTitle = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    void cmdOK_Click();

    QString msGivenTitle;
    bool m_ok = false;
};
