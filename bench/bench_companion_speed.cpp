// Speed of pitch tracking on a 60-second recording, beside Praat's To Pitch
// on the same file in the same run (timed inside Praat, so without its start).
//
//   bench_companion_speed [folder of the accuracy set]
//
// The recording is the accuracy set's utterances one after another up to
// 60 s; without a folder they are synthesised first (needs praat).
#include "analysis/companion/PitchTracker.h"
#include "analysis/companion/SoundData.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sndfile.h>

namespace {

// Sorts a copy and takes the element at size/2, so for the seven timings below it is the fourth
// smallest.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Waits up to ten minutes; a timeout or a non-zero exit code counts as failure and prints what the
// program wrote to stderr, and stdout is only handed back on success.
bool run(const QString &program, const QStringList &args, QByteArray *out = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAllStandardError().constData());
        return false;
    }
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    // Without a folder argument, praat first synthesises the accuracy set into the temporary
    // directory, which is then read like a given folder.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
    if (argc <= 1 &&
        !run(QStringLiteral("praat"),
             {QStringLiteral("--run"), QStringLiteral(QUILLET_SOURCE_DIR "/bench/companion/synthesise.praat"), folder}))
        return 1;
    const QStringList wavs = QDir(folder).entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name);
    std::vector<float> all;
    int rate = 0;
    // Cycles through the files in name order, wrapping with the modulo, until 60 s at the last
    // file's rate are gathered; at 22050 Hz that is 1,323,000 samples.
    for (int i = 0; !wavs.isEmpty() && (rate == 0 || all.size() < size_t(60 * rate)); ++i) {
        SoundData s;
        if (!s.load(folder + '/' + wavs[i % wavs.size()]))
            return 1;
        rate = s.rate();
        all.insert(all.end(), s.samples().begin(), s.samples().end());
    }
    // Still zero only when the folder held no .wav file.
    if (rate == 0)
        return 1;
    // Cuts the last file's overshoot so the recording is exactly 60 s.
    all.resize(size_t(60 * rate));
    const QString file = tmp.path() + QStringLiteral("/sixty-seconds.wav");
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    // Written once as 16-bit WAV so that our tracker and Praat both read the same quantised file.
    SNDFILE *sf = sf_open(QFile::encodeName(file).constData(), SFM_WRITE, &info);
    sf_writef_float(sf, all.data(), sf_count_t(all.size()));
    sf_close(sf);

    // Ours: seven runs, the median; with and without reading the file.
    const PitchTracker tracker;
    std::vector<double> track, loadTrack;
    size_t voiced = 0;
    // One timer per run: the mark after loading splits it into tracking alone and load plus
    // tracking.
    for (int r = 0; r < 7; ++r) {
        QElapsedTimer t;
        t.start();
        SoundData s;
        s.load(file);
        const qint64 loaded = t.nsecsElapsed();
        voiced = tracker.track(s.samples(), s.rate()).voicedCount();
        const qint64 done = t.nsecsElapsed();
        track.push_back((done - loaded) / 1e6);
        loadTrack.push_back(done / 1e6);
    }

    // Praat: the same file, To Pitch seven times inside one run.
    const QString script = tmp.path() + QStringLiteral("/time.praat");
    QFile f(script);
    f.open(QIODevice::WriteOnly);
    // Praat reads the file once, then times only To Pitch (time step 0, floor 75 Hz, ceiling 600
    // Hz) seven times, printing each time in ms on its own line.
    f.write("form t\n sentence File x\nendform\nsnd = Read from file: file$\nfor i to 7\n selectObject: snd\n"
            " stopwatch\n p = To Pitch: 0, 75, 600\n t = stopwatch\n appendInfoLine: fixed$(t * 1000, 3)\n"
            " removeObject: p\nendfor\n");
    f.close();
    QByteArray out;
    QElapsedTimer wall;
    wall.start();
    if (!run(QStringLiteral("praat"), {QStringLiteral("--run"), script, file}, &out))
        return 1;
    // Includes praat's start-up and file reading, so it is only printed, never judged.
    const double praatProcessMs = wall.nsecsElapsed() / 1e6;
    std::vector<double> praat;
    for (const QByteArray &line : out.split('\n'))
        if (!line.trimmed().isEmpty())
            praat.push_back(line.trimmed().toDouble());
    if (praat.empty())
        return 1;

    const double ours = median(track), theirs = median(praat);
    std::printf("60 s at %d Hz, %zu voiced frames\n", rate, voiced);
    // Real-time factor is 60000 ms of audio over the ms taken: 40 ms would print 1500x.
    std::printf("ours, pitch only         %8.1f ms  (%.0fx real time)\n", ours, 60000.0 / ours);
    std::printf("ours, read file + pitch  %8.1f ms\n", median(loadTrack));
    std::printf("Praat To Pitch           %8.1f ms  (%.0fx real time; whole praat process %.0f ms for 7 runs)\n",
                theirs, 60000.0 / theirs, praatProcessMs);
    std::printf("ratio Praat / ours       %8.2f\n", theirs / ours);
    // Exit code 2 marks a missed goal, apart from 1 for a failed setup.
    const bool met = ours < 150.0 && ours < theirs;
    std::printf("goals %s (under 150 ms and faster than Praat)\n", met ? "met" : "NOT met");
    return met ? 0 : 2;
}
