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

    void setWord(const QString &orthographic, const QString &phonetic, const QString &folder);
    // The name the recording was saved under; empty until then.
    QString savedName() const { return m_saved; }
    WordRecorder *recorder() const { return m_recorder; }

    void recordButtonClicked(); // starts, or stops a recording under way
    void playButtonClicked();
    bool saveButtonClicked();

    QLabel *wordLabel = nullptr;
    QProgressBar *prgLevel = nullptr;
    QLabel *timeLabel = nullptr;
    QPushButton *recordButton = nullptr;
    QPushButton *playButton = nullptr;
    QLabel *nameLabel = nullptr;
    QLineEdit *nameEdit = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *cancelButton = nullptr;

protected:
    void reject() override;

private:
    void updateButtons();

    WordRecorder *m_recorder = nullptr;
    QString m_folder;
    QString m_saved;
};
