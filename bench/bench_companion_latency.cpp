// How soon slowed replay is heard: from starting quillet-analysis on a
// slowed-replay list file to the first sound sample written by SDL's disk
// driver, which takes sound at the pace of a real device. Words at every
// rate the program meets, from 8 kHz to 96 kHz, and files of the longest
// length it accepts (ten minutes), at normal and at half speed.
//
// The baseline, in the same run and on the same file: a bare SDL player
// (bench/companion/BareSdlPlayer.cpp), which opens the device, reads the
// first piece of the file and queues it, and nothing else.
//
// The disk driver writes through stdio, so the file grows in 4 KiB blocks:
// 1024 mono float samples, 128 ms at 8 kHz. A sample reaches the file up to
// a block late, which a real device does not add. The driver hands over
// whole device buffers at the pace of real time, so a sample p seen in a
// block that ends at sample n was handed over no later than
// (n - p - buffer) / rate before the block appeared. That bound is what is
// judged; the raw time the file showed the sound is printed beside it.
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
constexpr double kGoalMs = 100;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct FirstSound {
    double seenMs = -1; // when the file showed it
    double handedMs = -1; // latest time the driver can have been given it
};

// When the file first holds a sample that is not silence. bufferFrames is
// the device buffer the measured program asks for.
FirstSound findFirstSound(const QString &out, const QElapsedTimer &since, QProcess &p, int rate, int bufferFrames)
{
    FirstSound found;
    qint64 seen = 0;
    while (since.elapsed() < 20000) {
        QFile f(out);
        if (f.open(QIODevice::ReadOnly) && f.size() > seen) {
            f.seek(seen);
            const QByteArray b = f.readAll();
            const qint64 at = since.nsecsElapsed();
            const qsizetype frames = b.size() / 4;
            for (qsizetype i = 0; i < frames; ++i) {
                float v;
                memcpy(&v, b.constData() + 4 * i, 4);
                if (std::abs(v) > 1e-4f) {
                    found.seenMs = at / 1e6;
                    const double laterFrames = std::max<double>(0, double(frames - i) - bufferFrames);
                    found.handedMs = found.seenMs - 1000.0 * laterFrames / rate;
                    return found;
                }
            }
            seen += frames * 4;
        }
        if (p.state() == QProcess::NotRunning && f.size() == seen)
            return found;
        QThread::usleep(200);
    }
    return found;
}

// The device buffer each player asks for (BareSdlPlayer: 256; the
// companion: a power of two of at least 10 ms, from 64 frames).
int companionBufferFrames(int rate)
{
    int n = 64;
    while (n < 8192 && n < rate / 100)
        n *= 2;
    return n;
}

// Starts a program on the disk driver and measures its first sound; the
// program is ended once it has been heard.
FirstSound measure(const QString &program, const QStringList &args, const QString &out, int rate, int bufferFrames)
{
    QFile::remove(out);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SDL_AUDIODRIVER", "disk");
    env.insert("SDL_DISKAUDIOFILE", out);
    env.remove("SDL_DISKAUDIODELAY");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    const FirstSound ms = findFirstSound(out, t, p, rate, bufferFrames);
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished();
    }
    return ms;
}

// A vowel-like buzz at 120 Hz, 16-bit, written in pieces so ten minutes
// need no ten-minute buffer.
bool writeWord(const QString &path, int rate, double seconds)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *sf = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!sf)
        return false;
    std::vector<float> period(static_cast<size_t>(rate));
    for (size_t i = 0; i < period.size(); ++i) {
        double s = 0;
        for (int k = 1; k <= 20 && 120 * k < rate / 2; ++k)
            s += std::sin(2 * M_PI * 120 * k * double(i) / rate) / k;
        period[i] = float(0.3 * s);
    }
    for (double done = 0; done < seconds; done += 1)
        sf_writef_float(sf, period.data(), sf_count_t(period.size()));
    sf_close(sf);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    const QString out = dir.path() + "/out.raw";
    struct Case {
        int rate;
        double seconds;
        int speed;
    } cases[] = {{8000, 1, 100}, {8000, 1, 50}, {22050, 1, 50}, {44100, 1, 50}, {96000, 1, 50},
                 {22050, 600, 100}, {22050, 600, 50}, {8000, 600, 50}};
    bool met = true;
    std::printf("goal: first sound within %.0f ms at any rate and any accepted length\n", kGoalMs);
    std::printf("%8s %6s %6s | %14s %14s %14s | %22s\n", "rate", "length", "speed", "program (ms)", "bare SDL (ms)",
                "difference", "file showed it (ms)");
    for (const Case &c : cases) {
        const QString wav = dir.path() + QStringLiteral("/word-%1-%2.wav").arg(c.rate).arg(c.seconds);
        const QString list = dir.path() + "/quillet.lst";
        if (!QFile::exists(wav) && !writeWord(wav, c.rate, c.seconds))
            return 1;
        QFile l(list);
        l.open(QIODevice::WriteOnly);
        l.write("[Settings]\nCallingApp=Quillet\nShowWindow=Hide\n[AudioFiles]\nFile0=" + QFile::encodeName(wav) +
                "\n[Commands]\ncommand0=SelectFile(0)\ncommand1=Play(" + QByteArray::number(c.speed) +
                ",50,,)\ncommand2=Return(2)\n");
        l.close();
        std::vector<double> program, bare, programSeen, bareSeen;
        for (int r = 0; r < runs; ++r) {
            const FirstSound b = measure(QStringLiteral(QUILLET_BARE_PLAYER), {wav}, out, c.rate, 256);
            const FirstSound a = measure(kProgram, {"-l", list}, out, c.rate, companionBufferFrames(c.rate));
            if (a.seenMs < 0 || b.seenMs < 0) {
                std::fprintf(stderr, "no sound came out (%d Hz, %.0f s)\n", c.rate, c.seconds);
                return 1;
            }
            program.push_back(a.handedMs);
            bare.push_back(b.handedMs);
            programSeen.push_back(a.seenMs);
            bareSeen.push_back(b.seenMs);
        }
        const double a = median(program), b = median(bare);
        met = met && a < kGoalMs;
        std::printf("%8d %5.0fs %5d%% | %14.1f %14.1f %14.1f | %10.1f %10.1f %s\n", c.rate, c.seconds, c.speed, a, b,
                    a - b, median(programSeen), median(bareSeen), a < kGoalMs ? "" : "  over the goal");
    }
    std::printf("medians over %d runs each; goal %s\n", runs, met ? "met" : "NOT met");
    return met ? 0 : 2;
}
