/*
 * Adapts a `TestSession` to the `ChartTest` interface: state queries read the session's fields,
 * answers go to `recordAnswer`, and layout and restore go to the chart-layout helpers. Only a
 * reference is held, so the session must outlive this object.
 */
#pragma once
// A chart window's view of the test session that runs on it.
#include "charts/ChartTest.h"
#include "listening/ChartTestLayout.h"
#include "listening/TestSession.h"

class SessionChartTest : public ChartTest {
public:
    explicit SessionChartTest(TestSession &session) : m_session(session) {}

    bool running() const override { return m_session.running; }
    bool itemPending() const override { return m_session.itemPending; }
    int itemAsked() const override { return m_session.item; }
    void answer(int result, int cell) override { m_session.recordAnswer(result, cell); }
    void layOut(ChartModel &chart, const QString &wavPart) override { updateChartForTest(chart, wavPart, m_session); }
    void restore(ChartModel &chart, const QString &wavPart) override { updateChartAfterTest(chart, wavPart, m_session); }

private:
    TestSession &m_session;
};
