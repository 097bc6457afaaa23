#pragma once
// Turns a consonant or vowel chart model into a test's answer board and back:
// only the items still to be asked answer clicks, and in the brief layout
// the furniture goes and those cells are packed in centred rows of ten.
// Reads the chosen group, layout, items and results of TestSession.
#include <QString>

class ChartModel;
class TestSession;

// wavPart is the chart's sample-name part: "Con" or "Vow".
void updateChartForTest(ChartModel &chart, const QString &wavPart, const TestSession &session);
// Restores what updateChartForTest changed; cell 0 ends selected.
void updateChartAfterTest(ChartModel &chart, const QString &wavPart, const TestSession &session);

// A cell's design position kept in front of its tag while it is moved.
QString savePositionInTag(int left, int top, const QString &tag);
// Reads the prefix back; false (nothing changed) when the tag has none.
bool restorePositionFromTag(QString &tag, int &left, int &top);
