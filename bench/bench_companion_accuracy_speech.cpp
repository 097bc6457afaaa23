// Pitch of the analysis companion on real recorded speech, beside Praat's
// To Pitch (ac) with the same settings (10 ms step, 75-500 Hz). Where the two
// differ by more than 20 %, Praat's cc and SHS trackers say who is right.
// The shipped Mandarin word list's sounds are measured too, for the ends of
// their tone contours.
//
//   bench_companion_accuracy_speech [speech set folder] [-v] [--refs FOLDER]
//
// The speech set is what tools/speech-set/fetch.sh caches (by default in
// ~/.cache/quillet/speech-set). -v lists every gross error and cut contour.
// --refs keeps Praat's measurements in FOLDER and reuses them next time
// (Praat takes minutes where the tracker takes a second).
#include "analysis/companion/PitchTracker.h"
#include "analysis/companion/SoundData.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

// Praat's frames of one sound: time and the three trackers' Hz (0 unvoiced).
struct Reference {
    std::vector<double> t, ac, cc, shs;
};

Reference readReference(const QString &path)
{
    Reference r;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return r;
    QTextStream in(&file);
    double t, a, c, s;
    while (true) {
        in >> t >> a >> c >> s;
        if (in.status() != QTextStream::Ok)
            break;
        r.t.push_back(t);
        r.ac.push_back(a);
        r.cc.push_back(c);
        r.shs.push_back(s);
    }
    return r;
}

bool near(double a, double b) { return a > 0 && b > 0 && std::abs(a - b) / b <= 0.2; }

