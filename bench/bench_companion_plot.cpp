// Opening and repainting the pitch window's picture for a ten-minute
// recording, beside the same paint of a one-second word and a bare paint of
// an empty picture of the same size, in the same run.
//
//   bench_companion_plot
//
// Goals: a repaint of the ten-minute file within one frame time (16.7 ms)
// and at most twice the paint of the word (the work follows the pixels, not
// the length); opening costs little beyond reading and tracking the file.
#include "analysis/companion/PitchPlotPainter.h"
#include "analysis/companion/clsPitchTracker.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sndfile.h>

namespace {

constexpr int kRate = 22050;
const QSize kSize(760, 440); // the pitch window's picture at its first size

// A vowel-like buzz gliding from a to b Hz over dSeconds.
std::vector<float> Voice(double dSeconds, double a, double b)
{
    std::vector<float> v(size_t(dSeconds * kRate));
    double phase = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        const double t = double(i) / kRate;
        phase += 2 * M_PI * a * std::pow(b / a, t / dSeconds) / kRate;
        double s = 0;
        for (int k = 1; k <= 12; ++k)
            s += std::sin(k * phase) / (k * (1 + std::pow((k * a - 700) / 400.0, 2)));
        v[i] = float(0.3 * s * std::min({1.0, t / 0.02, (dSeconds - t) / 0.02}));
    }
    return v;
}

// Talk: two short phrases and pauses, over and over, for dSeconds.
std::vector<float> Talk(double dSeconds)
{
    std::vector<float> phrase;
    for (const auto &piece : {Voice(0.45, 110, 170), std::vector<float>(size_t(0.2 * kRate)), Voice(0.6, 180, 120),
                              std::vector<float>(size_t(0.35 * kRate))})
        phrase.insert(phrase.end(), piece.begin(), piece.end());
    std::vector<float> all;
    while (all.size() < size_t(dSeconds * kRate))
        all.insert(all.end(), phrase.begin(), phrase.end());
    all.resize(size_t(dSeconds * kRate));
    return all;
}

QString Write(const QString &path, const std::vector<float> &v)
{
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *sf = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    sf_writef_float(sf, v.data(), sf_count_t(v.size()));
    sf_close(sf);
    return path;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Milliseconds of one paint of the model into a window-sized picture.
double PaintMs(const clsPitchPlotModel *model, QImage *img)
{
    QElapsedTimer t;
    t.start();
    QPainter p(img);
    if (model) {
        PitchPlotPainter(*model, false).Paint(p, QRectF(QPointF(0, 0), kSize));
    } else {
        p.fillRect(img->rect(), Qt::white);
        p.drawRect(QRectF(58, 40, 680, 360));
    }
    p.end();
    return t.nsecsElapsed() / 1e6;
}

double RepaintMs(const clsPitchPlotModel *model)
{
    QImage img(kSize, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> ms;
    for (int i = 0; i < 21; ++i)
        ms.push_back(PaintMs(model, &img));
    return Median(ms);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString word = Write(tmp.filePath(QStringLiteral("word.wav")), Talk(1.0));
    const QString tenMinutes = Write(tmp.filePath(QStringLiteral("ten-minutes.wav")), Talk(600.0));

    // Opening: what the window does before it shows, then its first paint.
    QElapsedTimer t;
    t.start();
    clsPitchPlotModel model;
    model.Load({tenMinutes});
    const double loadMs = t.nsecsElapsed() / 1e6;
    QImage first(kSize, QImage::Format_ARGB32_Premultiplied);
    const double firstPaintMs = PaintMs(&model, &first);
    // The part of opening that is reading and tracking the file.
    t.restart();
    clsSoundData sound;
    sound.Load(tenMinutes);
    const size_t voiced = clsPitchTracker().Track(sound.Samples(), sound.Rate()).VoicedCount();
    const double readTrackMs = t.nsecsElapsed() / 1e6;

    clsPitchPlotModel short_;
    short_.Load({word});
    const double bare = RepaintMs(nullptr), wordMs = RepaintMs(&short_), longMs = RepaintMs(&model);

    std::printf("ten minutes at %d Hz, %zu voiced frames, picture %dx%d\n", kRate, voiced, kSize.width(),
                kSize.height());
    std::printf("open: load and track %8.1f ms (reading and tracking alone %.1f ms), first paint %.2f ms\n", loadMs,
                readTrackMs, firstPaintMs);
    std::printf("repaint, empty picture   %8.2f ms\n", bare);
    std::printf("repaint, one-second word %8.2f ms\n", wordMs);
    std::printf("repaint, ten minutes     %8.2f ms  (%.2fx the word, %.2fx the empty picture)\n", longMs,
                longMs / wordMs, longMs / bare);
    const bool frame = longMs <= 16.7 && firstPaintMs <= 16.7;
    const bool ratio = longMs <= 2.0 * wordMs;
    const bool open = loadMs <= 1.25 * readTrackMs + 50;
    std::printf("goal: first paint and repaint of ten minutes within one frame (16.7 ms): %s\n",
                frame ? "holds" : "DOES NOT HOLD");
    std::printf("goal: repaint of ten minutes at most 2x the word's: %s\n", ratio ? "holds" : "DOES NOT HOLD");
    std::printf("goal: opening at most 1.25x reading and tracking + 50 ms: %s\n", open ? "holds" : "DOES NOT HOLD");
    return frame && ratio && open ? 0 : 2;
}
