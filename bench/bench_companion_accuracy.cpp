// Pitch accuracy of the analysis companion beside Praat's To Pitch
// (autocorrelation, default settings) on utterances synthesised by Praat
// from known contours: level, rising, falling and dipping, male and female
// ranges, clean and with noise 20 dB below the voice.
//
//   bench_companion_accuracy [folder]
//
// Without a folder the set is synthesised into a temporary one (needs praat).
// Frames within 20 ms of a voicing onset or offset are not scored: there
// both trackers' windows straddle voice and silence.
#include "analysis/companion/PitchTracker.h"
#include "analysis/companion/SoundData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

// Parallel vectors hold times in seconds and f0 in Hz, where 0 means unvoiced.
struct Frames {
    std::vector<double> t, f;
};

// Whitespace-separated pairs are read until the stream fails, so a trailing lone value is dropped.
// A missing file gives empty Frames, which as truth reads as unvoiced everywhere.
Frames readPairs(const QString &path)
{
    Frames r;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return r;
    QTextStream in(&file);
    double t, f;
    while (true) {
        in >> t >> f;
        if (in.status() != QTextStream::Ok)
            break;
        r.t.push_back(t);
        r.f.push_back(f);
    }
    return r;
}

// The true f0 at t (0 unvoiced) and whether t is far enough from a boundary.
struct Truth {
    Frames ms; // one value per millisecond
    double at(double t) const
    {
        // The time is rounded to the nearest millisecond, so t = 0.1234 reads index 123. Times
        // outside the table count as unvoiced.
        const long i = std::lround(t * 1000);
        return i >= 0 && i < long(ms.f.size()) ? ms.f[size_t(i)] : 0.0;
    }
    bool scored(double t) const
    {
        const bool v = at(t) > 0;
        // The voicing is checked at 41 points from -20 ms to +20 ms. The bound of 0.0201 lets the
        // float steps still reach +20 ms.
        for (double d = -0.02; d <= 0.0201; d += 0.001)
            if ((at(t + d) > 0) != v)
                return false;
        return true;
    }
};

// judged counts every scored frame and voiced counts those that are voiced in truth. gross counts
// voiced frames estimated more than 20 % off, and fine holds the semitone errors of the rest.
struct Score {
    int voiced = 0, judged = 0, gross = 0, voicingErrors = 0;
    std::vector<double> fine;
    // A voiced frame the tracker leaves unvoiced adds to voiced but to neither gross nor fine, so
    // it lowers the gross percentage and shows only as a voicing error.
    double grossPct() const { return voiced ? 100.0 * gross / voiced : 0; }
    double voicingPct() const { return judged ? 100.0 * voicingErrors / judged : 0; }
    double medianFine() const
    {
        if (fine.empty())
            return NAN;
        std::vector<double> v = fine;
        // For an even count this takes the upper of the two middle values. An empty set gives NAN,
        // which fails the <= 0.25 goal in main.
        std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
        return v[v.size() / 2];
    }
    void add(const Score &o)
    {
        voiced += o.voiced;
        judged += o.judged;
        gross += o.gross;
        voicingErrors += o.voicingErrors;
        // Fine errors are pooled, so the overall median is over all frames rather than a median of
        // the per-file medians.
        fine.insert(fine.end(), o.fine.begin(), o.fine.end());
    }
};

Score evaluate(const Frames &est, const Truth &truth)
{
    Score s;
    for (size_t i = 0; i < est.t.size(); ++i) {
        const double t = est.t[i];
        if (!truth.scored(t))
            continue;
        const double ft = truth.at(t), fe = est.f[i];
        ++s.judged;
        if ((ft > 0) != (fe > 0))
            ++s.voicingErrors;
        if (ft <= 0)
            continue;
        ++s.voiced;
        if (fe <= 0)
            continue;
        // For a truth of 200 Hz, an estimate of 250 Hz is 25 % off and counts as gross. An
        // estimate of 210 Hz gives 12 * log2(1.05), about 0.845 st.
        if (std::abs(fe - ft) / ft > 0.2)
            ++s.gross;
        else
            s.fine.push_back(std::abs(12.0 * std::log2(fe / ft)));
    }
    return s;
}

