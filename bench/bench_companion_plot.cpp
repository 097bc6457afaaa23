// Opening and repainting the pitch window's picture for a ten-minute
// recording, beside the same paint of a twenty-second recording, of a
// one-second word and of an empty picture of the same size, in the same run.
//
//   bench_companion_plot
//
// Goals: the first paint and a repaint of the ten-minute file within one
// frame time (16.7 ms); against twenty seconds (thirty times fewer frames,
// both more frames than pixel columns) the repaint grows no faster than the
// pixels it inks (at most 1.5x their ratio); opening costs little beyond
// reading and tracking the file.
#include "analysis/companion/PitchPlotPainter.h"
#include "analysis/companion/PitchTracker.h"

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

// A vowel-like buzz gliding from a to b Hz over seconds.
std::vector<float> voice(double seconds, double a, double b)
{
    std::vector<float> v(size_t(seconds * kRate));
    double phase = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        const double t = double(i) / kRate;
        phase += 2 * M_PI * a * std::pow(b / a, t / seconds) / kRate;
        double s = 0;
        for (int k = 1; k <= 12; ++k)
            s += std::sin(k * phase) / (k * (1 + std::pow((k * a - 700) / 400.0, 2)));
        v[i] = float(0.3 * s * std::min({1.0, t / 0.02, (seconds - t) / 0.02}));
    }
    return v;
}

// Talk: two short phrases and pauses, over and over, for seconds.
std::vector<float> talk(double seconds)
{
    std::vector<float> phrase;
    for (const auto &piece : {voice(0.45, 110, 170), std::vector<float>(size_t(0.2 * kRate)), voice(0.6, 180, 120),
                              std::vector<float>(size_t(0.35 * kRate))})
        phrase.insert(phrase.end(), piece.begin(), piece.end());
    std::vector<float> all;
    while (all.size() < size_t(seconds * kRate))
        all.insert(all.end(), phrase.begin(), phrase.end());
    all.resize(size_t(seconds * kRate));
    return all;
}

QString write(const QString &path, const std::vector<float> &v)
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

// Milliseconds of one paint of the model into a window-sized picture.
double paintMs(const PitchPlotModel *model, QImage *img)
{
    QElapsedTimer t;
    t.start();
    QPainter p(img);
    if (model) {
        PitchPlotPainter(*model, false).paint(p, QRectF(QPointF(0, 0), kSize));
    } else {
        p.fillRect(img->rect(), Qt::white);
        p.drawRect(QRectF(58, 40, 680, 360));
    }
    p.end();
    return t.nsecsElapsed() / 1e6;
}

// A window's backing store: allocated and touched before any paint.
QImage backingStore()
{
    QImage img(kSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::gray);
    return img;
}

struct Repaint {
    double ms = 0;
    qint64 inked = 0; // pixels that are not the white background
};

Repaint repaintOf(const PitchPlotModel *model)
{
    QImage img = backingStore();
    // The quickest of many: the machine's other work only ever adds time.
    double best = 1e9;
    for (int i = 0; i < 41; ++i)
        best = std::min(best, paintMs(model, &img));
    Repaint r{best, 0};
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            r.inked += img.pixel(x, y) != qRgb(255, 255, 255);
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString word = write(tmp.filePath(QStringLiteral("word.wav")), talk(1.0));
    const QString twenty = write(tmp.filePath(QStringLiteral("twenty-seconds.wav")), talk(20.0));
    // A window has painted text and lines before the file comes: fonts and
    // glyphs are ready.
    PitchPlotModel short_, mid;
    short_.load({word});
    mid.load({twenty});
    const Repaint bare = repaintOf(nullptr), wordPaint = repaintOf(&short_), twentyPaint = repaintOf(&mid);
    const QString tenMinutes = write(tmp.filePath(QStringLiteral("ten-minutes.wav")), talk(600.0));

    // Opening: what the window does before it shows, then its first paint.
    QElapsedTimer t;
    t.start();
    PitchPlotModel model;
    model.load({tenMinutes});
    const double loadMs = t.nsecsElapsed() / 1e6;
    QImage first = backingStore();
    const double firstPaintMs = paintMs(&model, &first);
    // The part of opening that is reading and tracking the file.
    t.restart();
    SoundData sound;
    sound.load(tenMinutes);
    const size_t voiced = PitchTracker().track(sound.samples(), sound.rate()).voicedCount();
    const double readTrackMs = t.nsecsElapsed() / 1e6;

    const Repaint longPaint = repaintOf(&model);

    std::printf("ten minutes at %d Hz, %zu voiced frames, picture %dx%d\n", kRate, voiced, kSize.width(),
                kSize.height());
    std::printf("open: load and track %8.1f ms (reading and tracking alone %.1f ms), first paint %.2f ms\n", loadMs,
                readTrackMs, firstPaintMs);
    std::printf("repaint, empty picture   %8.2f ms\n", bare.ms);
    std::printf("repaint, one-second word %8.2f ms  %7lld pixels inked\n", wordPaint.ms, wordPaint.inked);
    std::printf("repaint, twenty seconds  %8.2f ms  %7lld pixels inked\n", twentyPaint.ms, twentyPaint.inked);
    std::printf("repaint, ten minutes     %8.2f ms  %7lld pixels inked\n", longPaint.ms, longPaint.inked);
    const double timeRatio = longPaint.ms / twentyPaint.ms, inkRatio = double(longPaint.inked) / twentyPaint.inked;
    std::printf("ten minutes against twenty seconds: 30x the frames, %.2fx the time, %.2fx the pixels inked\n",
                timeRatio, inkRatio);
    const bool frame = longPaint.ms <= 16.7 && firstPaintMs <= 16.7;
    const bool ratio = timeRatio <= 1.5 * std::max(1.0, inkRatio);
    const bool open = loadMs <= 1.25 * readTrackMs + 50;
    std::printf("goal: first paint and repaint of ten minutes within one frame (16.7 ms): %s\n",
                frame ? "holds" : "DOES NOT HOLD");
    std::printf("goal: repaint time grows at most 1.5x as fast as the pixels inked: %s\n", ratio ? "holds" : "DOES NOT HOLD");
    std::printf("goal: opening at most 1.25x reading and tracking + 50 ms: %s\n", open ? "holds" : "DOES NOT HOLD");
    return frame && ratio && open ? 0 : 2;
}
