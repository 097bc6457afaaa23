// Word list document speed: Load, reading every category and Save on lists of
// 1,000 to 100,000 words, against a bare pugixml parse and QDomDocument of
// the same file in the same run. Prints the ratios at the end, and the goal
// for Load: at most 1.3 times the instructions of pugixml reading the same
// file (load_file, its default options), at every size.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"
#include "WordListInstructions.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <cstdio>
#include <pugixml.hpp>

#include "wordlists/WordListDocument.h"

namespace {

constexpr int kWordsPerCategory = 50;

QTemporaryDir &dir()
{
    static QTemporaryDir dirItem;
    return dirItem;
}

// A list of n words as the program writes it, made once per size.
QString listFile(int n)
{
    const QString path = dir().filePath(QStringLiteral("list-%1.xml").arg(n));
    if (QFile::exists(path))
        return path;
    WordListDocument doc;
    doc.loadNew(path);
    doc.setID(QStringLiteral("Benchmark %1").arg(n));
    WordTable table;
    for (int i = 0; i < n; ++i) {
        table.append({i % 7 == 0 ? QStringLiteral("˥˩") : QString(), QStringLiteral("ʃɪp%1").arg(i),
                      QStringLiteral("ship%1").arg(i), QStringLiteral("a sea vessel"), QString(),
                      QStringLiteral("Ship%1.wav").arg(i), QString()});
        if (table.size() == kWordsPerCategory || i == n - 1) {
            doc.addCategory(QStringLiteral("Category %1").arg(i / kWordsPerCategory), table);
            table.clear();
        }
    }
    doc.save();
    return path;
}

void BM_PugixmlParse(benchmark::State &state)
{
    const QByteArray path = QFile::encodeName(listFile(int(state.range(0))));
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_file(path.constData()));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_QDomDocument(benchmark::State &state)
{
    const QString path = listFile(int(state.range(0)));
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        QDomDocument doc;
        benchmark::DoNotOptimize(doc.setContent(&f));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Load(benchmark::State &state)
{
    const QString path = listFile(int(state.range(0)));
    for (auto _ : state) {
        WordListDocument doc;
        benchmark::DoNotOptimize(doc.load(path));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LoadAndReadAll(benchmark::State &state)
{
    const QString path = listFile(int(state.range(0)));
    qsizetype words = 0;
    for (auto _ : state) {
        WordListDocument doc;
        doc.load(path);
        words = 0;
        for (const QString &name : doc.categoryNames())
            words += doc.wordsInCategory(name)->size();
    }
    if (words != state.range(0))
        state.SkipWithError("not every word was read");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Save(benchmark::State &state)
{
    const QString path = listFile(int(state.range(0)));
    WordListDocument doc;
    doc.load(path);
    const QString out = dir().filePath(QStringLiteral("saved.xml"));
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.save(out));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

#define SIZES Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_PugixmlParse)->SIZES;
BENCHMARK(BM_QDomDocument)->SIZES;
BENCHMARK(BM_Load)->SIZES;
BENCHMARK(BM_LoadAndReadAll)->SIZES;
BENCHMARK(BM_Save)->SIZES;

// One counted run in a child under callgrind: a first read warms up what is
// done once per program (static tables), the second is counted.
int countChild(const wordlist_instructions::Request &r, const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    auto once = [&] {
        if (r.what == QLatin1String("pugixml")) {
            pugi::xml_document doc;
            return bool(doc.load_file(name.constData()));
        }
        WordListDocument doc;
        return doc.load(path);
    };
    if (!once())
        return 1;
    wordlist_instructions::begin();
    const bool ok = once();
    wordlist_instructions::end();
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (const auto r = wordlist_instructions::request(argc, argv))
        return countChild(*r, QString::fromLocal8Bit(argv[argc - 1]));
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto t = [&](const char *name, int n) { return reporter.times.value(QStringLiteral("%1/%2").arg(name).arg(n)); };
    std::printf("\n%8s %18s %18s %20s %14s\n", "words", "Load/pugixml", "QDom/Load", "ReadAll per word", "Save per word");
    const double readAll1k = t("BM_LoadAndReadAll", 1000) / 1000, save1k = t("BM_Save", 1000) / 1000;
    for (int n : {1000, 10000, 100000}) {
        if (t("BM_Load", n) <= 0 || t("BM_PugixmlParse", n) <= 0)
            continue;
        std::printf("%8d %18.2f %18.2f %17.2f x1k %11.2f x1k\n", n, t("BM_Load", n) / t("BM_PugixmlParse", n),
                    t("BM_QDomDocument", n) / t("BM_Load", n), (t("BM_LoadAndReadAll", n) / n) / readAll1k,
                    (t("BM_Save", n) / n) / save1k);
    }

    // The goal, in instructions (callgrind), at each size.
    std::printf("\nGoal: Load <= 1.3x the instructions of pugixml load_file on the same file, at every size\n");
    std::printf("%8s %16s %16s %8s %8s  %s\n", "words", "Load Ir", "pugixml Ir", "ratio", "wall", "goal");
    bool all = true, counted = true;
    for (int n : {1000, 10000, 100000}) {
        const QString path = listFile(n);
        const double load = wordlist_instructions::count(QStringLiteral("load"), n, {path});
        const double raw = wordlist_instructions::count(QStringLiteral("pugixml"), n, {path});
        const double wall = t("BM_PugixmlParse", n) > 0 ? t("BM_Load", n) / t("BM_PugixmlParse", n) : 0;
        if (load <= 0 || raw <= 0) {
            counted = false;
            std::printf("%8d %16s %16s %8s %8.2f  not counted (valgrind missing or failed)\n", n, "-", "-", "-", wall);
            continue;
        }
        const bool holds = load / raw <= 1.3;
        all = all && holds;
        std::printf("%8d %16.0f %16.0f %8.2f %8.2f  %s\n", n, load, raw, load / raw, wall,
                    wordlist_instructions::verdict(holds));
    }
    std::printf("Load <= 1.3x pugixml: %s\n",
                counted ? wordlist_instructions::verdict(all) : "NOT MEASURED (valgrind missing or failed)");
    benchmark::Shutdown();
    return 0;
}
