#include "analysis/companion/PeakLimiter.h"

#include <algorithm>
#include <cmath>

PeakLimiter::PeakLimiter(int rate, float ceiling)
    : m_ceiling(ceiling)
{
    // 5 ms down, about 150 ms back up: quick enough to catch a stretched
    // peak, slow enough not to follow each period of the voice.
    m_look = size_t(std::max(2, rate / 200));
    m_release = 1.0 - std::exp(-1.0 / (0.15 * std::max(rate, 1)));
    m_held.assign(m_look, 0.0f);
    m_mins.assign(m_look, 1.0);
    m_sum = double(m_look);
}

void PeakLimiter::process(const float *in, size_t n, std::vector<float> *out)
{
    out->reserve(out->size() + n);
    for (size_t i = 0; i < n; ++i)
        push(in[i], out);
}

void PeakLimiter::flush(std::vector<float> *out)
{
    for (size_t i = 0; i < delay(); ++i)
        push(0.0f, out);
}

void PeakLimiter::push(float x, std::vector<float> *output)
{
    // The gain this sample needs to stay under the ceiling ...
    const double a = std::abs(double(x));
    const double need = a > m_ceiling ? m_ceiling / a : 1.0;
    // ... the least of it over the last m_look samples ...
    while (!m_window.empty() && m_window.back().second >= need)
        m_window.pop_back();
    m_window.emplace_back(m_in, need);
    while (m_window.front().first <= m_in - int64_t(m_look))
        m_window.pop_front();
    const double least = m_window.front().second;
    // ... and its mean over the next m_look, which is a ramp that reaches
    // each sample's need by the time that sample goes out.
    const size_t slot = size_t(m_in % int64_t(m_look));
    m_sum += least - m_mins[slot];
    m_mins[slot] = least;
    const double ramp = std::min(1.0, m_sum / double(m_look));
    m_gain = std::min(ramp, m_gain + (1.0 - m_gain) * m_release);
    // The oldest held sample is the one this gain belongs to.
    const size_t out = size_t((m_in + 1) % int64_t(m_look));
    if (m_in >= int64_t(m_look) - 1) {
        const float y = float(double(m_held[out]) * m_gain);
        output->push_back(std::clamp(y, -m_ceiling, m_ceiling));
    }
    m_held[slot] = x;
    ++m_in;
}
