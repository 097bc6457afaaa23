// The word list window's category switch on categories of 1,000, 10,000 and
// 100,000 words, against a bare QTableView reset on the same number of rows
// in the same run. Goal: a switch (click on a category, rows painted) under
// 8 ms and flat in list size. Wall clock here, and instructions (callgrind)
// where wall clock is too noisy to compare sizes.
#include "RatioReporter.h"
#include "WordListInstructions.h"

#include "foundation/ApplicationContext.h"
#include "foundation/SettingsFile.h"
#include "wordlists/WordListCatalogue.h"
#include "wordlists/ui/WordGrid.h"
#include "wordlists/ui/WordListWindow.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

const int kSizes[] = {1000, 10000, 100000};

// A list of two categories of n words each; every other word has its sound.
struct BenchList {
    QTemporaryDir dir;
    QString file;
    explicit BenchList(int n, const QString &folder = QString())
    {
        const QString base = folder.isEmpty() ? dir.path() : folder;
        file = base + QStringLiteral("/bench-%1.xml").arg(n);
        if (!QFile::exists(file)) {
            QDir(base).mkpath(QStringLiteral("Sounds"));
            QString x = QStringLiteral("<?xml version='1.0'?><IPAWordListDef ID=\"Bench\"><GeneralInfo>"
                                       "<PhoneticFont><Name>BrenlowTarnbyIPA</Name><Size>12</Size><Bold>False</Bold>"
                                       "<Italic>False</Italic></PhoneticFont><SoundPath>Sounds</SoundPath>"
                                       "</GeneralInfo><Categories>");
            for (const char *cat : {"First", "Second"}) {
                x += QStringLiteral("<Category>") + QString::fromLatin1(cat);
                for (int i = 0; i < n; ++i)
                    x += QStringLiteral("<Word><Pitch>%1</Pitch><Phonetic>pʰɪt%2ˈæ</Phonetic><Orthographic>o"
                                        "</Orthographic><Gloss>gloss number %2</Gloss><Dialect>d</Dialect>"
                                        "<SoundFile>W%2.WAV</SoundFile><GraphicFile/></Word>")
                             .arg(i % 7 == 0 ? QStringLiteral("˥˩") : QString())
                             .arg(i);
                x += QStringLiteral("</Category>");
            }
            x += QStringLiteral("</Categories></IPAWordListDef>");
            QFile f(file);
            f.open(QIODevice::WriteOnly);
            f.write(x.toUtf8());
            for (int i = 0; i < std::min(n, 2000); i += 2) {
                QFile s(base + QStringLiteral("/Sounds/w%1.wav").arg(i));
                s.open(QIODevice::WriteOnly);
            }
        }
        setProgramFolder(base);
        appContext().settingsFile = base + QStringLiteral("/Quillet.ini");
        appContext().tempFolder = base + QStringLiteral("/");
        wordListCatalogue() = WordListTable{{QStringLiteral("Bench"), file}};
    }
};

BenchList &list(int n)
{
    static std::map<int, std::unique_ptr<BenchList>> lists;
    auto &l = lists[n];
    if (!l)
        l = std::make_unique<BenchList>(n);
    else
        BenchList(n, QFileInfo(l->file).path()); // points the program at it again
    return *l;
}

// Saved column widths are what every session after the first sees (a
// closed word list window writes them); without them each switch fits the
// Phonetic column to the category's widest word.
void setSavedWidths(bool saved)
{
    QFile::remove(appContext().settingsFile);
    if (saved)
        writeSettings({{QStringLiteral("Settings"), QStringLiteral("ColWidths0"), QStringLiteral("3200")}});
}

// The baseline: a bare view on a model of n rows with text in every cell,
// reset and painted.
class BareModel : public QAbstractTableModel {
public:
    int rows = 0;
    int rowCount(const QModelIndex &p = QModelIndex()) const override { return p.isValid() ? 0 : rows; }
    int columnCount(const QModelIndex &p = QModelIndex()) const override { return p.isValid() ? 0 : 7; }
    QVariant data(const QModelIndex &i, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("word %1").arg(i.row())) : QVariant();
    }
    void reset(int n)
    {
        beginResetModel();
        rows = n;
        endResetModel();
    }
};

struct BareView {
    BareModel model;
    QTableView view;
    explicit BareView(int n)
    {
        view.setModel(&model);
        view.resize(900, 600);
        model.reset(n);
        view.show();
        QCoreApplication::processEvents();
    }
    void step(int n)
    {
        model.reset(n);
        view.viewport()->repaint();
    }
};

struct Window {
    WordListWindow w;
    int next = 1;
    explicit Window(bool savedWidths)
    {
        setSavedWidths(savedWidths);
        w.resize(900, 600);
        w.initialize(QStringLiteral("0"));
        w.show();
        QCoreApplication::processEvents();
    }
    // A click on the other category, and its rows painted.
    void step()
    {
        w.categoryTree->setCurrentItem(w.categoryTree->topLevelItem(next));
        w.grid->view->viewport()->repaint();
        next = 1 - next;
    }
};

void BM_BareViewReset(benchmark::State &state)
{
    const int n = int(state.range(0));
    BareView bare(n);
    for (auto _ : state)
        bare.step(n);
}

void BM_Switch(benchmark::State &state)
{
    list(int(state.range(0)));
    Window win(true);
    for (auto _ : state)
        win.step();
    if (win.w.grid->model->rowCount() != state.range(0))
        state.SkipWithError("the category was not shown");
}

