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
    void setFileName(const QString &name);
    QString fileName() const;
    void setFolder(const QString &folder);
    QString folder() const { return m_folder; }
    // The word, for a recording's name and for synthesis.
    void setWord(const QString &orthographic, const QString &phonetic);
    bool canceled() const { return m_canceled; }

    // Lists the folder's files of the chosen type, by name.
    void refreshFiles();
    // Makes the sound from the transcription with espeak-ng and takes it.
    bool synthesise();
    // Records the word (a dialog of its own) and takes what it saved.
    void record();

    QListWidget *file1 = nullptr;
    QComboBox *fileTypesCombo = nullptr;
    QPushButton *recordButton = nullptr;
    QPushButton *synthesiseButton = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void take(const QString &name); // a made sound: listed, selected, accepted

    QString m_folder;
    QString m_initialFile;
    QString m_orthographic;
    QString m_phonetic;
    bool m_canceled = true;
};
