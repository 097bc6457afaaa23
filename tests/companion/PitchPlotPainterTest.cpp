// The pitch picture as drawn: however long the files, a paint hands the
// painter about as many points as there are pixel columns; files without
// pitch, with long names, unreadable or too long say so in words.
#include "CompanionTestSupport.h"
#include "PaintRecorder.h"
#include "audio/AudioTestSupport.h"

#include "analysis/companion/MinMaxPyramid.h"
#include "analysis/companion/PitchPlotPainter.h"

#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

using namespace companiontest;

namespace {

// seconds of a speaker saying the same short phrase over and over: half a
// second of voice gliding up or down, then a pause.
std::vector<float> talk(double seconds, int rate)
{
    std::vector<float> phrase;
    for (auto glideValue : {glide(110, 160, 0.5), glide(170, 120, 0.5)}) {
        const std::vector<float> v = vowel(0.5, rate, glideValue, 0.15);
        phrase.insert(phrase.end(), v.begin(), v.end());
    }
    std::vector<float> all;
    while (all.size() < size_t(seconds * rate))
        all.insert(all.end(), phrase.begin(), phrase.end());
    all.resize(size_t(seconds * rate));
    return all;
}

struct Drawn {
    qint64 points = 0;
    QStringList texts;
};

Drawn draw(const PitchPlotModel &model, QSize size = {772, 440})
{
    PaintRecorder rec(size);
    QPainter p(&rec);
    PitchPlotPainter(model, false).paint(p, QRectF(QPointF(0, 0), size));
    p.end();
    return {rec.points, rec.texts};
}

int countContaining(const QStringList &texts, const QString &what)
{
    return int(std::count_if(texts.begin(), texts.end(), [&](const QString &t) { return t.contains(what); }));
}

} // namespace

TEST(PitchPlotPainter, ExtremesOfAnyStretchMatchALookAtEveryValue)
{
    std::mt19937 rnd(7);
    std::normal_distribution<float> value(0, 1);
    for (size_t n : {size_t(1), size_t(3), size_t(17), size_t(1000), size_t(70001)}) {
        std::vector<double> v(n);
        for (double &x : v)
            x = rnd() % 5 == 0 ? 0.0 : value(rnd); // a fifth are gaps
        MinMaxPyramid levels;
        levels.build(v, true);
        for (int k = 0; k < 200; ++k) {
            size_t b = rnd() % n, e = b + 1 + rnd() % (n - b);
            MinMaxPyramid::Range want;
            for (size_t i = b; i < e; ++i)
                if (v[i] != 0)
                    want.add(float(v[i]));
            const MinMaxPyramid::Range got = levels.query(v, b, e);
            ASSERT_EQ(got.empty(), want.empty()) << n << " " << b << ".." << e;
            if (!want.empty()) {
                EXPECT_EQ(got.lo, want.lo) << n << " " << b << ".." << e;
                EXPECT_EQ(got.hi, want.hi) << n << " " << b << ".." << e;
            }
        }
    }
}

TEST(PitchPlotPainter, PaintWorkIsBoundedByThePixelsNotTheLength)
{
    QTemporaryDir dir;
    const int rate = 8000;
    qint64 points[2] = {};
    const double seconds[2] = {20, 160};
    for (int i = 0; i < 2; ++i) {
        const QString file = dir.filePath(QStringLiteral("talk%1.wav").arg(i));
        audiotest::writeWave(file, rate, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, talk(seconds[i], rate));
        PitchPlotModel model;
        model.load({file});
        ASSERT_FALSE(model.tracks()[0].missing);
        // Far more voiced frames than the pane has pixel columns.
        EXPECT_GT(model.tracks()[0].contour.voicedCount(), size_t(seconds[i] * 40)) << seconds[i];
        points[i] = draw(model).points;
    }
    // Eight times the frames and samples, about the same work.
    EXPECT_LT(double(points[1]), 1.2 * double(points[0])) << points[0] << " " << points[1];
    // A few points per pixel column of the lane and of the pane.
    EXPECT_LT(points[1], 10 * 772) << points[1];
}

TEST(PitchPlotPainter, FilesThatCannotBeShownSayWhy)
{
    QTemporaryDir dir;
    const int rate = 16000;
    auto wave = [&](const QString &name, const std::vector<float> &v, int r = 16000) {
        const QString path = dir.filePath(name);
        audiotest::writeWave(path, r, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, v);
        return path;
    };
    const QString open = wave("a_Front_open_vowel.wav", vowel(0.4, rate, level(200)));
    const QString close = wave("a_Front_close_vowel.wav", vowel(0.4, rate, glide(180, 240, 0.4)));
    const QString silent = wave("hush.wav", std::vector<float>(size_t(0.5 * rate), 0.0f));
    // Just over ten minutes at a low rate: small, but too long.
    const QString tooLong = wave("lecture.wav", std::vector<float>(601 * 1000, 0.0f), 1000);
    const QString broken = dir.filePath("broken.wav");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RIFF this is not a sound file at all");
    }
    const QString gone = dir.filePath("gone.wav");

    struct Case {
        const char *name;
        QStringList files;
        QStringList shown;    // texts the picture must hold
        QStringList notShown; // and must not
        int times = 1;        // each shown text at least so often
    } cases[] = {
        {"no file has pitch", {silent}, {"no pitch found", "No pitch found", "semitones"}, {"from 0 Hz"}},
        {"one of two has none", {open, silent}, {"no pitch found", "semitones from "}, {"No pitch found", "from 0 Hz"}},
        // Whole in the legend and beside the lane.
        {"long names whole", {open, close}, {"a_Front_open_vowel", "a_Front_close_vowel"}, {"no pitch found"}, 2},
        {"unreadable and missing",
         {broken, gone},
         {"broken (unreadable)", "gone (missing)", "not a sound file", "not found"},
         {"broken (missing)"}},
        {"too long", {tooLong}, {"lecture (unreadable)", "at most 10 minutes"}, {}},
    };
    for (const Case &c : cases) {
        PitchPlotModel model;
        model.load(c.files);
        const Drawn d = draw(model);
        for (const QString &t : c.shown)
            EXPECT_GE(countContaining(d.texts, t), c.times)
                << c.name << ": " << t.toStdString() << " in " << d.texts.join(" | ").toStdString();
        for (const QString &t : c.notShown)
            EXPECT_EQ(countContaining(d.texts, t), 0) << c.name << ": " << t.toStdString();
    }
}
