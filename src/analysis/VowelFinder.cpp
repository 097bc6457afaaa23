/*
 * Finds the steadiest stretch of a vowel in formant frames and reports the median pitch and
 * formants over it. find keeps frames that are voiced, within loudnessMarginDb of the loudest
 * voiced frame and carry F1 and F2. It takes the longest unbroken run of them and, inside that
 * run, the steadyS window whose Bark F1 and F2 vary least. measure analyses the samples a second
 * time when the first pass's pitch calls for a different formant ceiling.
 */
#include "analysis/VowelFinder.h"

#include <algorithm>
#include <cmath>

namespace {

double bark(double hz) { return 26.81 * hz / (1960.0 + hz) - 0.53; }

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    // Odd sizes take the middle value and even sizes the mean of the two middle ones, so {1, 3, 5,
    // 7} gives 4. Empty gives 0, so f3 stays 0 when no frame in the window had an F3.
    return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

bool usable(const FormantFrame &f, double floorDb)
{
    // F3 is not required; a frame lacking it still counts.
    return f.f0 > 0 && f.levelDb >= floorDb && f.f[0] > 0 && f.f[1] > 0;
}

} // namespace

VowelMeasurement VowelFinder::find(const std::vector<FormantFrame> &frames) const
{
    VowelMeasurement m;
    if (frames.empty()) {
        m.why = QStringLiteral("The recording is too short to hold a vowel.");
        return m;
    }
    // The value stays -200 when no frame is voiced, and the check further down treats that as no
    // vowel.
    double loudest = -200;
    for (const FormantFrame &f : frames)
        if (f.f0 > 0)
            loudest = std::max(loudest, f.levelDb);
    const double floorDb = loudest - loudnessMarginDb;
    // Frames are taken as evenly spaced; a single frame is given 5 ms.
    const double step = frames.size() > 1 ? frames[1].time - frames[0].time : 0.005;

    // The longest run of usable frames.
    size_t bestStart = 0, bestLength = 0;
    for (size_t i = 0; i < frames.size();) {
        if (!usable(frames[i], floorDb)) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < frames.size() && usable(frames[j], floorDb))
            ++j;
        // Strict > keeps the earliest of equally long runs. The outer loop then jumps past the
        // run, so each frame is looked at once.
        if (j - i > bestLength) {
            bestStart = i;
            bestLength = j - i;
        }
        i = j;
    }
    // With 10 ms frames, minimumS of 0.1 s needs a run of at least 10 usable frames.
    if (loudest <= -150 || bestLength * step < minimumS) {
        m.why = QStringLiteral("No vowel was found: say the vowel steadily for at least half a second, "
                               "close to the microphone.");
        return m;
    }

    // Within it, the window whose F1 and F2 move least (on the Bark scale).
    const size_t window = std::min(bestLength, std::max<size_t>(1, size_t(std::lround(steadyS / step))));
    size_t from = bestStart;
    double leastSpread = 1e300;
    for (size_t s = bestStart; s + window <= bestStart + bestLength; ++s) {
        double spread = 0;
        for (int k = 0; k < 2; ++k) {
            double sum = 0, sum2 = 0;
            for (size_t i = s; i < s + window; ++i) {
                const double z = bark(frames[i].f[k]);
                sum += z;
                sum2 += z * z;
            }
            const double mean = sum / window;
            // The variance of the Bark values, as the mean of squares less the square of the mean,
            // summed over F1 and F2. Strict < below keeps the earliest of equally steady windows.
            spread += sum2 / window - mean * mean;
        }
        if (spread < leastSpread) {
            leastSpread = spread;
            from = s;
        }
    }
    std::vector<double> f0, f1, f2, f3;
    for (size_t i = from; i < from + window; ++i) {
        f0.push_back(frames[i].f0);
        f1.push_back(frames[i].f[0]);
        f2.push_back(frames[i].f[1]);
        if (frames[i].f[2] > 0)
            f3.push_back(frames[i].f[2]);
    }
    m.found = true;
    m.f0 = median(f0);
    m.f1 = median(f1);
    m.f2 = median(f2);
    m.f3 = median(f3);
    m.start = frames[from].time;
    m.end = frames[from + window - 1].time;
    return m;
}

VowelMeasurement VowelFinder::measure(const std::vector<float> &samples, double rate)
{
    // The pitch of the loud part sets the ceiling; a quick pass at a
    // middling ceiling finds it.
    FormantAnalysis::Settings settings;
    std::vector<FormantFrame> frames = FormantAnalysis::analyse(samples, rate, settings);
    const VowelMeasurement first = VowelFinder().find(frames);
    if (!first.found)
        return first;
    const double ceiling = FormantAnalysis::ceilingForPitch(first.f0);
    // When the pitch calls for the default ceiling, the first pass is already the answer.
    if (ceiling == settings.ceilingHz)
        return first;
    settings.ceilingHz = ceiling;
    frames = FormantAnalysis::analyse(samples, rate, settings);
    // The second pass's result is returned as it stands, found or not.
    return VowelFinder().find(frames);
}

VowelMeasurement VowelFinder::measureFile(const QString &path)
{
    std::vector<float> samples;
    double rate = 0;
    VowelMeasurement m;
    // On a read failure, readWave's message is returned with found still false.
    if (!FormantAnalysis::readWave(path, &samples, &rate, &m.why))
        return m;
    return measure(samples, rate);
}
