#pragma once
// The learner's own vowels, kept in the test history's file beside the
// answers: every placed attempt (table "vowel_attempts": time, vowel, F0-F3)
// and the corner vowels of the learner's calibration (table "vowel_corners",
// one row per corner vowel, the latest kept).
#include <QDateTime>
#include <QString>
#include <QVector>

#include "listening/TestHistory.h"

struct VowelAttemptRecord {
    QDateTime time;
    QString vowel; // the chart symbol aimed at
    double f0 = 0, f1 = 0, f2 = 0, f3 = 0;
};

class VowelAttemptHistory {
public:
    explicit VowelAttemptHistory(const QString &file = TestHistory::defaultFile());

    bool append(const VowelAttemptRecord &record);
    // The attempts at a vowel ("" for all), oldest first.
    QVector<VowelAttemptRecord> read(const QString &vowel = QString()) const;

    bool setCorner(const VowelAttemptRecord &record);
    QVector<VowelAttemptRecord> corners() const;
    bool clearCorners();

    QString lastError() const { return m_error; }

private:
    QString ready() const; // the connection, with the tables made
    QVector<VowelAttemptRecord> select(const QString &table, const QString &vowel) const;

    mutable TestHistory m_history;
    mutable bool m_tablesMade = false;
    mutable QString m_error;
};
