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
        QString Correct; // as the grid shows it, pitch line included
        TranscriptionAlignment Alignment;
    };

    explicit WordTestRun(WordTestList &list);

    // A test begins or ends on the list: nothing asked yet.
    void Begin();
    void End();

    // Draws a new word and makes it the list's current word, without playing
    // it; iCategoryMode 0 takes it from the category on show, 1 from another
    // category with sound first.
    Outcome DrawWord(int iCategoryMode);
    // Plays the word asked, first or again (its category shown again first).
    // The window may close while it plays: callers check they still exist.
    void PlayWord();
    // The answer and the comparison with what was typed; once per word.
    std::optional<Verification> Verify(const QString &sTyped);

    bool CanReplay() const { return m_asked.has_value(); }
    bool CanVerify() const { return m_asked.has_value() && !m_verified; }
    int AskedRow() const { return m_asked ? m_asked->row : -1; }
    int AskedCategory() const { return m_asked ? m_asked->category : 0; }

    // While keeping score is on, each verified word goes to the sink as an
    // answer of the learner's history, as judged (JudgedForms: Item the
    // word's lines, Answer what was typed; right when they match).
    void SetKeepScore(bool bOn) { m_keepScore = bOn; }
    bool KeepScore() const { return m_keepScore; }
    void SetScoreSink(std::function<void(const TestAnswerRecord &)> sink) { m_scoreSink = std::move(sink); }

    // The transcription line of a Phonetic cell (the line after a pitch line).
    static QString PhoneticLine(const QString &sCell);
    // The pitch line of a Phonetic cell, "" when it has none.
    static QString PitchLine(const QString &sCell);

    // What a Verify judges: every line of the word, the transcription with
    // its pitch line after it (tone letters follow their syllable), set
    // against what was typed, tidied as the comparison tidies it, with its
    // tone letters likewise after the rest when the word has a pitch line.
    struct Judged {
        QString Correct;
        QString Typed;
    };
    static Judged JudgedForms(const QString &sCell, const QString &sTyped);

private:
    struct Asked {
        int category = 0;
        int row = -1;
        QString transcription;
        QString soundFile;
        qint64 playedAtMs = 0;
    };
    QVector<int> PlayableRows() const;
    bool ShowAnotherCategoryWithSound(int iShown);

    WordTestList &m_list;
    std::optional<Asked> m_asked;
    bool m_verified = false;
    bool m_keepScore = false;
    QDateTime m_runStarted;
    std::function<void(const TestAnswerRecord &)> m_scoreSink;
};
