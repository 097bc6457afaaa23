// Pitch tracking on sounds of known pitch, and each clean-up step on a
// contour built to show the fault it removes.
#include "CompanionTestSupport.h"

#include "analysis/companion/PitchPostProcess.h"
#include "analysis/companion/PitchTracker.h"
#include "analysis/companion/SoundData.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <random>
#include <gtest/gtest.h>

using namespace companiontest;

namespace {

PitchContour contour(std::vector<double> hz)
{
    PitchContour c;
    for (size_t i = 0; i < hz.size(); ++i)
        c.times.push_back(0.01 * double(i));
    c.hz = std::move(hz);
    c.confidence.assign(c.hz.size(), 1.0);
    return c;
}

// Praat's To Pitch (ac) with the tracker's settings: time and Hz of each
// frame (0 unvoiced); empty when Praat cannot be run.
std::vector<std::pair<double, double>> praatContour(const QString &wav)
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("contour.praat"));
    QFile f(script);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("form f\n sentence Wav x\nendform\nRead from file: wav$\n"
            "To Pitch (ac): 0.01, 75, 15, \"no\", 0.03, 0.45, 0.01, 0.35, 0.14, 500\n"
            "n = Get number of frames\nfor i to n\n  v = Get value in frame: i, \"Hertz\"\n"
            "  if v = undefined\n    v = 0\n  endif\n  t = Get time from frame number: i\n"
            "  appendInfoLine: t, \" \", v\nendfor\n");
    f.close();
    QProcess p;
    p.start(QStringLiteral("praat"), {QStringLiteral("--run"), script, wav});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {};
    std::vector<std::pair<double, double>> frames;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 2)
            frames.push_back({parts[0].toDouble(), parts[1].toDouble()});
    }
    return frames;
}

// The first and last voiced time of Praat's contour, or {-1, -1}.
std::pair<double, double> praatVoicedSpan(const QString &wav)
{
    double first = -1, last = -1;
    for (const auto &[t, hz] : praatContour(wav))
        if (hz > 0) {
            first = first < 0 ? t : first;
            last = t;
        }
    return {first, last};
}

} // namespace

TEST(PitchTracker, FollowsKnownContoursAtCommonRates)
{
    struct Case {
        const char *name;
        std::function<double(double)> f0;
        int rate;
    } cases[] = {
        {"low level", level(85), 22050},       {"male level", level(120), 44100},
        {"female level", level(230), 16000},    {"rising", glide(110, 190, 0.5), 22050},
        {"falling", glide(380, 200, 0.5), 48000}, {"high", level(395), 22050},
    };
    const double pad = 0.15, len = 0.5;
    for (const Case &c : cases) {
        const std::vector<float> v = vowel(len, c.rate, c.f0, pad);
        const PitchContour p = PitchTracker().track(v, c.rate);
        int voicedInside = 0, inside = 0, voicedOutside = 0, gross = 0;
        std::vector<double> errors;
        for (size_t i = 0; i < p.size(); ++i) {
            const double t = p.times[i] - pad;
            // Frames whose window reaches past the vowel's ends are left out.
            if (t > 0.03 && t < len - 0.03) {
                ++inside;
                if (!p.voiced(i))
                    continue;
                ++voicedInside;
                const double e = std::abs(semitones(p.hz[i], c.f0(t)));
                gross += e > 3.2; // 20 %
                errors.push_back(e);
            } else if (t < -0.04 || t > len + 0.04) {
                voicedOutside += p.voiced(i);
            }
        }
        ASSERT_GT(inside, 30) << c.name;
        EXPECT_EQ(voicedInside, inside) << c.name;
        EXPECT_EQ(voicedOutside, 0) << c.name;
        EXPECT_EQ(gross, 0) << c.name;
        std::sort(errors.begin(), errors.end());
        EXPECT_LT(errors[errors.size() / 2], 0.1) << c.name;
        EXPECT_LT(errors.back(), 0.5) << c.name;
    }
}

