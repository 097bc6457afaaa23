// Opening a word list window on a 10,000-word category, and switching
// between two such categories, against the bare Load of the same file.
#include "foundation/ApplicationContext.h"
#include "wordlists/WordListCatalogue.h"
#include "wordlists/ui/WordGrid.h"
#include "wordlists/WordListDocument.h"
#include "wordlists/ui/WordListWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

const int kWords = 10000;

struct BenchList {
    QTemporaryDir dir;
    QString file;
    BenchList()
    {
        QDir(dir.path()).mkpath(QStringLiteral("Sounds"));
        QString x = QStringLiteral("<?xml version='1.0'?><IPAWordListDef ID=\"Bench\"><GeneralInfo>"
                                   "<PhoneticFont><Name>BrenlowTarnbyIPA</Name><Size>12</Size><Bold>False</Bold>"
                                   "<Italic>False</Italic></PhoneticFont><SoundPath>Sounds</SoundPath>"
                                   "</GeneralInfo><Categories>");
        for (const char *cat : {"First", "Second"}) {
            x += QStringLiteral("<Category>") + QString::fromLatin1(cat);
            for (int i = 0; i < kWords; ++i) {
                const QString pitch = i % 7 == 0 ? QStringLiteral("˥˩") : QString();
                x += QStringLiteral("<Word><Pitch>%1</Pitch><Phonetic>pʰɪt%2ˈæ</Phonetic><Orthographic>o</Orthographic>"
                                    "<Gloss>gloss number %2</Gloss><Dialect>d</Dialect><SoundFile>W%2.WAV</SoundFile>"
                                    "<GraphicFile/></Word>")
                         .arg(pitch)
                         .arg(i);
            }
            x += QStringLiteral("</Category>");
        }
        x += QStringLiteral("</Categories></IPAWordListDef>");
        file = dir.path() + QStringLiteral("/bench.xml");
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(x.toUtf8());
        // Half of the words have their sound file.
        for (int i = 0; i < kWords; i += 2) {
            QFile s(dir.path() + QStringLiteral("/Sounds/w%1.wav").arg(i));
            s.open(QIODevice::WriteOnly);
        }
        setProgramFolder(dir.path());
        appContext().settingsFile = dir.path() + QStringLiteral("/Quillet.ini");
        appContext().tempFolder = dir.path() + QStringLiteral("/");
        wordListCatalogue() = WordListTable{{QStringLiteral("Bench"), file}};
    }
};

BenchList &list()
{
    static BenchList listItem;
    return listItem;
}

void BM_BareLoad(benchmark::State &state)
{
    const QString file = list().file;
    for (auto _ : state) {
        WordListDocument doc;
        benchmark::DoNotOptimize(doc.load(file));
        benchmark::DoNotOptimize(doc.wordsInCategory(QStringLiteral("First")));
    }
}
BENCHMARK(BM_BareLoad)->Unit(benchmark::kMillisecond);

void BM_OpenWindow(benchmark::State &state)
{
    list();
    for (auto _ : state) {
        WordListWindow w;
        w.resize(900, 600);
        w.initialize(QStringLiteral("0"));
        benchmark::DoNotOptimize(w.grid->model->rowCount());
        state.PauseTiming();
        QFile::remove(appContext().settingsFile); // every opening sizes its columns afresh
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond);

void BM_SwitchCategory(benchmark::State &state)
{
    list();
    QFile::remove(appContext().settingsFile);
    WordListWindow w;
    w.resize(900, 600);
    w.initialize(QStringLiteral("0"));
    w.show();
    QCoreApplication::processEvents();
    int i = 1;
    for (auto _ : state) {
        w.categoryTree->setCurrentItem(w.categoryTree->topLevelItem(i));
        w.grid->repaint(); // the switch includes showing the rows
        i = 1 - i;
    }
    w.close();
}
BENCHMARK(BM_SwitchCategory)->Unit(benchmark::kMillisecond);

// Where a switch spends its time: 0 the document's words, 1 refilling the
// grid, 2 sizing the columns, 3 the whole switch without painting.
void BM_SwitchParts(benchmark::State &state)
{
    list();
    QFile::remove(appContext().settingsFile);
    WordListWindow w;
    w.resize(900, 600);
    w.initialize(QStringLiteral("0"));
    WordListDocument doc;
    doc.load(list().file);
    w.show();
    int i = 0;
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0: benchmark::DoNotOptimize(doc.wordsInCategory(QStringLiteral("Second"))); break;
        case 1: w.fillGrid(QStringLiteral("Second")); break;
        case 2: w.autoSizeColumns(); break;
        case 3: w.categoryTree->setCurrentItem(w.categoryTree->topLevelItem(i = 1 - i)); break;
        }
    }
}
BENCHMARK(BM_SwitchParts)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
