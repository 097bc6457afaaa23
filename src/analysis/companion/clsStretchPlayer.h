#pragma once
// Plays a sound at a chosen speed with its pitch kept, through SDL's default
// output device. The stretching runs on a worker thread that queues each
// piece as soon as it is made, so the first sound comes out at once.
#include <QString>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

class clsStretchPlayer {
public:
    clsStretchPlayer();
    ~clsStretchPlayer();
    clsStretchPlayer(const clsStretchPlayer &) = delete;
    clsStretchPlayer &operator=(const clsStretchPlayer &) = delete;

    // Starts the sound system on a thread of its own, so that it is ready by
    // the time the first sound is (Start waits for it).
    void Prepare();
    // Stops whatever plays and starts this sound (copied) at dSpeedPercent of
    // normal speed. False, with the reason in *psError, when no output device
    // could be opened.
    bool Start(const std::vector<float> &samples, int iRate, double dSpeedPercent, QString *psError = nullptr);
    void Stop();
    // True from Start until the last sample has left the device.
    bool IsPlaying();
    // Where the sound is: seconds into the sound being played, in its own
    // time whatever the speed, from the frames the device has taken; -1 when
    // nothing plays.
    double PlayedSeconds();
    // Blocks until the play has ended (the hidden mode has nothing else to do).
    void WaitToEnd();

private:
    void CloseDevice();
    void Produce(double dSpeedPercent);

    std::vector<float> m_samples;
    int m_rate = 0;
    uint32_t m_device = 0;
    int m_deviceRate = 0;
    int m_bufferFrames = 0;
    bool m_sdlInit = false;
    std::thread m_worker;
    std::thread m_preparing;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_produced{false};
    bool m_active = false;
    int64_t m_emptySinceMs = -1;
    int64_t m_queuedFrames = 0; // of this play, under the device's lock
    double m_speed = 100;
};
