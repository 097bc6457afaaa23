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
    explicit PeakLimiter(int rate, float ceiling = kCeiling);

    // Appends the limited output, which lags the input by Delay() samples.
    void process(const float *in, size_t n, std::vector<float> *out);
    // Appends the held-back tail; the output is then as long as the input.
    void flush(std::vector<float> *out);
    size_t delay() const { return m_look - 1; }

    // Just under full scale, so a device's conversion to integers never clips.
    static constexpr float kCeiling = 0.99f;

private:
    void push(float x, std::vector<float> *out);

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
