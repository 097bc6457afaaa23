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
    // dSpeedPercent: 50 makes the sound twice as long.
    TimeStretcher(int iRate, double dSpeedPercent);
    ~TimeStretcher();

    // Gives the next piece of input; bFinal with (or after) the last one.
    void Feed(const float *pIn, size_t n, bool bFinal);
    // Appends the output made so far, lined up with the input (the
    // stretcher's own delay removed) and no longer than the input stretched.
    // After the final piece, everything is made at once.
    void Take(std::vector<float> *pOut);

    // The whole stretched sound at once.
    static std::vector<float> Stretch(const std::vector<float> &input, int iRate, double dSpeedPercent);

private:
    void Process(const float *pIn, size_t n, bool bFinal);
    void Retrieve();

    std::unique_ptr<RubberBand::RubberBandStretcher> m_rb;
    double m_ratio = 1.0;
    size_t m_toDrop = 0;
    int64_t m_fed = 0;
    int64_t m_given = 0;
    bool m_finalSent = false;
    std::vector<float> m_pending;
};
