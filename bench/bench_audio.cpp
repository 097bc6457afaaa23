// Sound: latency from a play request to the first sample handed to the
// device, against the device buffer the program asks for (the program's own
// share is what is left beyond one buffer), on SDL's disk driver and, when a
// sound server answers, on the default device. Then peak memory while a
// 10-minute wave file plays, against a 1-second one in the same run.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/ApplicationContext.h"
#include "audio/WaveDevice.h"

namespace {

// One temporary folder is shared by every benchmark in the run and is created on first use.
// Because of this, waveFile's existence check finds files written by an earlier benchmark.
QTemporaryDir &dir()
{
    static QTemporaryDir dirItem;
    return dirItem;
}

// A 44100 Hz stereo 16-bit file of the given length, written once.
QString waveFile(int seconds)
{
    const QString path = dir().filePath(QStringLiteral("tone-%1s.wav").arg(seconds));
    // The 1-second file is requested by both the latency and the memory benchmarks, but it is
    // written only once.
    if (QFile::exists(path))
        return path;
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *sf = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    // One second of interleaved stereo: 44100 frames times 2 channels is 88200 samples.
    std::vector<short> block(size_t(info.samplerate) * 2);
    // i / 2 is the frame index, so both channels of a frame get the same sample of a 440 Hz sine
    // at amplitude 8000.
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = short(8000 * std::sin(2 * M_PI * 440.0 * double(i / 2) / info.samplerate));
    // The long file is the one-second block written 600 times: 26460000 frames of 4 bytes, about
    // 105.8 million bytes. That prints as 100 MB after integer division by 1024 * 1024.
    for (int s = 0; s < seconds; ++s)
        sf_writef_short(sf, block.data(), info.samplerate);
    sf_close(sf);
    return path;
}

// Latency is taken as the device's firstDataHandedNs() minus this value, read just before the play
// call.
qint64 steadyNs()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

// The last line starting with key wins. atol skips the whitespace after "VmRSS:" and stops at "
// kB", so "VmRSS:   12345 kB" gives 12345. The result is -1 if the file cannot be opened or the
// key never appears.
long statusKb(const char *key)
{
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long kb = -1;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0)
            kb = std::atol(line + n);
    std::fclose(f);
    return kb;
}

// Plays the short file again and again; each iteration's time is the latency.
void playLatency(benchmark::State &state, const char *driver, bool warm)
{
    // The driver is chosen through the environment before the WaveDevice exists. nullptr clears
    // the variable so SDL picks its default device.
    if (driver)
        qputenv("SDL_AUDIODRIVER", driver);
    else
        qunsetenv("SDL_AUDIODRIVER");
    qputenv("SDL_DISKAUDIOFILE", "/dev/null");
    qunsetenv("SDL_DISKAUDIODELAY"); // the disk driver keeps real time
    const QString file = waveFile(1);
    WaveDevice dev;
    setProgramWaveDevice(&dev);
    std::vector<double> latencies;
    std::vector<double> own;
    for (auto _ : state) {
        // The cold variant releases the audio before each play, so every iteration also pays for
        // opening the device.
        if (!warm)
            dev.releaseAudio();
        const qint64 t0 = steadyNs();
        playWaveFile(file);
        const qint64 t1 = steadyNs();
        if (dev.mode() != WaveDevice::Playing) {
            // Breaking here leaves latencies empty, so the summary below is skipped.
            state.SkipWithError("no sound device could be opened");
            break;
        }
        // This waits in 50 µs steps with no timeout until the device reports its first handed
        // data.
        while (dev.firstDataHandedNs() == 0)
            QThread::usleep(50);
        const double ms = double(dev.firstDataHandedNs() - t0) / 1e6;
        // SetIterationTime takes seconds, so for example 23.5 ms becomes 0.0235.
        state.SetIterationTime(ms / 1000.0);
        latencies.push_back(ms);
        // This is only the time the playWaveFile call itself took, not the wait for the device.
        own.push_back(double(t1 - t0) / 1e6);
        dev.close();
        QCoreApplication::processEvents();
    }
    if (!latencies.empty()) {
        const auto fmt = dev.outputFormat();
        // For example, 1024 frames at 44100 Hz give 23.2 ms. max(1, ...) keeps a zero rate from
        // dividing by zero.
        const double bufferMs = 1000.0 * fmt.bufferFrames / std::max(1, fmt.rate);
        std::sort(latencies.begin(), latencies.end());
        const double p50 = latencies[latencies.size() / 2];
        // With 100 iterations the index is 95; with 30 it is 28.
        const double p95 = latencies[latencies.size() * 95 / 100];
        state.counters["requested_frames"] = fmt.requestedFrames;
        state.counters["buffer_frames"] = fmt.bufferFrames;
        state.counters["buffer_ms"] = bufferMs;
        state.counters["latency_p50_ms"] = p50;
        state.counters["latency_p95_ms"] = p95;
        // This is the program's own share of the latency, printed against the goal of under 5 ms.
        state.counters["beyond_buffer_p95_ms"] = p95 - bufferMs;
        std::sort(own.begin(), own.end());
        state.counters["play_call_p50_ms"] = own[own.size() / 2];
        state.counters["play_call_max_ms"] = own.back();
        std::printf("\n[%s %s] asked %d frames, got %d (%.1f ms at %d Hz); latency p50 %.2f ms, p95 %.2f ms; "
                    "beyond one buffer (p95) %.2f ms (goal < 5); PlayWaveFile call p50 %.3f ms, max %.3f ms\n",
                    driver ? driver : "default", warm ? "warm" : "cold", fmt.requestedFrames, fmt.bufferFrames,
                    bufferMs, fmt.rate, p50, p95, p95 - bufferMs, own[own.size() / 2], own.back());
    }
    // The device is detached before dev goes out of scope at the end of the function.
    setProgramWaveDevice(nullptr);
}

