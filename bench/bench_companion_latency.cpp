// How soon slowed replay is heard: from starting quillet-analysis on a
// slowed-replay list file of a 1-second word to the first sound sample
// written by SDL's disk driver, which takes sound at the pace of a real
// device. The baseline, in the same run: the program started and ended with
// no list file at all (the cost of starting any process of its size).
//
//   bench_companion_latency [runs]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sndfile.h>
#include <vector>

namespace {

const QString kProgram = QStringLiteral(QUILLET_PROGRAM_DIR "/quillet-analysis");

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Milliseconds until the file holds a sample that is not silence.
double FirstSoundMs(const QString &out, const QElapsedTimer &since, QProcess &p)
{
    qint64 seen = 0;
    while (since.elapsed() < 20000) {
        QFile f(out);
        if (f.open(QIODevice::ReadOnly) && f.size() > seen) {
            f.seek(seen);
            const QByteArray b = f.readAll();
            const qint64 at = since.nsecsElapsed();
            for (qsizetype i = 0; i + 4 <= b.size(); i += 4) {
                float v;
                memcpy(&v, b.constData() + i, 4);
                if (std::abs(v) > 1e-4f)
                    return at / 1e6;
            }
            seen += b.size() / 4 * 4;
        }
        if (p.state() == QProcess::NotRunning && f.size() == seen)
            return -1;
        QThread::usleep(200);
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 11;
    QTemporaryDir dir;
    const QString wav = dir.path() + "/word.wav", list = dir.path() + "/quillet.lst", out = dir.path() + "/out.raw";
    // A 1-second word: a vowel-like buzz at 120 Hz, 22050 Hz 16-bit as the samples are.
    std::vector<float> v(22050);
    for (size_t i = 0; i < v.size(); ++i) {
        double s = 0;
        for (int k = 1; k <= 20; ++k)
            s += std::sin(2 * M_PI * 120 * k * double(i) / 22050) / k;
        v[i] = float(0.3 * s);
    }
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *sf = sf_open(QFile::encodeName(wav).constData(), SFM_WRITE, &info);
    sf_writef_float(sf, v.data(), sf_count_t(v.size()));
    sf_close(sf);
    QFile l(list);
    l.open(QIODevice::WriteOnly);
    l.write("[Settings]\nCallingApp=Quillet\nShowWindow=Hide\n[AudioFiles]\nFile0=" + QFile::encodeName(wav) +
            "\n[Commands]\ncommand0=SelectFile(0)\ncommand1=Play(50,50,,)\ncommand2=Return(2)\n");
    l.close();

    std::vector<double> first, baseline;
    for (int r = 0; r < runs; ++r) {
        QProcess bare;
        QElapsedTimer t;
        t.start();
        bare.start(kProgram, {});
        bare.waitForFinished();
        baseline.push_back(t.nsecsElapsed() / 1e6);

        QFile::remove(out);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("SDL_AUDIODRIVER", "disk");
        env.insert("SDL_DISKAUDIOFILE", out);
        env.remove("SDL_DISKAUDIODELAY");
        env.remove("DISPLAY");
        p.setProcessEnvironment(env);
        p.setStandardErrorFile(QProcess::nullDevice());
        t.start();
        p.start(kProgram, {"-l", list});
        const double ms = FirstSoundMs(out, t, p);
        p.waitForFinished(20000);
        if (ms < 0) {
            std::fprintf(stderr, "no sound came out\n");
            return 1;
        }
        first.push_back(ms);
    }
    const double a = Median(first), b = Median(baseline);
    std::printf("first sound of a 1 s word at 50 %%: median %.1f ms, best %.1f ms over %d runs\n", a,
                *std::min_element(first.begin(), first.end()), runs);
    std::printf("baseline (start and end the program): median %.1f ms; first sound minus baseline %.1f ms\n", b,
                a - b);
    std::printf("goal (first sound within 150 ms) %s\n", a <= 150 ? "met" : "NOT met");
    return a <= 150 ? 0 : 2;
}
