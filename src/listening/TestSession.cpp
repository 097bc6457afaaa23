#include "listening/TestSession.h"

QHash<QString, QVector<int16_t>> gcolTestGroups;
QStringList gaTestGroupNames;
QString gsTestGroup = QStringLiteral("AllCon");
int16_t giTestLayout = 0;
bool gbTestAllCorrect = true;

QString gsTestForm;
QString gsTestWordList;
QVector<int16_t> gaTestItems;
std::array<QVector<int8_t>, 2> gaTestResults;
int16_t giTestItem = 0;
bool gbTestItemPending = false;
bool gbTestItemCorrect = false;
int16_t giWordTestCategoryMode = 0;

namespace {
TestAnswerObserver &observer()
{
    static TestAnswerObserver observerItem;
    return observerItem;
}
} // namespace

void setTestAnswerObserver(TestAnswerObserver observerItem) { observer() = std::move(observerItem); }

void recordTestAnswer(int result, std::optional<int> index)
{
    if (observer())
        observer()(result, index);
    QVector<int8_t> &run = gaTestResults[0];
    for (qsizetype p = 0; p < gaTestItems.size() && p < run.size(); ++p) {
        if (run[p] == 0)
            continue;
        if (gaTestItems[p] == giTestItem || (index && gaTestItems[p] == *index))
            run[p] = int8_t(result);
    }
    if (result == 1)
        gbTestItemCorrect = true;
}

void tallyTestResults(const QVector<bool> &playable)
{
    QVector<int8_t> &run = gaTestResults[0];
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
    gbTestAllCorrect = right == counted;
}
