#pragma once
// Plays a sound at a chosen speed with its pitch kept, through SDL's default
// output device. A worker thread reads, stretches and queues the sound piece
// by piece, so the first sound comes out at once whatever the sound's
// length, and the queue holds only a moment ahead of the device.
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

class StretchPlayer {
public:
    // Where a streamed sound comes from: appends up to n samples and returns
    // how many, 0 at the end. Called on the player's worker thread.
    using Source = std::function<size_t(std::vector<float> *out, size_t n)>;

    StretchPlayer();
    ~StretchPlayer();
    StretchPlayer(const StretchPlayer &) = delete;
    StretchPlayer &operator=(const StretchPlayer &) = delete;

    // Starts the sound system on a thread of its own, so that it is ready by
    // the time the first sound is (Start waits for it).
    void prepare();
    // Stops whatever plays and starts this sound (copied) at speedPercent of
    // normal speed. False, with the reason in *error, when no output device
    // could be opened.
    bool start(const std::vector<float> &samples, int rate, double speedPercent, QString *error = nullptr);
    // The same for a sound read while it plays.
    bool start(Source source, int rate, double speedPercent, QString *error = nullptr);
    void stop();
    // True from Start until the last sample has left the device.
    bool isPlaying();
    // Blocks until the play has ended, or stops it when SIGTERM or SIGINT
    // asked the program to end (the hidden mode has nothing else to do).
    void waitToEnd();
    // Where the sound is for a cursor: seconds into the sound in its own time,
    // less what still waits in the device's buffer; -1 when nothing plays.
    double playedSeconds();

    // How far the play has got, in milliseconds of the sound itself (at
    // half speed, one second of playing is 500 ms of the sound): what the
    // device has taken from the queue since Start.
    double positionMs() const;
    // Output frames the device has taken since Start.
    int64_t framesPlayed() const;

private:
    void closeDevice();
    void produce(Source source, double speedPercent);

    int m_rate = 0;
    double m_speed = 100.0;
    uint32_t m_device = 0;
    int m_deviceRate = 0;
    int m_bufferFrames = 0;
    bool m_sdlInit = false;
    std::thread m_worker;
    std::thread m_preparing;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_produced{false};
    std::atomic<int64_t> m_queuedFrames{0};
    bool m_active = false;
    int64_t m_emptySinceMs = -1;
};
