#include "analysis/companion/TimeStretcher.h"

#include <algorithm>
#include <cmath>
#include <rubberband/RubberBandStretcher.h>

using RubberBand::RubberBandStretcher;

namespace {
constexpr size_t kBlock = 1024;
} // namespace

TimeStretcher::TimeStretcher(int iRate, double dSpeedPercent)
{
    m_ratio = 100.0 / std::clamp(dSpeedPercent, 10.0, 1000.0);
    // The real-time mode needs no study of the whole sound first; its start
    // is padded and its delay dropped, so the output lines up with the input.
    m_rb = std::make_unique<RubberBandStretcher>(
        size_t(std::max(iRate, 1)), 1,
        RubberBandStretcher::OptionProcessRealTime | RubberBandStretcher::OptionEngineFiner |
            RubberBandStretcher::OptionThreadingNever,
        m_ratio, 1.0);
    m_rb->setMaxProcessSize(kBlock);
    const std::vector<float> pad(m_rb->getPreferredStartPad(), 0.0f);
    for (size_t at = 0; at < pad.size(); at += kBlock) {
        const float *p = pad.data() + at;
        m_rb->process(&p, std::min(kBlock, pad.size() - at), false);
    }
    m_toDrop = m_rb->getStartDelay();
}

TimeStretcher::~TimeStretcher() = default;

void TimeStretcher::Feed(const float *pIn, size_t n, bool bFinal)
{
    if (m_finalSent)
        return;
    Process(pIn, n, false);
    m_fed += int64_t(n);
    if (!bFinal)
        return;
    // The real-time mode keeps the last of the input in its window; silence
    // after it pushes it out, and the trim to the stretched length drops
    // what the silence made.
    const std::vector<float> tail(m_rb->getPreferredStartPad() + kBlock, 0.0f);
    m_finalSent = true;
    Process(tail.data(), tail.size(), true);
}

void TimeStretcher::Process(const float *pIn, size_t n, bool bFinal)
{
    do {
        const size_t block = std::min(kBlock, n);
        m_rb->process(&pIn, block, bFinal && block == n);
        pIn += block;
        n -= block;
        // Taken after every block: at low speeds one block makes ten of output.
        Retrieve();
    } while (n > 0);
}

void TimeStretcher::Retrieve()
{
    const int64_t wanted = std::llround(double(m_fed) * m_ratio);
    for (;;) {
        const int avail = m_rb->available();
        if (avail <= 0)
            return;
        const size_t at = m_pending.size();
        m_pending.resize(at + size_t(avail));
        float *o = m_pending.data() + at;
        m_pending.resize(at + m_rb->retrieve(&o, size_t(avail)));
        const size_t drop = std::min(m_toDrop, m_pending.size() - at);
        m_pending.erase(m_pending.begin() + long(at), m_pending.begin() + long(at + drop));
        m_toDrop -= drop;
        // The tail the stretcher adds beyond the stretched input is only
        // its filters ringing out.
        if (m_finalSent && m_given + int64_t(m_pending.size()) > wanted)
            m_pending.resize(size_t(std::max<int64_t>(0, wanted - m_given)));
    }
}

void TimeStretcher::Take(std::vector<float> *pOut)
{
    pOut->insert(pOut->end(), m_pending.begin(), m_pending.end());
    m_given += int64_t(m_pending.size());
    m_pending.clear();
}

std::vector<float> TimeStretcher::Stretch(const std::vector<float> &input, int iRate, double dSpeedPercent)
{
    std::vector<float> out;
    TimeStretcher s(iRate, dSpeedPercent);
    s.Feed(input.data(), input.size(), true);
    s.Take(&out);
    return out;
}
