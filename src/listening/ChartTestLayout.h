#pragma once
// Turns a consonant or vowel chart model into a test's answer board and back:
// only the items still to be asked answer clicks, and in the brief layout
// the furniture goes and those cells are packed in centred rows of ten.
// Reads the chosen group, layout, items and results of TestSession.
#include <QString>

class ChartModel;

// sChart is the chart's sample-name part: "Con" or "Vow".
void UpdateChartForTest(ChartModel &chart, const QString &sChart);
// Restores what UpdateChartForTest changed; cell 0 ends selected.
void UpdateChartAfterTest(ChartModel &chart, const QString &sChart);

// A cell's design position kept in front of its tag while it is moved.
QString SavePositionInTag(int iLeft, int iTop, const QString &sTag);
// Reads the prefix back; false (nothing changed) when the tag has none.
bool RestorePositionFromTag(QString &sTag, int &iLeft, int &iTop);
