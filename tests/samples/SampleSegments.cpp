#include "SampleSegments.h"

#include <algorithm>

VowelFrame FindVowelFrame(const SampleWave &w)
{
    VowelFrame f;
    std::vector<Span> vowels;
    for (const Span &s : w.LoudSpans(25.0, 0.0))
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

double BandPeak(const SampleWave &w, Span span, double lo, double hi)
{
    double peak = -200;
    for (double t = span.from; t + 0.005 <= span.to + 1e-9; t += 0.0025)
        peak = std::max(peak, w.BandLevel(t, t + 0.005, lo, hi));
    return peak;
}

double VoicedShare(const SampleWave &w, Span span)
{
    const double frames = std::max(1.0, (span.length() - 0.02) / 0.01);
    // The pitch frames are 30 ms long: look 10 ms either side.
    return std::min(1.0, w.Pitch(span.from - 0.01, span.to + 0.01, 0.5).size() / frames);
}

Harmonics HarmonicsAt(const SampleWave &w, double t)
{
    Harmonics h;
    h.f0 = Median(Hz(w.Pitch(t - 0.05, t + 0.05)));
    if (h.f0 > 0)
        h.h1h2 = w.ComponentLevel(t - 0.03, t + 0.03, h.f0) - w.ComponentLevel(t - 0.03, t + 0.03, 2 * h.f0);
    return h;
}

QString CellFile(const char *part, int cell, char ending)
{
    return QStringLiteral("%1-%2%3").arg(QLatin1String(part)).arg(cell, 2, 10, QLatin1Char('0')).arg(QLatin1Char(ending));
}
