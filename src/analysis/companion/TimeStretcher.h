#pragma once
// Changes the speed of a sound and keeps its pitch (Rubber Band's finer
// engine). The sound goes in piece by piece as it is read and comes out
// piece by piece, so playing starts before the whole file is read or
// looked at, however long it is.
#include <cstdint>
#include <memory>
#include <vector>

namespace RubberBand {
class RubberBandStretcher;
}

class TimeStretcher {
public:
    // speedPercent: 50 makes the sound twice as long.
    TimeStretcher(int rate, double speedPercent);
    ~TimeStretcher();

    // Gives the next piece of input; final with (or after) the last one.
    void feed(const float *in, size_t n, bool final);
    // Appends the output made so far, lined up with the input (the
    // stretcher's own delay removed) and no longer than the input stretched.
    // After the final piece, everything is made at once.
    void take(std::vector<float> *out);

    // The whole stretched sound at once.
    static std::vector<float> stretch(const std::vector<float> &input, int rate, double speedPercent);

private:
    void process(const float *in, size_t n, bool final);
    void retrieve();

    std::unique_ptr<RubberBand::RubberBandStretcher> m_rb;
    double m_ratio = 1.0;
    size_t m_toDrop = 0;
    int64_t m_fed = 0;
    int64_t m_given = 0;
    bool m_finalSent = false;
    std::vector<float> m_pending;
};
