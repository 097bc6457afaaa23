#pragma once
// What a chart window asks of the listening test that runs on it. The test
// control hands the window one for as long as a test runs there; the chart
// knows nothing more of tests.
#include <QString>

class ChartModel;

class ChartTest {
public:
    virtual ~ChartTest() = default;
    virtual bool running() const = 0;
    // A sample has been played and waits for its answer, and the cell it is.
    virtual bool itemPending() const = 0;
    virtual int itemAsked() const = 0;
    // An answer: 1 right, 0 wrong, with the cell clicked.
    virtual void answer(int result, int cell) = 0;
    // The chart as the test shows it, and back as it was.
    virtual void layOut(ChartModel &chart, const QString &wavPart) = 0;
    virtual void restore(ChartModel &chart, const QString &wavPart) = 0;
};
