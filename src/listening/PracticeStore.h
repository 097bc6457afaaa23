#pragma once
// Practice's part of the learner's history file: answers go to the history's
// "answers" table (sounds as "chart" answers of their group, pairs as
// "discrimination" answers whose item is the pair "a|b"), and what a drill
// played and which answer was right to the table "practice_drills" beside
// it, on the history's own connection:
//
//   practice_drills(answer_id -> answers.id, mode "AX"|"ABX",
//                   played "a b" | "a b a" (symbols, space-separated),
//                   right_answer "same"|"different"|"A"|"B", given)
//
// The ledger (memory states, confusions) is derived from the answers alone
// each time it is loaded.
#include <QString>
#include <QVector>

#include "listening/PracticeLedger.h"

class TestHistory;
struct DiscriminationDrill;
struct TestAnswerRecord;

class PracticeStore {
public:
    struct DrillRow {
        qint64 answerId = 0;
        QString pair; // "a|b"
        QString mode;
        QStringList played;
        QString right;
        QString given;
        bool correct = false;
    };

    explicit PracticeStore(TestHistory &history);

    // Every answer in the history, in the order given.
    PracticeLedger load() const;
    // Stores an answer for good and adds it to the ledger.
    bool record(const TestAnswerRecord &r, PracticeLedger &ledger);
    // The same for a drill's answer, with what the drill played.
    bool recordDrill(const TestAnswerRecord &r, const DiscriminationDrill &drill, PracticeLedger &ledger);
    QVector<DrillRow> drills() const;
    TestHistory &history() const { return m_history; }

private:
    bool prepare() const;

    TestHistory &m_history;
};
