#pragma once
// The test setup dialog: a group of chart sounds with a layout, or a retest
// of the previous group, on the first tab; a word list and how its
// categories are chosen on the second. It only stores the choices.
#include <QDialog>

class QGroupBox;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QuilletChild;

class TestSession;

class TestSetupDialog : public QDialog {
    Q_OBJECT
public:
    // active: the frame's active child window when the dialog opens.
    // Reads the stored choice from the session and, on Start, stores the test there.
    TestSetupDialog(TestSession &session, QuilletChild *active, QWidget *parent = nullptr);

    QTabWidget *tabs = nullptr;
    QRadioButton *option1[2] = {};
    QRadioButton *option2[11] = {};
    QRadioButton *option3 = nullptr;
    QRadioButton *option4[5] = {};
    QRadioButton *option5[2] = {};
    QPushButton *startButton = nullptr;
    QPushButton *cancelButton = nullptr;

    int m_layout = 0;
    QString m_group;
    int m_prevGroupIndex = 0;
    TestSession &m_session;
    bool m_retest = false;

    bool wordListTabShown() const;

private:
    void build();
    void load(QuilletChild *active);
    void loadWordLists(QuilletChild *active);
    void setListOption(QRadioButton *b, int i, const QString &title);
    void option3Clicked();
    void startButtonClicked();

    QWidget *m_wordTab = nullptr;
};
