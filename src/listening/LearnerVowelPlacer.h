#pragma once
// The vowel chart's measurement as the learner meets it: the vowel finder's
// formants, placed in the learner's own vowel space (the corner vowels they
// recorded, kept in the history file) or, without one, in the default for
// their voice's pitch; every placed attempt kept in the history.
#include "charts/VowelPlacer.h"
#include "listening/VowelAttemptHistory.h"

class VowelSpace;

class LearnerVowelPlacer : public VowelPlacer {
public:
    explicit LearnerVowelPlacer(const QString &historyFile = TestHistory::defaultFile());

    VowelReading placeLearner(const QString &wavePath) override;
    VowelReading placeSample(const QString &wavePath) override;
    QString advice(QPointF attempt, QPointF target, bool rounded) const override;

    bool isCorner(const QString &symbol) const override;
    bool calibrate(const QString &symbol, const VowelReading &reading, QString *why) override;
    QStringList calibratedCorners() const override;
    void forgetCalibration() override;

    bool keep(const QString &symbol, const VowelReading &reading) override;
    QVector<VowelReading> kept(const QString &symbol) const override;

private:
    // The learner's space: calibrated when the corners allow, else the default for f0.
    VowelSpace space(double f0, bool *calibrated) const;

    VowelAttemptHistory m_history;
};