// Our contour at time t: between two voiced frames that agree, in between
// (in log Hz); otherwise the nearest frame.
double oursAt(const PitchContour &c, double t)
{
    if (c.size() < 2)
        return 0;
    const double step = c.times[1] - c.times[0];
    const double x = (t - c.times[0]) / step;
    const long k0 = std::clamp(long(std::floor(x)), 0L, long(c.size()) - 1);
    const long k1 = std::min(k0 + 1, long(c.size()) - 1);
    const double a = c.hz[size_t(k0)], b = c.hz[size_t(k1)];
    if (near(a, b)) {
        const double w = std::clamp(x - double(k0), 0.0, 1.0);
        return std::exp((1 - w) * std::log(a) + w * std::log(b));
    }
    return x - double(k0) < 0.5 ? a : b;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return NAN;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// How a voiced stretch of Praat's (ac) is followed by another track.
struct Ends {
    std::vector<double> lateness; // seconds the other starts after Praat
    int runs = 0, missed = 0, cutShort = 0;
};

// A track "cuts a contour short" when it stops voicing more than this
// before Praat does, while the second reference (cc) follows Praat to its end.
constexpr double kCutSeconds = 0.03;

struct Tally {
    long frames = 0, bothVoiced = 0, grossOurs = 0, grossPraat = 0, grossOpen = 0, doubled = 0;
    // Gross errors that both of Praat's other trackers lay on one side.
    long grossOursByBoth = 0, grossPraatByBoth = 0;
    long acVoiced = 0, missed = 0, extra = 0, ccDisagree = 0;
    std::vector<double> fine;
    Ends ours, cc;
    void add(const Tally &o)
    {
        frames += o.frames;
        bothVoiced += o.bothVoiced;
        grossOurs += o.grossOurs;
        grossPraat += o.grossPraat;
        grossOpen += o.grossOpen;
        grossOursByBoth += o.grossOursByBoth;
        grossPraatByBoth += o.grossPraatByBoth;
        doubled += o.doubled;
        acVoiced += o.acVoiced;
        missed += o.missed;
        extra += o.extra;
        ccDisagree += o.ccDisagree;
        fine.insert(fine.end(), o.fine.begin(), o.fine.end());
        for (auto [a, b] : {std::pair{&ours, &o.ours}, std::pair{&cc, &o.cc}}) {
            a->lateness.insert(a->lateness.end(), b->lateness.begin(), b->lateness.end());
            a->runs += b->runs;
            a->missed += b->missed;
            a->cutShort += b->cutShort;
        }
    }
    double pct(long n, long of) const { return of ? 100.0 * double(n) / double(of) : 0.0; }
    double oursDisagreePct() const { return pct(missed + extra, frames); }
    double ccDisagreePct() const { return pct(ccDisagree, frames); }
};

bool g_verbose = false;

// Follows each of Praat's voiced stretches of 5 frames or more in `other`
// (sampled at Praat's frame times).
void followRuns(const QString &name, const Reference &r, const std::vector<double> &other, Ends &e, const char *who)
{
    const size_t n = r.ac.size();
    for (size_t b = 0; b < n;) {
        if (r.ac[b] <= 0) {
            ++b;
            continue;
        }
        size_t end = b;
        while (end < n && r.ac[end] > 0)
            ++end;
        if (end - b >= 5) {
            ++e.runs;
            // The other's first and last voiced frame from 5 frames before
            // the stretch to 5 after it.
            long first = -1, last = -1;
            for (size_t i = b >= 5 ? b - 5 : 0; i < std::min(n, end + 5); ++i)
                if (other[i] > 0) {
                    if (first < 0)
                        first = long(i);
                    last = long(i);
                }
            if (first < 0 || first >= long(end) || last < long(b)) {
                ++e.missed;
            } else {
                e.lateness.push_back(r.t[size_t(first)] - r.t[b]);
                const double cut = r.t[end - 1] - r.t[size_t(last)];
                // cc voiced at Praat's last frame: both of Praat's trackers follow the voice there.
                if (cut > kCutSeconds && r.cc[end - 1] > 0) {
                    ++e.cutShort;
                    if (g_verbose)
                        std::printf("  %s cuts %s short: ends %.3f s, Praat %.3f s\n", who, qPrintable(name),
                                    r.t[size_t(last)], r.t[end - 1]);
                }
            }
        }
        b = end;
    }
}

Tally compare(const QString &name, const PitchContour &c, const Reference &r)
{
    Tally s;
    std::vector<double> ours(r.t.size());
    for (size_t i = 0; i < r.t.size(); ++i)
        ours[i] = oursAt(c, r.t[i]);
    for (size_t i = 0; i < r.t.size(); ++i) {
        const double o = ours[i], a = r.ac[i];
        ++s.frames;
        s.acVoiced += a > 0;
        s.missed += a > 0 && o <= 0;
        s.extra += a <= 0 && o > 0;
        s.ccDisagree += (a > 0) != (r.cc[i] > 0);
        if (a <= 0 || o <= 0)
            continue;
        ++s.bothVoiced;
        if (near(o, a)) {
            s.fine.push_back(std::abs(12.0 * std::log2(o / a)));
            continue;
        }
        const bool sideAc = near(r.cc[i], a) || near(r.shs[i], a);
        const bool sideOurs = near(r.cc[i], o) || near(r.shs[i], o);
        s.grossOursByBoth += near(r.cc[i], a) && near(r.shs[i], a);
        s.grossPraatByBoth += near(r.cc[i], o) && near(r.shs[i], o);
        if (sideAc && !sideOurs) {
            ++s.grossOurs;
            s.doubled += o > a * 1.8 && o < a * 2.2;
        } else if (sideOurs && !sideAc) {
            ++s.grossPraat;
        } else {
            ++s.grossOpen;
        }
        if (g_verbose)
            std::printf("  gross %s %.2f s: ours %.1f, ac %.1f, cc %.1f, shs %.1f\n", qPrintable(name), r.t[i], o, a,
                        r.cc[i], r.shs[i]);
    }
    followRuns(name, r, ours, s.ours, "ours");
    followRuns(name, r, r.cc, s.cc, "cc");
    return s;
}

bool runPraat(const QString &in, const QString &out)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral("praat"),
            {QStringLiteral("--run"), QStringLiteral(QUILLET_SOURCE_DIR "/bench/companion/speech_reference.praat"),
             in, out});
    return p.waitForFinished(1800000) && p.exitCode() == 0;
}