void BM_PlayLatencyDisk(benchmark::State &state) { playLatency(state, "disk", true); }
void BM_PlayLatencyDiskReopen(benchmark::State &state) { playLatency(state, "disk", false); }
void BM_PlayLatencyDefault(benchmark::State &state) { playLatency(state, nullptr, true); }
// UseManualTime makes the reported time the SetIterationTime values rather than wall time around
// the loop body.
BENCHMARK(BM_PlayLatencyDisk)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayLatencyDiskReopen)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayLatencyDefault)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

// Peak resident memory while a file plays to its end on the disk driver
// running flat out, sampled every millisecond.
long peakWhilePlaying(WaveDevice &dev, const QString &file, qint64 &frames)
{
    playWaveFile(file);
    long peak = statusKb("VmRSS:");
    // The loop samples about once per millisecond until the device stops playing or has drained.
    while (dev.mode() == WaveDevice::Playing && !dev.drained()) {
        peak = std::max(peak, statusKb("VmRSS:"));
        QThread::usleep(1000);
    }
    peak = std::max(peak, statusKb("VmRSS:"));
    // The count is overwritten on each call, so after the loop it belongs to the long file.
    frames = dev.framesHanded();
    dev.close();
    return peak;
}

void BM_PeakMemoryTenMinutes(benchmark::State &state)
{
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", "/dev/null");
    // With no delay the disk driver runs flat out, so the ten-minute file plays in far less than
    // ten minutes.
    qputenv("SDL_DISKAUDIODELAY", "0");
    const QString shortFile = waveFile(1);
    const QString longFile = waveFile(600);
    WaveDevice dev;
    setProgramWaveDevice(&dev);
    long oneSecond = 0;
    long tenMinutes = 0;
    qint64 frames = 0;
    for (auto _ : state) {
        // The short file plays first in the same process, so both peaks are measured with the same
        // libraries already loaded.
        oneSecond = peakWhilePlaying(dev, shortFile, frames);
        const auto t0 = std::chrono::steady_clock::now();
        tenMinutes = peakWhilePlaying(dev, longFile, frames);
        // Only the long file's playback is timed.
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    setProgramWaveDevice(nullptr);
    // For example, 60000 kB against 50000 kB gives 1.2, exactly the goal's limit. max(1L, ...)
    // keeps a 0 or -1 reading from dividing by zero.
    const double ratio = double(tenMinutes) / double(std::max(1L, oneSecond));
    state.counters["peak_1s_kB"] = double(oneSecond);
    state.counters["peak_10min_kB"] = double(tenMinutes);
    state.counters["ratio"] = ratio;
    state.counters["frames_played"] = double(frames);
    // 44100 frames per second times 600 seconds is 26460000 frames.
    if (frames != qint64(44100) * 600)
        state.SkipWithError("the long file did not play to its end");
    std::printf("\n[memory] peak RSS playing 1 s: %ld kB; playing 10 min (%lld MB file): %ld kB; ratio %.3f "
                "(goal <= 1.2)\n",
                oneSecond, QFileInfo(longFile).size() / (1024 * 1024), tenMinutes, ratio);
}
BENCHMARK(BM_PeakMemoryTenMinutes)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The QCoreApplication is created first because playLatency processes events through it.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
