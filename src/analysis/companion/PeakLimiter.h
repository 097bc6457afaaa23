#pragma once
// Keeps a sound within full scale without audible pumping: stretching adds
// peaks above the input's (a file at -0.1 dBFS reaches 1.2 at half speed).
// The gain looks a few milliseconds ahead, so it is already down when a peak
// arrives, falls in a smooth ramp and comes back slowly; sound below the
// ceiling passes unchanged.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

class PeakLimiter {
public:
    explicit PeakLimiter(int iRate, float fCeiling = Ceiling);

    // Appends the limited output, which lags the input by Delay() samples.
    void Process(const float *pIn, size_t n, std::vector<float> *pOut);
    // Appends the held-back tail; the output is then as long as the input.
    void Flush(std::vector<float> *pOut);
    size_t Delay() const { return m_look - 1; }

    // Just under full scale, so a device's conversion to integers never clips.
    static constexpr float Ceiling = 0.99f;

private:
    void Push(float x, std::vector<float> *pOut);

    float m_ceiling;
    size_t m_look;          // the ramp's length: a few milliseconds
    double m_release;       // share of the way back to 1 per sample
    std::vector<float> m_held;   // input waiting for its gain, a ring
    std::vector<double> m_mins;  // recent window minima, a ring for the ramp's mean
    std::deque<std::pair<int64_t, double>> m_window; // candidates for the window's minimum
    double m_sum = 0;
    double m_gain = 1.0;
    int64_t m_in = 0;
};
