#pragma once
// What the word list test needs of the window that shows the list: its
// category tree, the grid of the category on show and its playback. The
// word list window fills it in; tests use a list of their own.
#include <QString>
#include <QStringList>

class WordTestList {
public:
    virtual ~WordTestList() = default;

    virtual QString ListTitle() const = 0;
    virtual int CategoryCount() const = 0;
    // Position of the category on show, counting from 1; 0 when none is.
    virtual int ShownCategory() const = 0;
    // Selects the category and shows its words, as a click on it would.
    virtual void ShowCategory(int iPosition) = 0;
    virtual QString CategoryName(int iPosition) const = 0;

    // The words of the category on show.
    virtual int RowCount() const = 0;
    // The row's sound file exists.
    virtual bool RowPlayable(int iRow) const = 0;
    // The Phonetic cell as shown: a pitch line, CR LF and the transcription
    // when the word has a pitch line.
    virtual QString Transcription(int iRow) const = 0;
    // The row's sound file as a full path.
    virtual QString SoundFile(int iRow) const = 0;
    virtual void MakeCurrent(int iRow) = 0;
    // Plays the current word with the configured delay and repeats. The
    // window may be closed while it plays.
    virtual void PlayCurrent() = 0;

    // Every word's Phonetic cell as shown, all categories.
    virtual QStringList AllTranscriptions() const = 0;
};
