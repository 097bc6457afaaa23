#include "analysis/companion/TimeStretcher.h"

#include <algorithm>
#include <cmath>
#include <rubberband/RubberBandStretcher.h>

using RubberBand::RubberBandStretcher;

namespace {
constexpr size_t kBlock = 1024;
} // namespace

TimeStretcher::TimeStretcher(int rate, double speedPercent)
{
    m_ratio = 100.0 / std::clamp(speedPercent, 10.0, 1000.0);
    // The real-time mode needs no study of the whole sound first; its start
    // is padded and its delay dropped, so the output lines up with the input.
    m_rb = std::make_unique<RubberBandStretcher>(
        size_t(std::max(rate, 1)), 1,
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

void TimeStretcher::feed(const float *in, size_t n, bool final)
{
    if (m_finalSent)
        return;
    process(in, n, false);
    m_fed += int64_t(n);
    if (!final)
        return;
    // The real-time mode keeps the last of the input in its window; silence
    // after it pushes it out, and the trim to the stretched length drops
    // what the silence made.
    const std::vector<float> tail(m_rb->getPreferredStartPad() + kBlock, 0.0f);
    m_finalSent = true;
    process(tail.data(), tail.size(), true);
}

void TimeStretcher::process(const float *in, size_t n, bool final)
{
    do {
        const size_t block = std::min(kBlock, n);
        m_rb->process(&in, block, final && block == n);
        in += block;
        n -= block;
        // Taken after every block: at low speeds one block makes ten of output.
        retrieve();
    } while (n > 0);
}

void TimeStretcher::retrieve()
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

void TimeStretcher::take(std::vector<float> *out)
{
    out->insert(out->end(), m_pending.begin(), m_pending.end());
    m_given += int64_t(m_pending.size());
    m_pending.clear();
}

std::vector<float> TimeStretcher::stretch(const std::vector<float> &input, int rate, double speedPercent)
{
    std::vector<float> out;
    TimeStretcher s(rate, speedPercent);
    s.feed(input.data(), input.size(), true);
    s.take(&out);
    return out;
}
