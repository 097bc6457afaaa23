#pragma once
// What a set of answers says about the learner: per item played how often
// it was asked, answered right and wrong and how fast; which item was taken
// for which (played x chosen); the most frequent confusions in words.
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "listening/TestHistory.h"

struct SymbolTally {
    QString item;
    QString itemSound;
    int asked = 0;      // plays answered or missed
    int right = 0;      // first answer right
    int wrong = 0;      // first answer wrong, or none in time
    int medianMs = -1;  // of the first answers given; -1 when none was
};

struct ConfusionCount {
    QString played;
    QString chosen;
    QString playedSound;
    QString chosenSound;
    int count = 0;
};

class TestTally {
public:
    TestTally() = default;
    // Chart answers tally per symbol clicked; typed answers (word lists) per
    // word in Symbols and per symbol of the words in Axis, Table and
    // Confusions, judged as the test's verification judges them.
    explicit TestTally(const QVector<TestAnswerRecord> &answers);
    // The same figures for a source of the history (one run of it when
    // given), counted by the database without reading every answer.
    static TestTally fromHistory(TestHistory &history, const QString &kind, const QString &source,
                                 const QDateTime &run = QDateTime());

    // The answers were typed words.
    bool typed = false;
    // Typed answers: words asked and right, and the symbols of the words
    // asked (blanks aside) and how many of them were written right.
    int wordsAsked = 0;
    int wordsRight = 0;
    int symbolsAsked = 0;
    int symbolsRight = 0;

    // Every item played, in the order of their sounds (a chart's cell order).
    QVector<SymbolTally> symbols;
    // The confusion table's rows and columns: every item played or chosen,
    // played ones first in the order above.
    QStringList axis;
    QStringList axisSounds; // what plays each of them
    // Table[played][chosen] counts every answer, right ones on the diagonal;
    // the extra last column counts plays that got no answer in time (typed
    // answers: symbols left out).
    QVector<QVector<int>> table;
    // The wrong choices, most frequent first.
    QVector<ConfusionCount> confusions;

    int answers() const { return m_answers; }
    // When the first and the last of them were given.
    QDateTime firstTime() const { return m_first; }
    QDateTime lastTime() const { return m_last; }

    // "you heard ɸ and chose f 4 times" ("wrote" for a typed answer, "you
    // left out ʰ twice" for a symbol not written).
    static QString inWords(const ConfusionCount &c, const QString &kind = TestAnswerRecord::kChart);

private:
    // The median time of the answers to any of the items (words that read
    // alike once prepared), for typed answers.
    using MedianOf = std::function<int(const QStringList &items)>;
    TestTally(const AnswerCounts &counts, bool typed, const MedianOf &medianOf);
    void tallyChosen(const AnswerCounts &counts);
    void tallyTyped(const AnswerCounts &counts, const MedianOf &medianOf);
    int m_answers = 0;
    QDateTime m_first;
    QDateTime m_last;
};
