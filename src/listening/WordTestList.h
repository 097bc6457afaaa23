#pragma once
// What the word list test needs of the window that shows the list: its
// category tree, the grid of the category on show and its playback. The
// word list window fills it in; tests use a list of their own.
#include <QString>
#include <QStringList>

class WordTestList {
public:
    virtual ~WordTestList() = default;

    virtual QString listTitle() const = 0;
    virtual int categoryCount() const = 0;
    // Position of the category on show, counting from 1; 0 when none is.
    virtual int shownCategory() const = 0;
    // Selects the category and shows its words, as a click on it would.
    virtual void showCategory(int position) = 0;
    virtual QString categoryName(int position) const = 0;

    // The words of the category on show.
    virtual int rowCount() const = 0;
    // The row's sound file exists.
    virtual bool rowPlayable(int row) const = 0;
    // The Phonetic cell as shown: a pitch line, CR LF and the transcription
    // when the word has a pitch line.
    virtual QString transcription(int row) const = 0;
    // The row's sound file as a full path.
    virtual QString soundFile(int row) const = 0;
    virtual void makeCurrent(int row) = 0;
    // Plays the current word with the configured delay and repeats. The
    // window may be closed while it plays.
    virtual void playCurrent() = 0;

    // Every word's Phonetic cell as shown, all categories.
    virtual QStringList allTranscriptions() const = 0;
};
