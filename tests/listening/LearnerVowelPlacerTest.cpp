// The learner's calibration and attempts, kept in the history file beside
// the test answers: a woman's vowel lands on a man's chart place once her
// corner vowels are recorded, the calibration outlives the program, and the
// answers already in the file stay readable.
#include "analysis/SyntheticVowel.h"
#include "audio/AudioTestSupport.h"
#include "listening/LearnerVowelPlacer.h"
#include "listening/TestHistory.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString vowelFile(const QTemporaryDir &dir, const QString &name, double f0, double f1, double f2)
{
    vowelsynth::Vowel v;
    v.f0 = f0;
    v.formants[0] = f1;
    v.formants[1] = f2;
    v.formants[2] = std::max(2600.0, f2 + 600);
    v.formants[3] = v.formants[2] + 900;
    const QString path = dir.filePath(name + QStringLiteral(".wav"));
    audiotest::writeWave(path, 22050, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, vowelsynth::synthesise(v));
    return path;
}

} // namespace

TEST(LearnerVowelPlacer, CalibrationIsKeptAndPlacesTheLearnersVowels)
{
    QTemporaryDir dir;
    const QString history = dir.filePath(QStringLiteral("TestHistory.sqlite"));
    {
        TestHistory answers(history);
        TestAnswerRecord r;
        r.time = r.runStarted = QDateTime::currentDateTimeUtc();
        r.kind = TestAnswerRecord::kChart;
        r.source = QStringLiteral("Vowels");
        r.item = r.answer = QStringLiteral("e");
        r.correct = true;
        ASSERT_TRUE(answers.append(r));
    }
    // A learner with a small vocal tract and a low voice: her formants are
    // 25 % above the reference, her pitch a man's, so the default for her
    // pitch places her vowels too open and too far front.
    const double k = 1.25, f0 = 140;
    const QString e = vowelFile(dir, QStringLiteral("e"), f0, 390 * k, 2300 * k);
    QPointF uncalibrated;
    {
        LearnerVowelPlacer placer(history);
        const VowelReading r = placer.placeLearner(e);
        ASSERT_TRUE(r.found) << r.why.toStdString();
        EXPECT_FALSE(r.calibrated);
        uncalibrated = r.place;
        EXPECT_TRUE(placer.keep(QStringLiteral("e"), r));

        QString why;
        EXPECT_FALSE(placer.calibrate(QStringLiteral("e"), r, &why)) << "e is no corner";
        EXPECT_FALSE(why.isEmpty());
        const struct {
            const char *symbol;
            double f1, f2;
        } corners[] = {{"i", 240, 2400}, {"a", 850, 1610}, {"u", 250, 595}};
        for (const auto &c : corners) {
            const VowelReading corner =
                placer.placeLearner(vowelFile(dir, QString::fromUtf8(c.symbol), f0, c.f1 * k, c.f2 * k));
            ASSERT_TRUE(placer.calibrate(QString::fromUtf8(c.symbol), corner, &why)) << why.toStdString();
        }
        EXPECT_EQ(placer.calibratedCorners(), (QStringList{QStringLiteral("i"), QStringLiteral("u"), QStringLiteral("a")}));
    }
    // Another run of the program: the calibration is still there.
    LearnerVowelPlacer placer(history);
    EXPECT_EQ(placer.calibratedCorners().size(), 3);
    const VowelReading r = placer.placeLearner(e);
    ASSERT_TRUE(r.found);
    EXPECT_TRUE(r.calibrated);
    // Cardinal [e] is front and about a third of the way down.
    EXPECT_NEAR(r.place.x(), 0.0, 0.12);
    EXPECT_NEAR(r.place.y(), 0.33, 0.12);
    EXPECT_GT(uncalibrated.y() - r.place.y(), 0.1) << "without her calibration her [e] lands too open";
    // The attempt kept before is placed again in her own space now.
    const QVector<VowelReading> kept = placer.kept(QStringLiteral("e"));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_NEAR(kept[0].place.y(), r.place.y(), 1e-9);
    EXPECT_TRUE(kept[0].time.isValid());

    placer.forgetCalibration();
    EXPECT_TRUE(placer.calibratedCorners().isEmpty());
    EXPECT_FALSE(placer.placeLearner(e).calibrated);

    // The answers beside them are as they were.
    TestHistory answers(history);
    EXPECT_EQ(answers.read().size(), 1);
    EXPECT_TRUE(answers.setAsideFile().isEmpty());
}
