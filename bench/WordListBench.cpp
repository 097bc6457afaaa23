// Word list document speed: Load, reading every category and Save on lists of
// 1,000 to 100,000 words, against a bare pugixml parse and QDomDocument of
// the same file in the same run. Prints the ratios at the end.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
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
    benchmark::Shutdown();
    return 0;
}
