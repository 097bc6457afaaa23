// The chart samples made at build time: one name per cell and button as the
// charts ask for them, readable waves in the template's format, the shipped
// coverage page in step with the files.
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "SampleRecipes.h"
#include "SampleWave.h"

#include "foundation/ApplicationContext.h"
#include "foundation/SettingsFile.h"
#include "charts/PhoneticCodePage.h"
#include "charts/ChartSymbols.h"

namespace {

// One chart part and its cell count; together the entries list every cell whose samples the tests
// expect.
struct Chart {
    const char *part;
    int cells;
};
// Consonant cell 84, the labiodental flap, follows the 84 cells of the
// original table.
const Chart kCharts[] = {{"Con", 85}, {"Vow", 28}, {"Dia", 46}, {"Sseg", 15}};

} // namespace

TEST(SampleTable, NamesEveryFileTheChartsPlayExactlyOnce)
{
    const QList<SampleRecipe> recipes = readSampleRecipes();
    QStringList listed;
    for (const SampleRecipe &r : recipes)
        listed << r.file + QStringLiteral(".wav");
    // A repeated name collapses in the set, so the two sizes differ.
    QSet<QString> unique(listed.begin(), listed.end());
    EXPECT_EQ(unique.size(), listed.size()) << "a sample is listed twice";

    QSet<QString> asked;
    for (const Chart &c : kCharts)
        for (int i = 0; i < c.cells; ++i)
            for (int button : {0, 1})
                asked << sampleFileName(QString::fromLatin1(c.part), i, button);
    // Equal sets mean no recipe names a file the charts never ask for, and no file asked for is
    // missing.
    EXPECT_EQ(unique, asked);
    // 305 names: two per cell for consonants and diacritics but one for vowels and
    // suprasegmentals, so both buttons of those cells must yield the same name.
    EXPECT_EQ(asked.size(), 85 * 2 + 28 + 46 * 2 + 15);
}

TEST(SampleFiles, EachRecipeGaveAWaveInTheTemplateFormatAndNoOtherCellHasOne)
{
    const QList<SampleRecipe> recipes = readSampleRecipes();
    ASSERT_FALSE(recipes.isEmpty());
    int shipped = 0;
    for (const SampleRecipe &r : recipes) {
        SCOPED_TRACE(r.file.toStdString());
        const QString path = samplePath(r.file);
        // No maker means the cell ships nothing, so any file there fails the test.
        if (r.maker.isEmpty()) {
            EXPECT_FALSE(QFile::exists(path)) << "a cell without a recipe has a sample";
            continue;
        }
        ++shipped;
        const SampleWave w(path);
        // ASSERT ends the whole test at the first unreadable file, unlike the EXPECTs around it.
        ASSERT_TRUE(w.ok()) << "unreadable: " << path.toStdString();
        EXPECT_EQ(w.info().format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        EXPECT_EQ(w.info().samplerate, 22050);
        EXPECT_EQ(w.info().channels, 1);
        EXPECT_GT(w.seconds(), 0.25);
        EXPECT_LT(w.seconds(), 2.5);
        // Peak of the absolute samples; 0.5 is half of full scale.
        float peak = 0;
        for (float s : w.samples())
            peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.5f) << "too quiet";
        // Short silent lead-in, so the device's start does not clip the sound.
        EXPECT_LT(std::fabs(w.samples().front()), 0.01f);
    }
    // Fails when no recipe has a maker, since the loop would then check nothing.
    EXPECT_GT(shipped, 0);
}

TEST(SampleFiles, ListeningTestNameFindsTheConsonantSample)
{
    // The chart plays "Con-07a.wav", the listening test asks for "Con-07A.wav".
    int checked = 0;
    for (const SampleRecipe &r : readSampleRecipes()) {
        if (!r.file.startsWith(QLatin1String("Con-")) || !r.file.endsWith(QLatin1Char('a')) || r.maker.isEmpty())
            continue;
        // Replaces the trailing "a" with "A.wav", so "Con-07a" becomes "Con-07A.wav".
        const QString upper = r.file.left(r.file.size() - 1) + QStringLiteral("A.wav");
        EXPECT_TRUE(fileExists(sampleDir() + upper)) << upper.toStdString();
        ++checked;
    }
    // At least one made consonant sample must have been checked, or the test proves nothing.
    EXPECT_GT(checked, 0);
}

