#pragma once
// The eleven built-in test groups and the chart test's starting choices.
#include <QString>

// Builds gcolTestGroups and gaTestGroupNames and sets the chosen group,
// layout and "all correct" back to their defaults. Called once at start-up.
void initTestGroups();

// The setup dialog's caption of the group at option index i (0 to 10).
QString testGroupCaption(int i);

// "Con" or "Vow": the chart and sample-name part a group key ends with.
QString testGroupChart(const QString &group);
