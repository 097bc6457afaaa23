#pragma once
// The listening tests' state: the learner's choice of group and layout, and
// the test that runs. The test control owns one and hands it to the setup
// dialog, the chart test run and the test displays; tests build their own.
#include <QString>
#include <QVector>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// Told of each answer recordAnswer takes, before the item's flags change (the
// test run keeps the history this way).
using TestAnswerObserver = std::function<void(int result, std::optional<int> index)>;

class TestSession {
public:
    // The chosen group (a key of testGroups()) and layout.
    QString group = QStringLiteral("AllCon");
    int16_t layout = 0;     // 0 the full chart, 1 the brief layout
    bool allCorrect = true; // the last chart test left nothing to retest

    // The test that runs.
    bool running = false;
    QString form;     // the window it runs in: WindowNames::ConsonantChart, VowelChart or WordList
    QString wordList; // catalogue position of the tested list, "" for charts
    QVector<int16_t> items;
    // Per item position: [0] this run, [1] the previous run. 2 none yet, 1 right, 0 wrong.
    std::array<QVector<int8_t>, 2> results;
    int16_t item = 0; // the item asked: a chart cell, or a grid row in a word list test
    bool itemPending = false;
    bool itemCorrect = false;
    int16_t wordCategoryMode = 0; // word list tests: 0 the user picks categories, 1 random

    // Records an answer in this run's row for the item asked and, when a
    // clicked cell is given, for the item it was confused with. A wrong mark stays.
    void recordAnswer(int result, std::optional<int> index = std::nullopt);

    // One observer at a time; {} for none.
    void setAnswerObserver(TestAnswerObserver observer) { m_observer = std::move(observer); }

    // Closes the books of a chart test run: this run's wrong marks become 2
    // and allCorrect says whether every item now holds a 1. Items that cannot
    // be asked (no sample) are left out of the count when playable is given.
    void tallyResults(const QVector<bool> &playable = {});

private:
    TestAnswerObserver m_observer;
};
