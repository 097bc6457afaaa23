#pragma once
// What the progress window shows, worked out from the ledger: per sound how
// often it was asked and answered right, how likely it is to be recalled now
// and when it falls due; per day the share of first tries right; and the
// same as CSV for a teacher.
#include <QDate>
#include <QDateTime>
#include <QVector>

#include "listening/PracticeSession.h"

class PracticeLedger;

struct SymbolProgress {
    QString chart;
    QString symbol;
    int asked = 0;
    int right = 0;
    double recall = 0; // the chance of recall now, by the memory model
    QDateTime due;     // invalid for a sound never asked
    QString state;     // "new", "learning", "due" or "known"
};

struct DayProgress {
    QDate day;
    int asked = 0;
    int right = 0;
    double accuracy() const { return asked == 0 ? 0.0 : double(right) / asked; }
};

class PracticeProgress {
public:
    static QVector<SymbolProgress> symbols(const PracticeLedger &ledger, const QVector<PracticeSound> &sounds,
                                           qint64 nowMs);
    static QVector<DayProgress> days(const PracticeLedger &ledger, const QString &chart);
    // Both tables, one after the other with a blank line between, in UTF-8.
    static QByteArray csv(const QVector<SymbolProgress> &symbols, const QVector<DayProgress> &days);
};
