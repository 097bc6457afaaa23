// The learner's vowel: formants of a vowel of known formants, the steady
// voiced part found among silence and noise, normalisation onto the chart
// and the advice given.
#include "analysis/SyntheticVowel.h"
#include "analysis/FormantAnalysis.h"
#include "analysis/VowelAdvice.h"
#include "analysis/VowelFinder.h"
#include "analysis/VowelSpace.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>
#include <cmath>
#include <random>

namespace {

using vowelsynth::Vowel;

double errorPct(double got, double want) { return 100.0 * std::abs(got - want) / want; }

struct KnownVowel {
    const char *name;
    double f0;
    double f1, f2, f3;
    double ceiling; // Praat's, for its own reading
};

// Men's, women's and children's pitch, each with formants of its size.
const KnownVowel kVowels[] = {
    {"i-man", 120, 270, 2290, 3010, 5000},    {"a-man", 120, 850, 1610, 2500, 5000},
    {"u-man", 120, 300, 870, 2240, 5000},     {"e-woman", 210, 460, 2500, 3100, 5500},
    {"o-woman", 210, 520, 1000, 2800, 5500},  {"E-woman", 210, 730, 2050, 2950, 5500},
    {"a-child", 280, 1030, 1900, 3200, 6500}, {"o-child", 280, 640, 1250, 3000, 6500},
};

// Praat's KlattGrid makes the vowels (its formants are where they are said
// to be), and its To Formant (burg) reads them too.
bool synthesiseWithPraat(const QString &folder)
{
    QFile jobs(folder + QStringLiteral("/jobs.tsv"));
    if (!jobs.open(QIODevice::WriteOnly))
        return false;
    QTextStream out(&jobs);
    out << "name\tf1\tf2\tf3\tf4\tf5\tb1\tb2\tb3\tpitch0\tpitch1\tceiling\n";
    for (const KnownVowel &k : kVowels)
        out << k.name << '\t' << k.f1 << '\t' << k.f2 << '\t' << k.f3 << '\t' << k.f3 + 900 << '\t'
            << k.f3 + 1800 << '\t' << 40 + 0.06 * k.f1 << '\t' << 60 + 0.03 * k.f2 << '\t' << 100 + 0.03 * k.f3
            << '\t' << k.f0 << '\t' << k.f0 * 0.9 << '\t' << k.ceiling << '\n';
    out.flush();
    jobs.close();
    QProcess praat;
    praat.start(QStringLiteral("praat"), {QStringLiteral("--run"), QStringLiteral(QUILLET_SOURCE_DIR "/bench/vowel/vowels.praat"),
                                          jobs.fileName(), folder});
    return praat.waitForFinished(120000) && praat.exitCode() == 0;
}

} // namespace

// F1 within 7 % and F2 within 4 % of the truth at every pitch: an LPC
// reading leans towards the nearest harmonic, the more so the higher the
// voice, but a fault in the resampling, the predictor or the choice of
// roots puts a formant far off. (A high voice's F1 close to one of its
// harmonics is read at the harmonic: a limit of the method the help names.)
TEST(VowelMeasurement, FormantsOfKnownVowelsAtThreePitches)
{
    QTemporaryDir dir;
    ASSERT_TRUE(synthesiseWithPraat(dir.path())) << "praat is needed (tools/install-deps.sh)";
    for (const KnownVowel &k : kVowels) {
        const VowelMeasurement m = VowelFinder::measureFile(dir.path() + QLatin1Char('/') + QLatin1String(k.name) + QStringLiteral(".wav"));
        ASSERT_TRUE(m.found) << k.name << ": " << m.why.toStdString();
        EXPECT_LT(errorPct(m.f1, k.f1), 7.0) << k.name << " F1 " << m.f1;
        EXPECT_LT(errorPct(m.f2, k.f2), 4.0) << k.name << " F2 " << m.f2;
        EXPECT_LT(errorPct(m.f3, k.f3), 6.0) << k.name << " F3 " << m.f3;
        EXPECT_NEAR(m.f0, k.f0 * 0.95, k.f0 * 0.06) << k.name;
    }
}

