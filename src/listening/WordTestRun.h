#pragma once
// The word list test's drawing of words and categories: a new word from the
// category on show, or from another category that has sound, never the
// word just asked when another can be had; Replay and a Verify once per
// word that sets what was typed against the transcription. Draws come from
// the program's one generator; times from the program's clock.
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

#include "listening/TestHistory.h"
#include "listening/TranscriptionAlignment.h"

class WordTestList;

class WordTestRun {
public:
    enum class Outcome {
        Drawn,
        DrawnFromSameCategory, // random choice, but no other category has sound
        NoSoundInCategory,     // the learner's category: no word
        NoSoundInList,         // random choice: no category has sound
    };
    static const QString kNoSoundInCategory;

    struct Verification {
        QString correct; // as the grid shows it, pitch line included
        TranscriptionAlignment alignment;
    };

    explicit WordTestRun(WordTestList &list);

    // A test begins or ends on the list: nothing asked yet.
    void begin();
    void end();

    // Draws a new word and makes it the list's current word, without playing
    // it; categoryMode 0 takes it from the category on show, 1 from another
    // category with sound first.
    Outcome drawWord(int categoryMode);
    // Plays the word asked, first or again (its category shown again first).
    // The window may close while it plays: callers check they still exist.
    void playWord();
    // The answer and the comparison with what was typed; once per word.
    std::optional<Verification> verify(const QString &typed);

    bool canReplay() const { return m_asked.has_value(); }
    bool canVerify() const { return m_asked.has_value() && !m_verified; }
    int askedRow() const { return m_asked ? m_asked->row : -1; }
    int askedCategory() const { return m_asked ? m_asked->category : 0; }

    // While keeping score is on, each verified word goes to the sink as an
    // answer of the learner's history, as judged (judgedForms: Item the
    // word's lines, Answer what was typed; right when they match).
    void setKeepScore(bool on) { m_keepScore = on; }
    bool keepScore() const { return m_keepScore; }
    void setScoreSink(std::function<void(const TestAnswerRecord &)> sink) { m_scoreSink = std::move(sink); }

    // The transcription line of a Phonetic cell (the line after a pitch line).
    static QString phoneticLine(const QString &cell);
    // The pitch line of a Phonetic cell, "" when it has none.
    static QString pitchLine(const QString &cell);

    // What a Verify judges: every line of the word, the transcription with
    // its pitch line after it (tone letters follow their syllable), set
    // against what was typed, tidied as the comparison tidies it, with its
    // tone letters likewise after the rest when the word has a pitch line.
    struct Judged {
        QString correct;
        QString typed;
    };
    static Judged judgedForms(const QString &cell, const QString &typed);

private:
    struct Asked {
        int category = 0;
        int row = -1;
        QString transcription;
        QString soundFile;
        qint64 playedAtMs = 0;
    };
    QVector<int> playableRows() const;
    bool showAnotherCategoryWithSound(int shown);

    WordTestList &m_list;
    std::optional<Asked> m_asked;
    bool m_verified = false;
    bool m_keepScore = false;
    QDateTime m_runStarted;
    std::function<void(const TestAnswerRecord &)> m_scoreSink;
};
