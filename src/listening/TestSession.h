#pragma once
// The listening tests' program-wide state: the built-in groups, the chosen
// group and layout, the running test's items and results. The test run, the
// setup dialog and the test displays share these.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// Test groups.
extern QHash<QString, QVector<int16_t>> gcolTestGroups; // key -> ascending cell indices
extern QStringList gaTestGroupNames;                   // the keys in option order
extern QString gsTestGroup;                            // the chosen group's key
extern int16_t giTestLayout;                           // 0 the full chart, 1 the brief layout
extern bool gbTestAllCorrect;                          // the last chart test left nothing to retest

// The running test (gbTestMode lives with the application state).
extern QString gsTestForm;     // "ConsonantChartWindow", "VowelChartWindow" or "WordListWindow"
extern QString gsTestWordList; // catalogue position of the tested list, "" for charts
extern QVector<int16_t> gaTestItems;
// Per item position: [0] this run, [1] the previous run. 2 none yet, 1 right, 0 wrong.
extern std::array<QVector<int8_t>, 2> gaTestResults;
extern int16_t giTestItem; // the item asked: a chart cell, or a grid row in a word list test
extern bool gbTestItemPending;
extern bool gbTestItemCorrect;
extern int16_t giWordTestCategoryMode; // word list tests: 0 the user picks categories, 1 random

// Records an answer in this run's row for the item asked and, when a clicked
// cell is given, for the item it was confused with. A wrong mark stays.
void recordTestAnswer(int result, std::optional<int> index = std::nullopt);

// Told of each answer recordTestAnswer takes, before the item's flags change
// (the test run keeps the history this way). One at a time; {} for none.
using TestAnswerObserver = std::function<void(int result, std::optional<int> index)>;
void setTestAnswerObserver(TestAnswerObserver observer);

// Closes the books of a chart test run: this run's wrong marks become 2 and
// gbTestAllCorrect says whether every item now holds a 1. Items that cannot
// be asked (no sample) are left out of the count when playable is given.
void tallyTestResults(const QVector<bool> &playable = {});