// The measured stretch lies inside the vowel, not in the silence or the hiss
// before it; silence alone and hiss alone hold no vowel.
TEST(VowelMeasurement, FinderTakesTheSteadyVoicedStretch)
{
    Vowel v;
    v.formants[0] = 700;
    v.formants[1] = 1200;
    v.silenceBefore = 0.3;
    v.noiseBefore = 0.25;
    v.seconds = 0.4;
    const VowelMeasurement m = VowelFinder::measure(vowelsynth::synthesise(v), v.rate);
    ASSERT_TRUE(m.found) << m.why.toStdString();
    const double vowelStart = v.silenceBefore + v.noiseBefore;
    EXPECT_GE(m.start, vowelStart);
    EXPECT_LE(m.end, vowelStart + v.seconds);
    EXPECT_LT(errorPct(m.f1, 700), 6.0);

    const std::vector<float> silence(22050, 0.0f);
    EXPECT_FALSE(VowelFinder::measure(silence, 22050).found);
    Vowel hiss;
    hiss.seconds = 0.0;
    hiss.noiseBefore = 0.8;
    const VowelMeasurement none = VowelFinder::measure(vowelsynth::synthesise(hiss), hiss.rate);
    EXPECT_FALSE(none.found);
    EXPECT_FALSE(none.why.isEmpty());

    // Too short to be a steady vowel.
    Vowel blip;
    blip.seconds = 0.04;
    EXPECT_FALSE(VowelFinder::measure(vowelsynth::synthesise(blip), blip.rate).found);
}

// Burg's predictor of noise through two resonators (an all-pole sound of
// order 4) finds both.
TEST(VowelMeasurement, PredictorRootsAreTheResonances)
{
    const double rate = 10000;
    std::mt19937 random(3);
    std::normal_distribution<double> noise;
    std::vector<double> x(8000);
    for (double &v : x)
        v = noise(random);
    for (const auto [hz, bw] : {std::pair(700.0, 80.0), std::pair(2100.0, 120.0)}) {
        const double r = std::exp(-M_PI * bw / rate);
        const double a1 = 2 * r * std::cos(2 * M_PI * hz / rate), a2 = -r * r;
        double y1 = 0, y2 = 0;
        for (double &v : x) {
            const double y = v + a1 * y1 + a2 * y2;
            y2 = y1;
            y1 = y;
            v = y;
        }
    }
    const std::vector<Resonance> r = FormantAnalysis::resonances(FormantAnalysis::burg(x, 4), rate);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_NEAR(r[0].hz, 700, 10);
    EXPECT_NEAR(r[1].hz, 2100, 20);
    EXPECT_NEAR(r[0].bandwidth, 80, 25);
    EXPECT_NEAR(r[1].bandwidth, 120, 40);
}