TEST(PitchTracker, NoiseAndSilenceAreUnvoiced)
{
    std::mt19937 rng(7);
    std::normal_distribution<float> n(0.f, 0.1f);
    std::vector<float> noise(22050);
    for (float &x : noise)
        x = n(rng);
    EXPECT_EQ(PitchTracker().track(noise, 22050).voicedCount(), 0u);
    EXPECT_EQ(PitchTracker().track(std::vector<float>(22050, 0.0f), 22050).voicedCount(), 0u);
    EXPECT_EQ(PitchTracker().track({}, 22050).size(), 0u);
    // Frames a hundredth of a second apart, over the whole sound.
    const PitchContour c = PitchTracker().track(noise, 22050);
    EXPECT_NEAR(c.times.back(), 1.0, 0.011);
    EXPECT_NEAR(c.times[1] - c.times[0], 0.01, 0.0002);
}

TEST(PitchTracker, RealSpeechIsNotDoubled)
{
    // Excerpts of recorded speakers (tests/companion/data/README): a woman's
    // syllable onset that YIN reads an octave high for four frames, a fall
    // into creak that Praat follows down to 111 Hz, and a man's fading
    // syllable whose first formant rings at 470 Hz, more alike over a short
    // stretch at its own period than the voice at 95 Hz. Wherever Praat finds
    // a pitch the tracker finds it too (the man's weak onset aside), in the
    // same octave.
    const struct {
        const char *name;
        int followedPercent;
    } cases[] = {{"hts2a-excerpt.wav", 90}, {"ru-do-excerpt.wav", 90}, {"hts1a-excerpt.wav", 80}};
    for (const auto &[name, followedPercent] : cases) {
        const QString wav = QStringLiteral(QUILLET_SOURCE_DIR "/tests/companion/data/") + name;
        SoundData sound;
        ASSERT_TRUE(sound.load(wav)) << name;
        const auto praat = praatContour(wav);
        ASSERT_FALSE(praat.empty()) << "praat (tools/install-deps.sh installs it) could not measure " << name;
        const PitchContour c = PitchTracker().track(sound.samples(), sound.rate());
        int praatVoiced = 0, bothVoiced = 0, gross = 0;
        for (const auto &[t, hz] : praat) {
            if (hz <= 0)
                continue;
            ++praatVoiced;
            const size_t i = size_t(std::lround(t / 0.01));
            if (i >= c.size() || !c.voiced(i))
                continue;
            ++bothVoiced;
            if (std::abs(c.hz[i] - hz) / hz > 0.2) {
                ++gross;
                ADD_FAILURE() << name << " at " << t << " s: " << c.hz[i] << " Hz, Praat " << hz;
            }
        }
        EXPECT_EQ(gross, 0) << name;
        EXPECT_GE(bothVoiced * 100, praatVoiced * followedPercent) << name;
    }
}

TEST(PitchTracker, HumBelowTheFloorIsNoVoice)
{
    // A syllable recorded over a strong 60 Hz mains hum (tests/companion/data/README):
    // YIN finds the hum plainly periodic, but it lies below the floor and its
    // octave up, 120 Hz, is no period of it. Praat calls the hum unvoiced;
    // so must the tracker, while it still follows the vowel.
    const QString wav = QStringLiteral(QUILLET_SOURCE_DIR "/tests/companion/data/da-hum-excerpt.wav");
    SoundData sound;
    ASSERT_TRUE(sound.load(wav));
    const auto praat = praatContour(wav);
    ASSERT_FALSE(praat.empty()) << "praat (tools/install-deps.sh installs it) could not measure the excerpt";
    const PitchContour c = PitchTracker().track(sound.samples(), sound.rate());
    // Frames more than 30 ms from any of Praat's voiced frames are hum alone.
    std::vector<double> praatVoiced;
    for (const auto &[t, hz] : praat)
        if (hz > 0)
            praatVoiced.push_back(t);
    ASSERT_GE(praatVoiced.size(), 10u);
    int hum = 0, humVoiced = 0, vowel = 0, vowelFollowed = 0;
    for (size_t i = 0; i < c.size(); ++i) {
        double nearest = 1e9;
        for (double t : praatVoiced)
            nearest = std::min(nearest, std::abs(t - c.times[i]));
        if (nearest > 0.03) {
            ++hum;
            humVoiced += c.voiced(i);
        } else if (nearest < 0.006) {
            ++vowel;
            vowelFollowed += c.voiced(i);
        }
    }
    EXPECT_GT(hum, 50);
    EXPECT_EQ(humVoiced, 0) << "of " << hum << " frames of hum";
    EXPECT_GE(vowelFollowed, vowel * 8 / 10);
}

