#pragma once
// The lowest and highest value of any stretch of a long series in a few
// steps, whatever the stretch's length: blocks of 4, 16, 64, ... values keep
// their extremes, so drawing one pixel column of ten minutes of sound costs
// about as much as one of a short word. Gaps (NaN, and 0 when asked) are
// left out.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

class MinMaxPyramid {
public:
    struct Range {
        float lo = INFINITY, hi = -INFINITY;
        bool empty() const { return lo > hi; }
        void add(float v)
        {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        void add(const Range &r)
        {
            lo = std::min(lo, r.lo);
            hi = std::max(hi, r.hi);
        }
    };

    template <class T> void build(const std::vector<T> &raw, bool zeroIsGap)
    {
        m_zeroIsGap = zeroIsGap;
        m_levels.clear();
        m_all = Range{};
        std::vector<Range> level((raw.size() + kFan - 1) / kFan);
        for (size_t i = 0; i < raw.size(); ++i)
            if (!isGap(raw[i]))
                level[i / kFan].add(float(raw[i]));
        while (!level.empty()) {
            std::vector<Range> up((level.size() + kFan - 1) / kFan);
            for (size_t i = 0; i < level.size(); ++i)
                up[i / kFan].add(level[i]);
            m_levels.push_back(std::move(level));
            if (up.size() <= 1) {
                for (const Range &r : up)
                    m_all.add(r);
                break;
            }
            level = std::move(up);
        }
    }

    // Extremes of raw[b, e); raw is the series Build was given.
    template <class T> Range query(const std::vector<T> &raw, size_t b, size_t e) const
    {
        Range r;
        e = std::min(e, raw.size());
        for (size_t pos = b; pos < e;) {
            // The largest block that starts here and ends inside the stretch.
            size_t level = 0, size = 1;
            while (level < m_levels.size() && pos % (size * kFan) == 0 && pos + size * kFan <= e) {
                ++level;
                size *= kFan;
            }
            if (level == 0) {
                if (!isGap(raw[pos]))
                    r.add(float(raw[pos]));
            } else {
                r.add(m_levels[level - 1][pos / size]);
            }
            pos += size;
        }
        return r;
    }
    // Extremes of the whole series.
    Range all() const { return m_all; }

private:
    static constexpr size_t kFan = 4;
    template <class T> bool isGap(T v) const { return std::isnan(v) || (m_zeroIsGap && v == 0); }

    std::vector<std::vector<Range>> m_levels; // block sizes 4, 16, 64, ...
    Range m_all;
    bool m_zeroIsGap = false;
};
