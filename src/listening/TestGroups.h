#pragma once
// The eleven built-in test groups and the chart test's starting choices.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>

// Group key -> its cells, in ascending order.
const QHash<QString, QVector<int16_t>> &testGroups();
// The keys in the setup dialog's option order.
const QStringList &testGroupNames();

// The setup dialog's caption of the group at option index i (0 to 10).
QString testGroupCaption(int i);

// "Con" or "Vow": the chart and sample-name part a group key ends with.
QString testGroupChart(const QString &group);
