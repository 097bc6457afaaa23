// The learner's vowel on the chart, measured on sounds whose formants are known.
//
// 1. Accuracy: the 28 chart vowels (F1-F4 and bandwidths of the sample
//    phone table) synthesised with Praat's KlattGrid in three voices (a man's
//    pitch with the table's formants, a woman's and a child's with them
//    scaled up as their shorter vocal tracts do), measured by the vowel
//    finder and by Praat's To Formant (burg) on the same files at the same
//    formant ceiling. Goals: median F1 and F2 errors under 3 %, and no larger
//    than Praat's.
// 2. Placement: the average formants of American English vowels of
//    Hillenbrand, Getty, Clark and Wheeler (1995, J. Acoust. Soc. Am. 97,
//    3099-3111, Table V: men and women), placed after a calibration on that
//    group's own corner vowels [i], [u] and [ɑ]. Goal: each vowel lands nearer
//    its own symbol on the chart than any other vowel of the set.
//
//   bench_vowel_formants [folder]   (a folder keeps the synthesised sounds)
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "analysis/VowelFinder.h"
#include "analysis/VowelSpace.h"

namespace {

// scale multiplies each formant frequency, the three bandwidths and the fixed fifth formant;
// pitch0, pitch1 and ceiling are written unchanged into jobs.tsv.
struct Voice {
    const char *name;
    double scale; // of every formant
    double pitch0, pitch1;
    double ceiling;
};

// For example, a table F1 of 300 Hz becomes 351 Hz for the woman and 396 Hz for the child.
const Voice kVoices[] = {
    {"man", 1.0, 120, 100, 5000},
    {"woman", 1.17, 220, 200, 5500},
    {"child", 1.32, 300, 270, 6500},
};

// f holds F1 to F4 from columns 1 to 4 of phones.txt, and b holds the bandwidths from columns 5 to
// 7.
struct Phone {
    QString name;
    double f[4];
    double b[3];
};

// The chart's vowel symbols in cell order, with the centre of each cell (twips).
struct ChartVowel {
    QString symbol;
    QPointF centre;
};

// Only lines that start with "cell" and carry sym="..." are kept; the four numbers after the index
// are read as x, y, width and height. For example, "cell 3 100 200 400 300 ... sym="i"" gives a
// centre of (300, 350). A file that cannot be opened yields an empty list.
std::vector<ChartVowel> chartVowels()
{
    std::vector<ChartVowel> out;
    QFile f(QStringLiteral(QUILLET_SOURCE_DIR "/data/charts/vowels.chart"));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QRegularExpression cell(QStringLiteral("^cell\\s+\\d+\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)\\s+(\\d+).*sym=\"([^\"]+)\""));
    QTextStream in(&f);
    while (!in.atEnd()) {
        const auto m = cell.match(in.readLine());
        if (m.hasMatch())
            out.push_back({m.captured(5), QPointF(m.captured(1).toDouble() + m.captured(3).toDouble() / 2,
                                                  m.captured(2).toDouble() + m.captured(4).toDouble() / 2)});
    }
    return out;
}

std::map<QString, Phone> phoneTable()
{
    std::map<QString, Phone> out;
    QFile f(QStringLiteral(QUILLET_SOURCE_DIR "/tools/samples/phones.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QStringList w = in.readLine().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        // Lines with fewer than eight fields, comment lines and the header row are skipped; a
        // later row with the same name replaces an earlier one.
        if (w.size() < 8 || w[0].startsWith(QLatin1Char('#')) || w[0] == QLatin1String("name"))
            continue;
        Phone p;
        p.name = w[0];
        bool ok = true;
        for (int k = 0; k < 4; ++k)
            p.f[k] = w[1 + k].toDouble(&ok), ok = ok && p.f[k] > 0;
        for (int k = 0; k < 3; ++k)
            p.b[k] = w[5 + k].toDouble();
        if (ok)
            out[p.name] = p;
    }
    return out;
}

// With an even count this averages the two middle values, so {1, 2, 3, 4} gives 2.5; an empty
// vector gives NaN, which fails every comparison made on it.
double median(std::vector<double> v)
{
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

// Writes jobs.tsv with one row for each voice and chart vowel, optionally has Praat synthesise and
// measure them, and then compares VowelFinder's and Praat's F1 and F2 with the scaled table
// values.
bool accuracy(const QString &folder, bool synthesise)
{
    const std::vector<ChartVowel> vowels = chartVowels();
    const std::map<QString, Phone> phones = phoneTable();
    struct Job {
        QString file;
        QString voice;
        double f1, f2;
    };
    std::vector<Job> jobs;
    QFile tsv(folder + QStringLiteral("/jobs.tsv"));
    if (!tsv.open(QIODevice::WriteOnly))
        return false;
    QTextStream out(&tsv);
    out << "name\tf1\tf2\tf3\tf4\tf5\tb1\tb2\tb3\tpitch0\tpitch1\tceiling\n";
    for (const Voice &v : kVoices)
        for (size_t i = 0; i < vowels.size(); ++i) {
            const auto it = phones.find(vowels[i].symbol);
            if (it == phones.end())
                continue;
            const Phone &p = it->second;
            const QString name = QStringLiteral("%1-%2").arg(QLatin1String(v.name)).arg(i, 2, 10, QLatin1Char('0'));
            out << name;
            for (int k = 0; k < 4; ++k)
                out << '\t' << p.f[k] * v.scale;
            // The fifth formant is 4500 Hz times the voice scale, for example 5940 Hz for the
            // child.
            out << '\t' << 4500 * v.scale;
            for (int k = 0; k < 3; ++k)
                out << '\t' << p.b[k] * v.scale;
            out << '\t' << v.pitch0 << '\t' << v.pitch1 << '\t' << v.ceiling << '\n';
            jobs.push_back({name, QLatin1String(v.name), p.f[0] * v.scale, p.f[1] * v.scale});
        }
    out.flush();
    tsv.close();
    // N chart vowels need 3N jobs, so any chart symbol missing from the phone table stops the run
    // here.
    if (jobs.size() != 3 * vowels.size()) {
        std::fprintf(stderr, "the phone table lacks some chart vowels\n");
        return false;
    }
    // When synthesise is false, the .wav files and praat.tsv already in the folder are used.
    if (synthesise) {
        std::printf("Synthesising %zu vowels with Praat into %s ...\n", jobs.size(), qPrintable(folder));
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QStringLiteral("praat"), {QStringLiteral("--run"), QStringLiteral(QUILLET_SOURCE_DIR "/bench/vowel/vowels.praat"),
                                          tsv.fileName(), folder});
        // The timeout is 1,200,000 ms, which is 20 minutes.
        if (!p.waitForFinished(1200000) || p.exitCode() != 0) {
            std::fprintf(stderr, "praat failed or is missing (tools/install-deps.sh installs it)\n");
            return false;
        }
    }
    // The first line of praat.tsv is skipped as a header, and rows without exactly three fields
    // are ignored; a missing file leaves every Praat value NaN.
    std::map<QString, std::pair<double, double>> praat;
    QFile pf(folder + QStringLiteral("/praat.tsv"));
    if (pf.open(QIODevice::ReadOnly)) {
        QTextStream in(&pf);
        in.readLine();
        while (!in.atEnd()) {
            const QStringList w = in.readLine().split(QLatin1Char('\t'));
            if (w.size() == 3)
                praat[w[0]] = {w[1].toDouble(), w[2].toDouble()};
        }
    }

    std::map<QString, std::array<std::vector<double>, 4>> errors; // per voice: ours F1, F2, Praat F1, F2
    std::printf("\n%-9s %-4s | %6s %6s | %6s %6s | %6s %6s\n", "file", "", "F1", "F2", "ours1", "ours2", "praat1",
                "praat2");
    for (const Job &j : jobs) {
        const VowelMeasurement m = VowelFinder::measureFile(folder + QLatin1Char('/') + j.file + QStringLiteral(".wav"));
        // count is checked before operator[] so that files without a Praat result do not add
        // entries to the map.
        const auto pr = praat.count(j.file) ? praat[j.file] : std::pair<double, double>(NAN, NAN);
        const double o1 = m.found ? m.f1 : NAN, o2 = m.found ? m.f2 : NAN;
        const int cell = j.file.right(2).toInt();
        std::printf("%-9s %-4s | %6.0f %6.0f | %6.0f %6.0f | %6.0f %6.0f\n", qPrintable(j.file),
                    qPrintable(vowels[size_t(cell)].symbol), j.f1, j.f2, o1, o2, pr.first, pr.second);
        // A missing value counts as 100 % rather than being dropped, so a failed measurement
        // raises the median. For example, 520 Hz against 500 Hz gives 4 %.
        auto err = [](double got, double want) { return std::isnan(got) ? 100.0 : 100.0 * std::abs(got - want) / want; };
        // Each error is recorded twice, once under its voice and once under "all".
        for (const QString &key : {j.voice, QStringLiteral("all")}) {
            errors[key][0].push_back(err(o1, j.f1));
            errors[key][1].push_back(err(o2, j.f2));
            errors[key][2].push_back(err(pr.first, j.f1));
            errors[key][3].push_back(err(pr.second, j.f2));
        }
    }
    std::printf("\nMedian error, %%     | ours F1  Praat F1 | ours F2  Praat F2\n");
    for (const QString &key : {QStringLiteral("man"), QStringLiteral("woman"), QStringLiteral("child"), QStringLiteral("all")}) {
        const auto &e = errors[key];
        std::printf("%-19s | %7.2f  %7.2f  | %7.2f  %7.2f\n", qPrintable(key), median(e[0]), median(e[2]),
                    median(e[1]), median(e[3]));
    }
    const auto &all = errors[QStringLiteral("all")];
    // Only the "all" medians decide the goals; the rows for each voice are for information.
    const bool under = median(all[0]) < 3.0 && median(all[1]) < 3.0;
    const bool notWorse = median(all[0]) <= median(all[2]) && median(all[1]) <= median(all[3]);
    std::printf("\nGoal: median F1 and F2 error under 3 %%: %s\n", under ? "holds" : "DOES NOT HOLD");
    std::printf("Goal: median F1 and F2 error no larger than Praat's To Formant (burg): %s\n",
                notWorse ? "holds" : "DOES NOT HOLD");
    return under && notWorse;
}

// Hillenbrand et al. (1995), Table V: average F1 and F2 (Hz) of the steady
// state, for the eleven monophthongs that are chart vowels (the rhotic
// vowel of "heard" is not on the chart).
struct GroupVowel {
    const char *symbol;
    double f1, f2;
};

const GroupVowel kMen[] = {
    {"i", 342, 2322}, {"ɪ", 427, 2034}, {"e", 476, 2089}, {"ɛ", 580, 1799}, {"æ", 588, 1952}, {"ɑ", 768, 1333},
    {"ɔ", 652, 997},  {"o", 497, 910},  {"ʊ", 469, 1122}, {"u", 378, 997},  {"ʌ", 623, 1200},
};
const GroupVowel kWomen[] = {
    {"i", 437, 2761}, {"ɪ", 483, 2365}, {"e", 536, 2530}, {"ɛ", 731, 2058}, {"æ", 669, 2349}, {"ɑ", 936, 1551},
    {"ɔ", 781, 1136}, {"o", 555, 1035}, {"ʊ", 519, 1225}, {"u", 459, 1105}, {"ʌ", 753, 1426},
};

// Calibrates a VowelSpace on each group's i, u and ɑ, maps every vowel through quadrilateralPoint
// onto the chart area spanned by the centres of i, u, a and ɑ, and checks which of the group's 11
// symbols is nearest.
bool placement()
{
    const std::vector<ChartVowel> vowels = chartVowels();
    std::map<QString, QPointF> at;
    for (const ChartVowel &v : vowels)
        at[v.symbol] = v.centre;
    // at's operator[] inserts a (0, 0) point for any symbol that is not on the chart.
    const std::array<QPointF, 4> quad = {at[QStringLiteral("i")], at[QStringLiteral("u")], at[QStringLiteral("a")],
                                         at[QStringLiteral("ɑ")]};
    bool all = true;
    // Each array has 11 entries, which the fixed loop counts of 11 below rely on.
    for (const auto &[group, set] : {std::pair<const char *, const GroupVowel *>("men", kMen), {"women", kWomen}}) {
        std::map<QString, FormantPair> f;
        for (int i = 0; i < 11; ++i)
            f[QString::fromUtf8(set[i].symbol)] = {set[i].f1, set[i].f2};
        bool ok = false;
        const VowelSpace space = VowelSpace::calibrated({{VowelSpace::CloseFront, f[QStringLiteral("i")]},
                                                         {VowelSpace::CloseBack, f[QStringLiteral("u")]},
                                                         {VowelSpace::OpenBack, f[QStringLiteral("ɑ")]}},
                                                        &ok);
        std::printf("\n%s, calibrated on i, u, ɑ: each vowel's place and the nearest symbol of the set\n", group);
        int right = 0;
        for (int i = 0; i < 11; ++i) {
            const QString sym = QString::fromUtf8(set[i].symbol);
            const QPointF p = quadrilateralPoint(quad, space.place(set[i].f1, set[i].f2));
            QString nearest;
            // The search covers only the group's 11 symbols, not the whole chart; on a tie the
            // earlier symbol is kept because the comparison is strict.
            double best = 1e300;
            for (int j = 0; j < 11; ++j) {
                const QPointF d = p - at[QString::fromUtf8(set[j].symbol)];
                const double dist = std::hypot(d.x(), d.y());
                if (dist < best) {
                    best = dist;
                    nearest = QString::fromUtf8(set[j].symbol);
                }
            }
            const QPointF own = p - at[sym];
            std::printf("  %-3s F1 %4.0f F2 %4.0f -> (%5.0f, %5.0f) twips, %4.0f from its symbol, nearest %s %s\n",
                        qPrintable(sym), set[i].f1, set[i].f2, p.x(), p.y(), std::hypot(own.x(), own.y()),
                        qPrintable(nearest), nearest == sym ? "" : "(MISPLACED)");
            right += nearest == sym;
        }
        std::printf("  %d of 11 nearer their own symbol\n", right);
        // The goal requires 11 of 11 in both groups.
        all = all && right == 11;
    }
    std::printf("\nGoal: after corner calibration every vowel is nearer its own symbol than any other: %s\n",
                all ? "holds" : "DOES NOT HOLD");
    return all;
}

} // namespace

// A folder argument keeps the sounds; synthesis runs when no folder is given or the folder lacks
// praat.tsv, so a second run on the same folder reuses the earlier sounds and Praat results.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    const bool given = argc > 1;
    const QString folder = given ? QString::fromLocal8Bit(argv[1]) : tmp.path();
    QDir().mkpath(folder);
    const bool synth = !given || !QFile::exists(folder + QStringLiteral("/praat.tsv"));
    const bool a = accuracy(folder, synth);
    const bool p = placement();
    // Both tests always run before the exit code is chosen, so both reports are printed even if
    // the first test fails.
    return a && p ? 0 : 1;
}
