#include "SampleSegments.h"

#include <algorithm>

VowelFrame findVowelFrame(const SampleWave &w)
{
    VowelFrame f;
    // By the level between 100 Hz and 1 kHz, where vowels are strong and
    // hiss or a voice bar is weak.
    std::vector<double> level;
    for (double t = 0; t + 0.01 <= w.seconds(); t += 0.01)
        level.push_back(w.bandLevel(t, t + 0.01, 100, 1000));
    const double top = level.empty() ? 0 : *std::max_element(level.begin(), level.end());
    std::vector<Span> vowels, spans;
    for (size_t i = 0; i < level.size(); ++i) {
        if (level[i] < top - 12.0)
            continue;
        if (!spans.empty() && spans.back().to > i * 0.01 - 1e-9)
            spans.back().to = (i + 1) * 0.01;
        else
            spans.push_back({i * 0.01, (i + 1) * 0.01});
    }
    for (const Span &s : spans)
        if (s.length() >= 0.12)
            vowels.push_back(s);
    if (vowels.size() < 2)
        return f;
    f.before = vowels.front();
    f.after = vowels.back();
    f.gap = {f.before.to, f.after.from};
    f.ok = f.gap.length() > 0;
    return f;
}

double bandPeak(const SampleWave &w, Span span, double lo, double hi)
{
    double peak = -200;
    for (double t = span.from; t + 0.005 <= span.to + 1e-9; t += 0.0025)
        peak = std::max(peak, w.bandLevel(t, t + 0.005, lo, hi));
    return peak;
}

double voicedShare(const SampleWave &w, Span span)
{
    const double frames = std::max(1.0, (span.length() - 0.02) / 0.01);
    // The pitch frames are 30 ms long: look 10 ms either side.
    // A voice in the speaking range: narrow noise can look periodic at its
    // own centre frequency, far above.
    int voiced = 0;
    for (const PitchFrame &p : w.pitch(span.from - 0.01, span.to + 0.01, 0.6, true))
        voiced += p.hz >= 50 && p.hz <= 200;
    return std::min(1.0, voiced / frames);
}

Harmonics harmonicsAt(const SampleWave &w, double t)
{
    Harmonics h;
    h.f0 = median(hz(w.pitch(t - 0.05, t + 0.05, 0.45, true)));
    if (h.f0 > 0)
        h.h1h2 = w.componentLevel(t - 0.03, t + 0.03, h.f0) - w.componentLevel(t - 0.03, t + 0.03, 2 * h.f0);
    return h;
}

QString cellFile(const char *part, int cell, char ending)
{
    return QStringLiteral("%1-%2%3").arg(QLatin1String(part)).arg(cell, 2, 10, QLatin1Char('0')).arg(QLatin1Char(ending));
}
