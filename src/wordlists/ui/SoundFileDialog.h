#pragma once
// The sound file dialog of a word: a file of the list's sound folder, or a
// sound made in place by recording the word or synthesising its transcription.
#include <QDialog>
#include <QString>

class QComboBox;
class QListWidget;
class QPushButton;

class SoundFileDialog : public QDialog {
    Q_OBJECT
public:
    explicit SoundFileDialog(QWidget *parent = nullptr);

    // Write: the file to preselect. Read: the selected file's name, empty when none.
    void SetFileName(const QString &sName);
    QString FileName() const;
    void SetFolder(const QString &sFolder);
    QString Folder() const { return m_folder; }
    // The word, for a recording's name and for synthesis.
    void SetWord(const QString &sOrthographic, const QString &sPhonetic);
    bool Canceled() const { return m_canceled; }

    // Lists the folder's files of the chosen type, by name.
    void RefreshFiles();
    // Makes the sound from the transcription with espeak-ng and takes it.
    bool Synthesise();
    // Records the word (a dialog of its own) and takes what it saved.
    void Record();

    QListWidget *File1 = nullptr;
    QComboBox *cboFileTypes = nullptr;
    QPushButton *cmdRecord = nullptr;
    QPushButton *cmdSynthesise = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void Take(const QString &sName); // a made sound: listed, selected, accepted

    QString m_folder;
    QString msInitialFile;
    QString m_orthographic;
    QString m_phonetic;
    bool m_canceled = true;
};
