#pragma once
// What a set of answers says about the learner: per item played how often
// it was asked, answered right and wrong and how fast; which item was taken
// for which (played x chosen); the most frequent confusions in words.
#include <QString>
#include <QStringList>
#include <QVector>

#include "listening/TestHistory.h"

struct SymbolTally {
    QString Item;
    QString ItemSound;
    int Asked = 0;      // plays answered or missed
    int Right = 0;      // first answer right
    int Wrong = 0;      // first answer wrong, or none in time
    int MedianMs = -1;  // of the first answers given; -1 when none was
};

struct ConfusionCount {
    QString Played;
    QString Chosen;
    QString PlayedSound;
    QString ChosenSound;
    int Count = 0;
};

class TestTally {
public:
    TestTally() = default;
    explicit TestTally(const QVector<TestAnswerRecord> &answers);

    // Every item played, in the order of their sounds (a chart's cell order).
    QVector<SymbolTally> Symbols;
    // The confusion table's rows and columns: every item played or chosen,
    // played ones first in the order above.
    QStringList Axis;
    QStringList AxisSounds; // what plays each of them
    // Table[played][chosen] counts every answer, right ones on the diagonal;
    // the extra last column counts plays that got no answer in time.
    QVector<QVector<int>> Table;
    // The wrong choices, most frequent first.
    QVector<ConfusionCount> Confusions;

    int Answers() const { return m_answers; }

    // "you heard ɸ and chose f 4 times" ("wrote" for a typed answer).
    static QString InWords(const ConfusionCount &c, const QString &sKind = TestAnswerRecord::kChart);

private:
    int m_answers = 0;
};
