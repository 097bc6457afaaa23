/*
 * Wraps Rubber Band's offline stretcher for one mono sound. The constructor studies the whole
 * input. Each Next call feeds blocks of up to 1024 samples until output is ready, then appends
 * that output. The input is held by reference, so its vector must outlive the stretcher.
 */
#include "analysis/companion/clsTimeStretcher.h"

#include <algorithm>
#include <rubberband/RubberBandStretcher.h>

using RubberBand::RubberBandStretcher;

namespace {
constexpr size_t kBlock = 1024;
} // namespace

clsTimeStretcher::clsTimeStretcher(const std::vector<float> &input, int iRate, double dSpeedPercent)
    : m_input(input)
{
    // Speed is clamped to 10–1000 % and turned into a time ratio: 50 % gives 2.0, doubling the
    // length.
    const double ratio = 100.0 / std::clamp(dSpeedPercent, 10.0, 1000.0);
    m_rb = std::make_unique<RubberBandStretcher>(
        size_t(std::max(iRate, 1)), 1,
        RubberBandStretcher::OptionProcessOffline | RubberBandStretcher::OptionEngineFiner |
            RubberBandStretcher::OptionThreadingNever,
        ratio, 1.0);
    m_rb->setExpectedInputDuration(input.size());
    m_rb->setMaxProcessSize(kBlock);
    // The study pass sees the whole sound, so the output lines up with the input.
    const float *p = input.data();
    m_rb->study(&p, input.size(), true);
}

clsTimeStretcher::~clsTimeStretcher() = default;

bool clsTimeStretcher::Next(std::vector<float> *pOut)
{
    // Each pass either hands out what is ready or feeds one more block; the last block is marked
    // final so the engine flushes its tail.
    while (!m_done) {
        const int avail = m_rb->available();
        if (avail > 0) {
            const size_t at = pOut->size();
            pOut->resize(at + size_t(avail));
            float *o = pOut->data() + at;
            // retrieve can return fewer samples than asked for; the vector is cut back to what was
            // actually written.
            pOut->resize(at + m_rb->retrieve(&o, size_t(avail)));
            return true;
        }
        // Without threads all work happens inside process(): once the last
        // block is in, nothing more will turn up.
        if (avail < 0 || m_finalSent) {
            m_done = true;
            break;
        }
        // With empty input the first block has n = 0 and is sent as final at once.
        const size_t n = std::min(kBlock, m_input.size() - m_fed);
        const float *in = m_input.data() + m_fed;
        m_fed += n;
        m_finalSent = m_fed >= m_input.size();
        m_rb->process(&in, n, m_finalSent);
    }
    return false;
}

std::vector<float> clsTimeStretcher::Stretch(const std::vector<float> &input, int iRate, double dSpeedPercent)
{
    std::vector<float> out;
    clsTimeStretcher s(input, iRate, dSpeedPercent);
    // Each call appends to out, until Next reports the end.
    while (s.Next(&out)) {
    }
    return out;
}
