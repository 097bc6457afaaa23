#pragma once
// Changes the speed of a sound and keeps its pitch (Rubber Band's finer
// engine), handing the output out piece by piece so playback can start
// before the whole sound is done.
#include <memory>
#include <vector>

namespace RubberBand {
class RubberBandStretcher;
}

class clsTimeStretcher {
public:
    // dSpeedPercent: 50 makes the sound twice as long.
    clsTimeStretcher(const std::vector<float> &input, int iRate, double dSpeedPercent);
    ~clsTimeStretcher();

    // Appends the next piece of output; false once everything has been given.
    bool Next(std::vector<float> *pOut);

    // The whole stretched sound at once.
    static std::vector<float> Stretch(const std::vector<float> &input, int iRate, double dSpeedPercent);

private:
    const std::vector<float> &m_input;
    std::unique_ptr<RubberBand::RubberBandStretcher> m_rb;
    size_t m_fed = 0;
    bool m_finalSent = false;
    bool m_done = false;
};
