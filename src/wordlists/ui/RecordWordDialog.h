#pragma once
// Recording a word for a word list: record (at most ten seconds) with a level
// meter, listen, and save into the list's sound folder under a free name made
// from the word. A name already taken is replaced only when the user says so.
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class WaveDevice;
class WordRecorder;

class RecordWordDialog : public QDialog {
    Q_OBJECT
public:
    // device: the program's wave device when null.
    explicit RecordWordDialog(QWidget *parent = nullptr, WaveDevice *device = nullptr);
    ~RecordWordDialog() override;

    void SetWord(const QString &sOrthographic, const QString &sPhonetic, const QString &sFolder);
    // The name the recording was saved under; empty until then.
    QString SavedName() const { return m_saved; }
    WordRecorder *Recorder() const { return m_recorder; }

    void cmdRecord_Click(); // starts, or stops a recording under way
    void cmdPlay_Click();
    bool cmdSave_Click();

    QLabel *lblWord = nullptr;
    QProgressBar *prgLevel = nullptr;
    QLabel *lblTime = nullptr;
    QPushButton *cmdRecord = nullptr;
    QPushButton *cmdPlay = nullptr;
    QLabel *lblName = nullptr;
    QLineEdit *txtName = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void reject() override;

private:
    void UpdateButtons();

    WordRecorder *m_recorder = nullptr;
    QString m_folder;
    QString m_saved;
};
