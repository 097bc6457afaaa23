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
    std::function<QString(const QString &folder, const QString &title)> chooseWordListFile;
    std::function<QString(const QString &folder, const QString &title)> chooseProgram;

    int browseWordListFile(); // a Preferences::BrowseResult
    void addButtonClicked();
    void removeButtonClicked();
    void browseSoundFolder();
    void browseOndrel();
    bool validateReplaySpeed();
    void okButtonClicked();
    int selectedRow() const;
    const PreferenceSettings &loaded() const { return m_loaded; }

    QTreeView *locationsView = nullptr;
    WordListLocationsModel *model = nullptr;
    QPushButton *browseWLButton = nullptr;
    QPushButton *addButton = nullptr;
    QPushButton *removeButton = nullptr;
    QLineEdit *sndsLocEdit = nullptr;
    QLineEdit *ondsLocEdit = nullptr;
    QPushButton *browseButton[2] = {};
    QLineEdit *initDelayEdit = nullptr;
    QLineEdit *rptDelayEdit = nullptr;
    QLineEdit *rptCountEdit = nullptr;
    QLineEdit *srSpeedEdit = nullptr;
    UpDownButtons *delayButtons[2] = {};
    UpDownButtons *playbackTimesButtons = nullptr;
    UpDownButtons *slowedSpeedButtons = nullptr;
    QPushButton *okCancelButton[2] = {};

    void done(int r) override; // every way of closing keeps the column widths

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void formLoad();
    QGroupBox *group(const char *caption, int x, int y, int w, int h);
    void showEnoughListRows(QGroupBox *lists, QGroupBox *below);
    QLineEdit *numberBox(QWidget *parent, const char *label, const char *unit, int y, UpDownButtons *spinner);
    void validateNumericEntry(QLineEdit *box, Preferences::NumberKind kind);
    void enableListButtons();
    void selectRow(int row);
    bool retitle(int row, const QString &title);
    PreferenceSettings edited() const;

    PreferenceSettings m_loaded;
    bool m_speedWarned = false;
};