TEST(PitchTracker, FadingVoiceIsFollowedAsFarAsPraatFollowsIt)
{
    // Voices that end where YIN's confidence stays under its threshold
    // (tests/companion/data/README): a man's phrase ending in a low, fading
    // vowel, periodic enough for Praat over its last 40 ms; a woman's
    // syllable whose voice drops an octave into creak for its last 30 ms; and
    // a man's phrase whose voice all but vanishes for 30 ms before its last
    // 40 ms, too irregular over one period but periodic over three.
    for (const char *name : {"ve9qrp-excerpt.wav", "nl-creak-excerpt.wav", "ve9qrp-fade-excerpt.wav"}) {
        const QString wav = QStringLiteral(QUILLET_SOURCE_DIR "/tests/companion/data/") + name;
        SoundData sound;
        ASSERT_TRUE(sound.load(wav)) << name;
        const auto [praatFirst, praatLast] = praatVoicedSpan(wav);
        ASSERT_GT(praatLast, 0) << "praat (tools/install-deps.sh installs it) could not measure " << name;
        const PitchContour c = PitchTracker().track(sound.samples(), sound.rate());
        double last = -1;
        for (size_t i = 0; i < c.size(); ++i)
            if (c.voiced(i))
                last = c.times[i];
        EXPECT_GE(last, praatLast - 0.03) << name;
        EXPECT_LE(last, praatLast + 0.05) << name;
    }
}

TEST(PitchTracker, ToneContoursReachAsFarAsPraatFollowsThem)
{
    // The word list's tone words: the dipping tone's final rise and the
    // falling tone's fall fade out in the vowel's decay, where YIN loses
    // confidence but the voice is still plainly periodic.
    const QString folder = QStringLiteral(QUILLET_PROGRAM_DIR "/WordLists/mandarin-tones/");
    for (const char *word : {"ma1", "ma2", "ma3", "ma4", "yi3", "tang4"}) {
        const QString wav = folder + word + ".wav";
        SoundData sound;
        ASSERT_TRUE(sound.load(wav)) << word;
        const auto [praatFirst, praatLast] = praatVoicedSpan(wav);
        ASSERT_GT(praatLast, 0) << "praat (tools/install-deps.sh installs it) could not measure " << word;
        const PitchContour c = PitchTracker().track(sound.samples(), sound.rate());
        double first = -1, last = -1;
        for (size_t i = 0; i < c.size(); ++i)
            if (c.voiced(i)) {
                first = first < 0 ? c.times[i] : first;
                last = c.times[i];
            }
        EXPECT_GE(last, praatLast - 0.03) << word;
        EXPECT_LE(first, praatFirst + 0.03) << word;
        // ...and no further into silence than Praat either.
        EXPECT_LE(last, praatLast + 0.05) << word;
    }
}

