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

class TestSetupDialog : public QDialog {
    Q_OBJECT
public:
    // active: the frame's active child window when the dialog opens.
    explicit TestSetupDialog(QuilletChild *active, QWidget *parent = nullptr);

    QTabWidget *SSTab1 = nullptr;
    QRadioButton *Option1[2] = {};
    QRadioButton *Option2[11] = {};
    QRadioButton *Option3 = nullptr;
    QRadioButton *Option4[5] = {};
    QRadioButton *Option5[2] = {};
    QPushButton *cmdStart = nullptr;
    QPushButton *cmdCancel = nullptr;

    int miLayout = 0;
    QString msGroup;
    int miPrevGroupIndex = 0;
    bool mbRetest = false;

    bool WordListTabShown() const;

private:
    void Build();
    void Load(QuilletChild *active);
    void LoadWordLists(QuilletChild *active);
    void SetListOption(QRadioButton *b, int i, const QString &sTitle);
    void Option3_Click();
    void cmdStart_Click();

    QWidget *m_wordTab = nullptr;
};