// Speech set recordings are grouped by source (and by language for the
// syllables); the word list's sounds one by one.
QString groupOf(const QString &name)
{
    const QStringList parts = name.split('-');
    if (parts[0] == QLatin1String("klettres") && parts.size() > 1)
        return parts[0] + '-' + parts[1];
    if (parts[0] == QLatin1String("alsa"))
        return parts[0];
    return name;
}

struct SetResult {
    std::map<QString, Tally> groups;
    Tally all;
    double oursSeconds = 0, praatSeconds = 0, audioSeconds = 0;
};

bool measure(const QString &folder, const QString &refsPath, bool byFile, SetResult &res)
{
    QTemporaryDir tmp;
    const QDir refs(refsPath.isEmpty() ? tmp.path() : refsPath);
    std::printf("Praat's trackers on %s ...\n", qPrintable(folder));
    std::fflush(stdout);
    if (!refs.exists(QStringLiteral("times.txt")) && !(refs.mkpath(QStringLiteral(".")) && runPraat(folder, refs.path()))) {
        std::fprintf(stderr, "praat failed or is missing (tools/install-deps.sh installs it)\n");
        return false;
    }
    QFile times(refs.path() + QStringLiteral("/times.txt"));
    if (times.open(QIODevice::ReadOnly))
        for (const QByteArray &line : times.readAll().split('\n'))
            if (line.contains(' '))
                res.praatSeconds += line.split(' ').last().toDouble();
    const PitchTracker tracker;
    for (const QString &wav : QDir(folder).entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name)) {
        const QString name = wav.chopped(4);
        SoundData sound;
        QString err;
        if (!sound.load(folder + '/' + wav, &err)) {
            std::fprintf(stderr, "%s\n", qPrintable(err));
            return false;
        }
        QElapsedTimer timer;
        timer.start();
        const PitchContour c = tracker.track(sound.samples(), sound.rate());
        res.oursSeconds += double(timer.nsecsElapsed()) * 1e-9;
        res.audioSeconds += double(sound.samples().size()) / sound.rate();
        const Tally t = compare(name, c, readReference(refs.path() + '/' + name + QStringLiteral(".ref.txt")));
        res.groups[byFile ? name : groupOf(name)].add(t);
        res.all.add(t);
    }
    return res.all.frames > 0;
}

void printTable(const SetResult &res)
{
    std::printf("%-20s %7s | %6s %6s %6s %7s | %7s | %6s %6s %6s | %6s %6s | %7s %7s\n", "", "voiced", "gross%",
                "", "", "", "fine", "voicing disagree %", "", "", "onset ms", "", "cut short", "");
    std::printf("%-20s %7s | %6s %6s %6s %7s | %7s | %6s %6s %6s | %6s %6s | %7s %7s\n", "recordings", "both",
                "ours", "Praat", "open", "doubled", "st", "ours", "missed", "cc", "ours", "cc", "ours", "cc");
    auto row = [](const QString &name, const Tally &t) {
        std::printf("%-20s %7ld | %6.2f %6.2f %6.2f %7ld | %7.3f | %6.2f %6.2f %6.2f | %6.1f %6.1f | %3d/%-3d %3d/%-3d\n",
                    qPrintable(name), t.bothVoiced, t.pct(t.grossOurs, t.bothVoiced),
                    t.pct(t.grossPraat, t.bothVoiced), t.pct(t.grossOpen, t.bothVoiced), t.doubled,
                    median(t.fine), t.oursDisagreePct(), t.pct(t.missed, t.acVoiced), t.ccDisagreePct(),
                    1000 * median(t.ours.lateness), 1000 * median(t.cc.lateness), t.ours.cutShort, t.ours.runs,
                    t.cc.cutShort, t.cc.runs);
    };
    for (const auto &[name, t] : res.groups)
        row(name, t);
    std::printf("%s\n", QByteArray(150, '-').constData());
    row(QStringLiteral("all"), res.all);
}