void BM_SwitchFittingColumns(benchmark::State &state)
{
    list(int(state.range(0)));
    Window win(false);
    for (auto _ : state)
        win.step();
}

void BM_OpenWindow(benchmark::State &state)
{
    const int n = int(state.range(0));
    list(n);
    for (auto _ : state) {
        state.PauseTiming();
        setSavedWidths(false);
        state.ResumeTiming();
        WordListWindow w;
        w.resize(900, 600);
        w.initialize(QStringLiteral("0"));
        benchmark::DoNotOptimize(w.grid->model->rowCount());
    }
}

#define SIZES Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_BareViewReset)->SIZES;
BENCHMARK(BM_Switch)->SIZES;
BENCHMARK(BM_SwitchFittingColumns)->SIZES;
BENCHMARK(BM_OpenWindow)->SIZES;

// One counted run in a child under callgrind: two switches warm up, the
// next four are counted (the result is per switch). "first": the first
// showing of the second category after the list was opened.
int countChild(const wordlist_instructions::Request &r, const QString &folder)
{
    const int steps = 4;
    if (r.what == QLatin1String("bare")) {
        BareView bare(r.words);
        bare.step(r.words);
        bare.step(r.words);
        wordlist_instructions::begin();
        for (int i = 0; i < steps; ++i)
            bare.step(r.words);
        wordlist_instructions::end();
        return 0;
    }
    BenchList l(r.words, folder);
    Window win(r.what != QLatin1String("fitting"));
    if (r.what == QLatin1String("first")) {
        // The first showing of the other category: its words are collected.
        wordlist_instructions::begin();
        win.step();
        wordlist_instructions::end();
        return win.w.grid->model->rowCount() == r.words ? 0 : 1;
    }
    win.step();
    win.step();
    wordlist_instructions::begin();
    for (int i = 0; i < steps; ++i)
        win.step();
    wordlist_instructions::end();
    return win.w.grid->model->rowCount() == r.words ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (const auto r = wordlist_instructions::request(argc, argv))
        return countChild(*r, QString::fromLocal8Bit(argv[argc - 1]));
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto t = [&](const char *name, int n) { return reporter.times.value(QStringLiteral("%1/%2").arg(name).arg(n)); };
    auto cpu = [&](const char *name, int n) {
        return reporter.cpuTimes.value(QStringLiteral("%1/%2").arg(name).arg(n));
    };

    std::printf("\nGoal: a category switch (click, rows painted) < 8 ms and flat in list size\n");
    std::printf("(instructions per switch, callgrind; wall ms from the runs above)\n");
    std::printf("%8s %14s %14s %7s %14s %14s %7s %9s %9s %9s\n", "words", "switch Ir", "bare reset Ir", "ratio",
                "first Ir", "fitting Ir", "ratio", "switch ms", "bare ms", "fit ms");
    std::map<int, double> switchIr, bareIr;
    bool counted = true, fast = true;
    for (int n : kSizes) {
        const QString folder = QFileInfo(list(n).file).path();
        const double sw = wordlist_instructions::count(QStringLiteral("switch"), n, {folder}) / 4;
        const double first = wordlist_instructions::count(QStringLiteral("first"), n, {folder});
        const double fit = wordlist_instructions::count(QStringLiteral("fitting"), n, {folder}) / 4;
        const double bare = wordlist_instructions::count(QStringLiteral("bare"), n, {folder}) / 4;
        counted = counted && sw > 0 && bare > 0 && fit > 0 && first > 0;
        switchIr[n] = sw;
        bareIr[n] = bare;
        fast = fast && cpu("BM_Switch", n) > 0 && cpu("BM_Switch", n) < 8;
        std::printf("%8d %14.0f %14.0f %7.2f %14.0f %14.0f %7.2f %9.2f %9.2f %9.2f\n", n, sw, bare, sw / bare, first,
                    fit, fit / bare, t("BM_Switch", n), t("BM_BareViewReset", n), t("BM_SwitchFittingColumns", n));
    }
    for (int n : kSizes)
        std::printf("%8d words: switch %.2f ms processor time (%.2f ms wall), bare view reset %.2f ms (%.2f ms wall)\n",
                    n, cpu("BM_Switch", n), t("BM_Switch", n), cpu("BM_BareViewReset", n), t("BM_BareViewReset", n));
    std::printf("switch: a category shown before; first: its first showing after opening (its words collected);\n"
                "fitting: before any word list window was closed, each switch fits the Phonetic column to the "
                "widest word.\n");
    // Flat: from 1,000 to 100,000 words a switch grows by no more than a
    // bare view's reset does (Qt's own row bookkeeping is linear), plus 10 %.
    const double growth = switchIr[100000] / switchIr[1000], bareGrowth = bareIr[100000] / bareIr[1000];
    const bool flat = counted && growth <= bareGrowth * 1.1;
    std::printf("growth 1k -> 100k: switch %.2fx, bare view reset %.2fx\n", growth, bareGrowth);
    // Wall clock on a machine shared by several builds includes waiting for a
    // core; the processor time of this program is what a switch costs.
    std::printf("switch < 8 ms (processor time) at every size: %s\n", wordlist_instructions::verdict(fast));
    std::printf("flat in list size (growth <= bare reset's + 10 %%): %s\n",
                counted ? wordlist_instructions::verdict(flat) : "NOT MEASURED (valgrind missing or failed)");
    std::printf("Category switch < 8 ms and flat: %s\n", wordlist_instructions::verdict(fast && flat));
    benchmark::Shutdown();
    return 0;
}