// The corner vowels land on the corners, a vowel between them between
// them; a woman's vowels with her own corners land where a man's do with his.
TEST(VowelMeasurement, NormalisationPutsEverySpeakerOnTheSameChart)
{
    const VowelSpace man = VowelSpace::byDefault(110);
    const struct {
        VowelSpace::Corner corner;
        QPointF place;
    } corners[] = {{VowelSpace::CloseFront, {0, 0}}, {VowelSpace::CloseBack, {1, 0}}, {VowelSpace::OpenFront, {0, 1}},
                   {VowelSpace::OpenBack, {1, 1}}};
    for (const auto &c : corners) {
        const FormantPair f = VowelSpace::referenceCorner(c.corner);
        const QPointF p = man.place(f.f1, f.f2);
        EXPECT_NEAR(p.x(), c.place.x(), 1e-6);
        EXPECT_NEAR(p.y(), c.place.y(), 1e-6);
    }
    // Cardinal [e] (390, 2300): front, a third of the way down or so.
    const QPointF e = man.place(390, 2300);
    EXPECT_NEAR(e.x(), 0.0, 0.1);
    EXPECT_GT(e.y(), 0.15);
    EXPECT_LT(e.y(), 0.45);

    // A woman whose formants lie 18 % above the reference, calibrated on i, a, u.
    const double k = 1.18;
    VowelSpace::Corners measured;
    for (VowelSpace::Corner c : {VowelSpace::CloseFront, VowelSpace::OpenFront, VowelSpace::CloseBack})
        measured[c] = {VowelSpace::referenceCorner(c).f1 * k, VowelSpace::referenceCorner(c).f2 * k};
    bool ok = false;
    const VowelSpace woman = VowelSpace::calibrated(measured, &ok);
    ASSERT_TRUE(ok);
    EXPECT_NEAR(woman.corner(VowelSpace::OpenBack).f1, 750 * k, 1.0) << "the missing corner follows the others";
    EXPECT_NEAR(woman.corner(VowelSpace::OpenBack).f2, 940 * k, 1.0);
    for (const FormantPair f : {FormantPair{390, 2300}, FormantPair{600, 1170}, FormantPair{360, 640}}) {
        const QPointF hers = woman.place(f.f1 * k, f.f2 * k);
        const QPointF his = man.place(f.f1, f.f2);
        // The same within the Bark scale's bend (a uniform scale in hertz is not one in Bark).
        EXPECT_NEAR(hers.x(), his.x(), 0.02);
        EXPECT_NEAR(hers.y(), his.y(), 0.02);
    }
    // Uncalibrated, her vowels go through the default for her pitch.
    const QPointF byPitch = VowelSpace::byDefault(220).place(390 * 1.17, 2300 * 1.17);
    EXPECT_NEAR(byPitch.x(), e.x(), 0.02);
    EXPECT_NEAR(byPitch.y(), e.y(), 0.02);
    // One corner is no calibration.
    VowelSpace::Corners one{{VowelSpace::CloseFront, {300, 2500}}};
    VowelSpace::calibrated(one, &ok);
    EXPECT_FALSE(ok);
}

// The quadrilateral's map and its inverse agree, outside it too.
TEST(VowelMeasurement, QuadrilateralPlaceInvertsPoint)
{
    const Quadrilateral q = {QPointF(1725, 1058), QPointF(7080, 1058), QPointF(3345, 3862), QPointF(6720, 3862)};
    for (const QPointF place : {QPointF(0, 0), QPointF(0.5, 0.5), QPointF(0.2, 0.9), QPointF(1.2, -0.1), QPointF(-0.2, 1.1)}) {
        const QPointF back = quadrilateralPlace(q, quadrilateralPoint(q, place));
        EXPECT_NEAR(back.x(), place.x(), 1e-9);
        EXPECT_NEAR(back.y(), place.y(), 1e-9);
    }
}

TEST(VowelMeasurement, AdviceSaysWhatToChange)
{
    const struct {
        QPointF attempt, target;
        bool rounded;
        const char *says;
    } cases[] = {
        {{0.1, 0.45}, {0.1, 0.33}, false, "A little closer"},
        {{0.1, 0.1}, {0.1, 0.66}, false, "Much more open"},
        {{0.1, 0.0}, {0.1, 0.33}, false, "More open"},
        {{0.5, 0.0}, {1.0, 0.0}, true, "Much lips more rounded / tongue further back"},
        {{0.85, 0.66}, {1.0, 0.66}, false, "A little tongue further back"},
        {{1.0, 0.33}, {0.75, 0.33}, false, "Lips spread / tongue further forward"},
        {{0.52, 0.5}, {0.5, 0.52}, false, "On target"},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(VowelAdvice::advice(c.attempt, c.target, c.rounded).startsWith(QLatin1String(c.says)))
            << c.says << " / " << VowelAdvice::advice(c.attempt, c.target, c.rounded).toStdString();
    // Both directions at once.
    const QString both = VowelAdvice::advice({0.3, 0.6}, {0.0, 0.33}, false);
    EXPECT_TRUE(both.contains(QLatin1String("closer"), Qt::CaseInsensitive)) << both.toStdString();
    EXPECT_TRUE(both.contains(QLatin1String("further forward")));
}