bool goal(const char *text, bool holds)
{
    std::printf("goal: %-100s %s\n", text, holds ? "holds" : "DOES NOT HOLD");
    return holds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                     QStringLiteral("/quillet/speech-set");
    QString refs;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "-v")
            g_verbose = true;
        else if (QByteArray(argv[i]) == "--refs" && i + 1 < argc)
            refs = QString::fromLocal8Bit(argv[++i]);
        else
            folder = QString::fromLocal8Bit(argv[i]);
    }
    if (QDir(folder).entryList({QStringLiteral("*.wav")}, QDir::Files).isEmpty()) {
        std::fprintf(stderr, "no speech set in %s: run tools/speech-set/fetch.sh first\n", qPrintable(folder));
        return 1;
    }
    SetResult speech;
    if (!measure(folder, refs.isEmpty() ? refs : refs + QStringLiteral("/speech"), false, speech))
        return 1;
    std::printf("\nReal speech (gross errors attributed by either of Praat's cc and SHS; cut short: stretches where the\n"
                "track stops voicing over %.0f ms before Praat's ac while cc follows it to the end)\n",
                kCutSeconds * 1000);
    printTable(speech);
    const Tally &a = speech.all;
    std::printf("%ld frames, %ld voiced by Praat (ac), %ld voiced by both; %.1f s of speech\n", a.frames, a.acVoiced,
                a.bothVoiced, speech.audioSeconds);
    std::printf("time: ours %.3f s, Praat's To Pitch (ac) %.3f s (%.2fx)\n\n", speech.oursSeconds,
                speech.praatSeconds, speech.praatSeconds / std::max(1e-9, speech.oursSeconds));

    // The shipped word list's tone words (synthesised and retoned, so not
    // part of the real-speech figures): the ends of their contours.
    const QString words = QStringLiteral(QUILLET_PROGRAM_DIR "/WordLists/mandarin-tones");
    SetResult tones;
    const bool haveTones = QDir(words).exists() && measure(words, refs.isEmpty() ? refs : refs + QStringLiteral("/words"), true, tones);
    if (haveTones) {
        std::printf("\nThe Mandarin word list's sounds\n");
        printTable(tones);
        std::printf("\n");
    } else {
        std::printf("(no Mandarin word list sounds in %s: build the wordlist_sounds target)\n\n", qPrintable(words));
    }

    bool met = true;
    met &= goal("gross errors at most 0.3 % of both-voiced frames", a.pct(a.grossOurs, a.bothVoiced) <= 0.3);
    // A frame is a side's error when Praat's cc and SHS both side with the
    // other; the table above counts it when either does and neither sides
    // with the first, which is stricter, and is shown beside it.
    std::printf("gross errors with cc and SHS both deciding: ours %ld, Praat's %ld; with either deciding: ours %ld, "
                "Praat's %ld\n",
                a.grossOursByBoth, a.grossPraatByBoth, a.grossOurs, a.grossPraat);
    met &= goal("gross errors no more than Praat's (cc and SHS both deciding)", a.grossOursByBoth <= a.grossPraatByBoth);
    met &= goal("fine error at most 0.1 semitone (median)", median(a.fine) <= 0.1);
    met &= goal("voicing disagreement with Praat (ac) at most Praat's own (ac against cc)",
                a.oursDisagreePct() <= a.ccDisagreePct());
    met &= goal("no contour cut short where Praat follows it", a.ours.cutShort == 0);
    if (haveTones)
        met &= goal("no tone contour of the word list cut short where Praat follows it", tones.all.ours.cutShort == 0);
    std::printf("goals %s\n", met ? "met" : "NOT met");
    return met ? 0 : 2;
}
