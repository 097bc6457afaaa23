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
    void setTitle(const QString &title);
    QString title() const; // the box's text
    // Closed with Cancel, or the title was left as it was.
    bool canceled() const;

    QLabel *infoLabel = nullptr;
    QLineEdit *titleEdit = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;

private:
    void okButtonClicked();

    QString m_givenTitle;
    bool m_ok = false;
};
