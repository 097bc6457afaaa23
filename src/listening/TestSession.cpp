/*
 * Keeps a chart test's marks per item: recordAnswer tells the observer first and then marks this
 * run's row, and tallyResults turns the wrong marks left into 2 and checks that every counted item
 * holds a 1.
 */
#include "listening/TestSession.h"

void TestSession::recordAnswer(int result, std::optional<int> index)
{
    if (m_observer)
        m_observer(result, index);
    QVector<int8_t> &run = results[0];
    for (qsizetype p = 0; p < items.size() && p < run.size(); ++p) {
        // A 0 already set is final, so a later right click on the same item cannot clear it.
        if (run[p] == 0)
            continue;
        if (items[p] == item || (index && items[p] == *index))
            run[p] = int8_t(result);
    }
    if (result == 1)
        itemCorrect = true;
}

void TestSession::tallyResults(const QVector<bool> &playable)
{
    QVector<int8_t> &run = results[0];
    int right = 0;
    int counted = 0;
    for (qsizetype p = 0; p < run.size(); ++p) {
        if (run[p] == 0)
            run[p] = 2;
        if (p < playable.size() && !playable[p])
            continue;
        ++counted;
        if (run[p] == 1)
            ++right;
    }
    allCorrect = right == counted;
}