TEST(PitchPostProcess, OctaveJumpsComeBack)
{
    struct Case {
        const char *name;
        std::vector<double> in, out;
    } cases[] = {
        {"a lone frame an octave up", {120, 121, 244, 123, 124}, {120, 121, 122, 123, 124}},
        {"two frames an octave down", {200, 202, 102, 103, 208, 210}, {200, 202, 204, 206, 208, 210}},
        {"a steady glide stays", {100, 110, 120, 130, 140, 150}, {100, 110, 120, 130, 140, 150}},
        {"a jump left where the octave is out of range", {80, 80, 160, 80}, {80, 80, 80, 80}},
    };
    for (const Case &c : cases) {
        PitchContour p = contour(c.in);
        correctOctaveJumps(p, 75, 500);
        ASSERT_EQ(p.hz.size(), c.out.size());
        for (size_t i = 0; i < c.out.size(); ++i)
            EXPECT_NEAR(p.hz[i], c.out[i], c.out[i] * 0.03) << c.name << " frame " << i;
    }
    // With the sound's word, a long doubled run moves back as a whole where
    // the lower octave is the more periodic reading, and a true leap stays.
    {
        std::vector<double> hz(30, 110.0);
        OctaveStrengths r(hz.size(), {0.95, 0.4, 0.6});
        for (size_t i = 8; i < 20; ++i) {
            hz[i] = 220;
            r[i] = {0.8, 0.97, 0.3};
        }
        PitchContour p = contour(hz);
        correctOctaveJumps(p, 75, 500, r);
        for (size_t i = 0; i < hz.size(); ++i)
            EXPECT_NEAR(p.hz[i], 110, 1) << "doubled run, frame " << i;
        for (size_t i = 8; i < 20; ++i)
            r[i] = {0.95, 0.7, 0.3};
        PitchContour leap = contour(hz);
        correctOctaveJumps(leap, 75, 500, r);
        EXPECT_EQ(leap.hz, hz) << "a leap the sound bears out stays";
    }
    // A short stretch an octave below the rest moves up as a whole.
    PitchContour p = contour({200, 200, 200, 200, 200, 200, 200, 0, 0, 101, 101, 0, 0, 200, 200, 200, 200});
    correctStretchOctaves(p, 75, 500);
    EXPECT_DOUBLE_EQ(p.hz[9], 202);
    EXPECT_DOUBLE_EQ(p.hz[0], 200);
}

TEST(PitchPostProcess, WeakEndsOfAStretchAreUnvoicedRatherThanJumpedTo)
{
    // A voice at 100 Hz fading out: its last frames are weakly periodic only
    // at a formant's period (460 Hz), which YIN took for the pitch. Followed,
    // the contour would leap two octaves for its last frames (as it did
    // without an unvoiced choice).
    struct Case {
        const char *name;
        std::vector<std::vector<PitchCandidate>> frames;
        std::vector<double> out;
    } cases[] = {
        {"a formant at the end",
         {{{100, 0.9}}, {{100, 0.9}}, {{99, 0.85}}, {{98, 0.8}}, {{460, 0.6}}, {{455, 0.55}}},
         {100, 100, 99, 98, 0, 0}},
        {"a formant at the start",
         {{{470, 0.6}}, {{100, 0.6}, {480, 0.7}}, {{100, 0.9}}, {{101, 0.9}}, {{102, 0.9}}},
         {0, 100, 100, 101, 102}},
        {"a clear voice stays whole", {{{200, 0.6}}, {{201, 0.9}}, {{202, 0.9}}, {{203, 0.6}}}, {200, 201, 202, 203}},
        {"barely periodic throughout", {{{150, 0.3}}, {{150, 0.3}}, {{150, 0.35}}}, {0, 0, 0}},
    };
    for (const Case &c : cases) {
        std::vector<double> yin;
        for (const auto &f : c.frames)
            yin.push_back(f.back().hz);
        PitchContour p = contour(yin);
        choosePitchPath(p, 75, 500, c.frames, 0.45);
        EXPECT_EQ(p.hz, c.out) << c.name;
    }
}

TEST(PitchPostProcess, GapsIslandsAndSpikes)
{
    PitchContour gaps = contour({100, 100, 0, 0, 121, 121, 0, 0, 0, 0, 121, 0, 200});
    fillShortGaps(gaps, 3);
    EXPECT_NEAR(gaps.hz[2], 100 * std::pow(1.21, 1 / 3.0), 0.01);
    EXPECT_NEAR(gaps.hz[3], 100 * std::pow(1.21, 2 / 3.0), 0.01);
    EXPECT_EQ(gaps.hz[7], 0.0) << "a gap of four frames stays";
    EXPECT_EQ(gaps.hz[11], 0.0) << "no bridge across a jump of nine semitones";

    PitchContour islands = contour({0, 150, 150, 0, 150, 150, 150, 150, 0, 150});
    removeShortIslands(islands, 3);
    EXPECT_EQ(islands.hz, (std::vector<double>{0, 0, 0, 0, 150, 150, 150, 150, 0, 0}));

    PitchContour spikes = contour({100, 100, 140, 100, 100, 0, 90});
    medianSmooth(spikes);
    EXPECT_EQ(spikes.hz, (std::vector<double>{100, 100, 100, 100, 100, 0, 90}));
}