bool synthesise(const QString &folder)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral("praat"),
            {QStringLiteral("--run"), QStringLiteral(QUILLET_SOURCE_DIR "/bench/companion/synthesise.praat"), folder});
    // The timeout is 600000 ms, which is ten minutes.
    return p.waitForFinished(600000) && p.exitCode() == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    // tmp is always created but is used only when no folder is given, and it is removed when main
    // returns.
    QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
    if (argc <= 1) {
        std::printf("Synthesising the set with Praat into %s ...\n", qPrintable(folder));
        if (!synthesise(folder)) {
            std::fprintf(stderr, "praat failed or is missing (tools/install-deps.sh installs it)\n");
            return 1;
        }
    }
    // Files are taken in name order, and each is expected to have a .truth file and a .praat.txt
    // file under the same base name.
    const QStringList wavs = QDir(folder).entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name);
    if (wavs.isEmpty()) {
        std::fprintf(stderr, "no sounds in %s\n", qPrintable(folder));
        return 1;
    }
    std::printf("%-24s | %21s | %21s | %21s\n", "condition", "gross error % of voiced", "median fine error st",
                "voicing error %");
    std::printf("%-24s | %10s %10s | %10s %10s | %10s %10s\n", "", "ours", "Praat", "ours", "Praat", "ours", "Praat");
    Score allOurs, allPraat;
    std::map<QString, std::pair<Score, Score>> byNoise;
    const PitchTracker tracker;
    for (const QString &wav : wavs) {
        const QString name = wav.chopped(4);
        Truth truth{readPairs(folder + '/' + name + ".truth")};
        SoundData sound;
        QString err;
        if (!sound.load(folder + '/' + wav, &err)) {
            std::fprintf(stderr, "%s\n", qPrintable(err));
            return 1;
        }
        const PitchContour c = tracker.track(sound.samples(), sound.rate());
        // The contour's times and hz are copied into Frames so that both trackers are scored by
        // the same evaluate.
        const Score ours = evaluate({c.times, c.hz}, truth);
        const Score praat = evaluate(readPairs(folder + '/' + name + ".praat.txt"), truth);
        std::printf("%-24s | %10.2f %10.2f | %10.3f %10.3f | %10.2f %10.2f\n", qPrintable(name), ours.grossPct(),
                    praat.grossPct(), ours.medianFine(), praat.medianFine(), ours.voicingPct(), praat.voicingPct());
        allOurs.add(ours);
        allPraat.add(praat);
        // std::map keeps its keys sorted, so the summary prints "all", "all clean" and "all with
        // noise" in that order.
        auto &group = byNoise[name.contains("noise") ? QStringLiteral("all with noise") : QStringLiteral("all clean")];
        group.first.add(ours);
        group.second.add(praat);
    }
    byNoise[QStringLiteral("all")] = {allOurs, allPraat};
    std::printf("%s\n", QByteArray(96, '-').constData());
    for (const auto &[name, s] : byNoise)
        std::printf("%-24s | %10.2f %10.2f | %10.3f %10.3f | %10.2f %10.2f\n", qPrintable(name), s.first.grossPct(),
                    s.second.grossPct(), s.first.medianFine(), s.second.medianFine(), s.first.voicingPct(),
                    s.second.voicingPct());
    std::printf("(%d voiced frames scored for ours, %d for Praat)\n", allOurs.voiced, allPraat.voiced);
    // The goals: gross error at most 1 % and at most Praat's, fine error at
    // most 0.25 st, voicing error at most 5 %.
    const bool met = allOurs.grossPct() <= 1.0 && allOurs.grossPct() <= allPraat.grossPct() &&
                     allOurs.medianFine() <= 0.25 && allOurs.voicingPct() <= 5.0;
    std::printf("goals %s\n", met ? "met" : "NOT met");
    // Exit code 2 marks missed goals, while 1 marks a setup failure.
    return met ? 0 : 2;
}
