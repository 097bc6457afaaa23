#pragma once
// What the vowel chart asks of the formant measurement that places the
// learner's vowel on it. The chart knows no signal processing: a floor above
// sets the factory (measurement, the learner's calibration and history).
#include <QDateTime>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

struct VowelReading {
    bool found = false;
    QString why; // when nothing was found, in the learner's words
    double f0 = 0, f1 = 0, f2 = 0, f3 = 0;
    // The chart place: x backness (0 front, 1 back), y height (0 close, 1
    // open), relative to the quadrilateral of [i], [u], [a], [ɑ].
    QPointF place;
    bool calibrated = false; // placed in the learner's own vowel space
    QDateTime time;          // of a kept attempt
};

class VowelPlacer {
public:
    virtual ~VowelPlacer() = default;
    // The learner's vowel in a recording, placed in their calibrated vowel
    // space, or without one in the default for the voice's pitch.
    virtual VowelReading placeLearner(const QString &wavePath) = 0;
    // A chart sample, placed in the space of the voice the samples are made in.
    virtual VowelReading placeSample(const QString &wavePath) = 0;
    virtual QString advice(QPointF attempt, QPointF target, bool rounded) const = 0;

    // The corner vowels a calibration takes: "i", "u", "a", "ɑ".
    virtual bool isCorner(const QString &symbol) const = 0;
    // Keeps the reading as the learner's own corner vowel.
    virtual bool calibrate(const QString &symbol, const VowelReading &reading, QString *why) = 0;
    virtual QStringList calibratedCorners() const = 0;
    virtual void forgetCalibration() = 0;

    // The learner's history of placed attempts, oldest first; kept() places
    // them again in today's vowel space.
    virtual bool keep(const QString &symbol, const VowelReading &reading) = 0;
    virtual QVector<VowelReading> kept(const QString &symbol) const = 0;

    using Factory = std::function<std::unique_ptr<VowelPlacer>()>;
    static bool setFactory(Factory factory);
    // nullptr when no factory is set.
    static std::unique_ptr<VowelPlacer> make();
};