TEST(SampleFiles, TemplateIsSilentMono16BitAt22050)
{
    const SampleWave w(sampleDir() + QStringLiteral("template.wav"));
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(w.info().format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(w.info().samplerate, 22050);
    EXPECT_EQ(w.info().channels, 1);
    EXPECT_GT(w.info().frames, 0);
    EXPECT_TRUE(std::all_of(w.samples().begin(), w.samples().end(), [](float s) { return s == 0.0f; }));
}

TEST(SampleCoverage, PageListsEveryFileWithItsStateAndTheRightTotals)
{
    QFile f(QStringLiteral(QUILLET_SOURCE_DIR "/data/help/sample-coverage.html"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(f.readAll());

    QHash<QString, bool> rows;  // file -> has a sample
    // Group 1 is the row state and group 2 the file id: letters, a dash, two digits and one of a,
    // b, A or W.
    static const QRegularExpression rowRe(QStringLiteral("<tr class=\"(has|no)-sample\" id=\"([A-Za-z]+-\\d\\d[abAW])\">"));
    for (auto it = rowRe.globalMatch(page); it.hasNext();) {
        const auto m = it.next();
        // A file id in two rows is reported; the later row's state wins in the hash.
        EXPECT_FALSE(rows.contains(m.captured(2))) << m.captured(2).toStdString();
        rows.insert(m.captured(2), m.captured(1) == QLatin1String("has"));
    }

    const QList<SampleRecipe> recipes = readSampleRecipes();
    // Equal counts, with every recipe found below, leave no extra row as long as recipe names are
    // distinct.
    EXPECT_EQ(rows.size(), recipes.size());
    QHash<QString, QSet<int>> cells, covered;
    QHash<QString, int> files, shipped;
    for (const SampleRecipe &r : recipes) {
        SCOPED_TRACE(r.file.toStdString());
        ASSERT_TRUE(rows.contains(r.file));
        EXPECT_EQ(rows.value(r.file), !r.maker.isEmpty());
        // The page's state must agree both with the recipe and with the built files.
        EXPECT_EQ(rows.value(r.file), QFile::exists(samplePath(r.file)));
        const QString part = r.file.section(QLatin1Char('-'), 0, 0);
        // The cell number is the two digits after the dash, so "Con-07a" and "Con-07b" both count
        // as cell 7 of Con.
        const int cell = r.file.section(QLatin1Char('-'), 1).left(2).toInt();
        cells[part].insert(cell);
        ++files[part];
        if (!r.maker.isEmpty()) {
            covered[part].insert(cell);
            // Example: Con-07a made and Con-07b not gives cell 7 covered, two files and one
            // shipped.
            ++shipped[part];
        }
    }
    for (const Chart &c : kCharts) {
        const QString part = QString::fromLatin1(c.part);
        // Built as a regex: the label text in the first cell is matched loosely and the counts
        // exactly, as covered of all cells and shipped of all files.
        const QString expected = QStringLiteral("<tr id=\"summary-%1\"><td>[^<]+</td><td>%2 of %3</td><td>%4 of %5</td></tr>")
                                     .arg(part)
                                     .arg(covered[part].size())
                                     .arg(cells[part].size())
                                     .arg(shipped[part])
                                     .arg(files[part]);
        EXPECT_TRUE(page.contains(QRegularExpression(expected))) << expected.toStdString();
    }
}

TEST(SampleTable, SymbolsAreTheShippedChartCells)
{
    // The recipes must sound the symbol the chart shows in the same cell.
    struct Section {
        const char *part;
        const char *section;
    };
    const Section sections[] = {{"Con", "Consonants"}, {"Vow", "Vowels"}, {"Dia", "Diacritics"}, {"Sseg", "SupraSeg"}};
    const QString ini = QStringLiteral(QUILLET_SOURCE_DIR "/data/Quillet.ini");
    QHash<QString, QString> symbols;
    // Keyed without the last character, the button letter, so both files of a cell share one entry
    // and the later one's symbol stands.
    for (const SampleRecipe &r : readSampleRecipes())
        symbols.insert(r.file.left(r.file.size() - 1), r.symbol);
    for (const Section &s : sections) {
        const std::optional<IniTable> rows = readIniSection(ini, QString::fromLatin1(s.section));
        ASSERT_TRUE(rows.has_value()) << s.section;
        for (int i = 0; i < rows->size(); ++i) {
            // The name for the cell with no button, minus its last four characters, to match the
            // keys above.
            const QString cell = sampleFileName(QString::fromLatin1(s.part), i, QString()).chopped(4);
            SymbolLabel label;
            setSymbolLabel((*rows)[i].value, label);
            // NFC on both sides, so a precomposed and a decomposed symbol compare equal.
            EXPECT_EQ(PhoneticCodePage::toText(label.caption).normalized(QString::NormalizationForm_C),
                      symbols.value(cell).normalized(QString::NormalizationForm_C))
                << cell.toStdString();
        }
    }
}
