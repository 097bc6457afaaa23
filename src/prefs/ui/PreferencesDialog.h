#pragma once
// The preferences dialog: the registered word lists (titles edited in place),
// the phonetic sound folder, the analysis program and the word list playback
// settings. OK writes what changed; Cancel writes nothing but the list's
// column widths. A list created or retitled here is written at once.
#include <QDialog>
#include <QString>
#include <functional>

#include "prefs/Preferences.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;
class UpDownButtons;
class WordListLocationsModel;

class PreferencesDialog : public QDialog {
    Q_OBJECT
public:
    explicit PreferencesDialog(QWidget *parent = nullptr);

    // The file dialogs; tests put their own in. Empty: cancelled.
    std::function<QString(const QString &sFolder, const QString &sTitle)> ChooseWordListFile;
    std::function<QString(const QString &sFolder, const QString &sTitle)> ChooseProgram;

    int BrowseWordListFile(); // a Preferences::BrowseResult
    void cmdAdd_Click();
    void cmdRemove_Click();
    void BrowseSoundFolder();
    void BrowseOndrel();
    bool ValidateReplaySpeed();
    void cmdOK_Click();
    int SelectedRow() const;
    const PreferenceSettings &Loaded() const { return m_loaded; }

    QTreeView *lvWLLocations = nullptr;
    WordListLocationsModel *Model = nullptr;
    QPushButton *cmdBrowseWL = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdRemove = nullptr;
    QLineEdit *txtSndsLoc = nullptr;
    QLineEdit *txtONDSLoc = nullptr;
    QPushButton *cmdBrowse[2] = {};
    QLineEdit *txtInitDelay = nullptr;
    QLineEdit *txtRptDelay = nullptr;
    QLineEdit *txtRptCount = nullptr;
    QLineEdit *txtSRSpeed = nullptr;
    UpDownButtons *updnDelay[2] = {};
    UpDownButtons *updnPlaybackTimes = nullptr;
    UpDownButtons *updnSRSpeed = nullptr;
    QPushButton *cmdOKCancel[2] = {};

    void done(int r) override; // every way of closing keeps the column widths

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void Form_Load();
    QGroupBox *Group(const char *sCaption, int x, int y, int w, int h);
    void ShowEnoughListRows(QGroupBox *lists, QGroupBox *below);
    QLineEdit *NumberBox(QWidget *parent, const char *sLabel, const char *sUnit, int y, UpDownButtons *spinner);
    void ValidateNumericEntry(QLineEdit *box, Preferences::NumberKind kind);
    void EnableListButtons();
    void SelectRow(int iRow);
    bool Retitle(int iRow, const QString &sTitle);
    PreferenceSettings Edited() const;

    PreferenceSettings m_loaded;
    bool m_speedWarned = false;
};
