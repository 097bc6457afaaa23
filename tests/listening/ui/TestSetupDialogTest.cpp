// The setup dialog: what it opens with, Retest and the vowel preselection,
// and what Start and Cancel leave behind.
#include "listening/ui/TestSetupDialog.h"
#include "ListeningFixture.h"
#include "listening/TestWordList.h"
#include "wordlists/WordListCatalogue.h"

#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>

namespace {

// Sets up a word list catalogue built from temporary folders, keeps the catalogue that was there
// before, and restores it after each case.
class TestSetup : public ListeningFixture {
public:
    // Puts back the catalogue saved when the fixture was built, before the base teardown runs, so
    // that a case that replaced or reset it does not carry over into later tests.
    void TearDown() override
    {
        wordListCatalogue() = savedLists;
        ListeningFixture::TearDown();
    }
    // Catalogue rows: a title and how many of its five words have a sound
    // (-1: the file is missing; an empty title is a gap in the catalogue).
    void catalogue(const QVector<QPair<QString, int>> &rows)
    {
        WordListTable t;
        for (const auto &[title, sounds] : rows) {
            QString path;
            // An empty title keeps an empty path, so its row stays a gap in the catalogue.
            if (!title.isEmpty()) {
                const QString folder = lists.filePath(title);
                QDir().mkpath(folder);
                // A negative count gives a path to gone.xml, which is never written, so the list's
                // file is missing; otherwise a five-word list is written in the title's own
                // folder.
                path = sounds < 0 ? folder + QStringLiteral("/gone.xml") : writeTestWordList(folder, title, 5, sounds);
            }
            t.append({title, path});
        }
        // Replaces the whole catalogue, so each call starts again rather than adding to an earlier
        // one.
        wordListCatalogue() = t;
    }
    // Copied when the fixture is built, before any case touches it; it is optional because one
    // case resets the catalogue to nothing.
    std::optional<WordListTable> savedLists = wordListCatalogue();
    QTemporaryDir lists;
};

// A fresh session with no earlier group and nothing missed gives the dialog's defaults.
TEST_F(TestSetup, OpensOnAllConsonantsWithTheFullChartAndNoRetest)
{
    TestSetupDialog dlg(session(), nullptr, frame.get());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Test Setup"));
    EXPECT_TRUE(dlg.option2[0]->isChecked());
    EXPECT_EQ(dlg.option2[0]->text(), QStringLiteral("All &Consonants"));
    EXPECT_TRUE(dlg.option1[0]->isChecked());
    EXPECT_FALSE(dlg.option3->isEnabled());
    EXPECT_FALSE(dlg.m_retest);
    EXPECT_EQ(dlg.m_group, QStringLiteral("AllCon"));
    EXPECT_TRUE(dlg.startButton->isDefault());
    EXPECT_FALSE(dlg.wordListTabShown()) << "no catalogued list can be tested here";
    // Non-pulmonic has sounds for 8 of 13 cells: offered, and says so.
    EXPECT_TRUE(dlg.option2[5]->isEnabled());
    EXPECT_EQ(dlg.option2[5]->toolTip(), QStringLiteral("8 of 13 with sound"));
    // The plosives option carries no tooltip, unlike the partly sounded group.
    EXPECT_TRUE(dlg.option2[1]->toolTip().isEmpty());
}

TEST_F(TestSetup, AGroupWithoutSoundsIsOfferedDisabled)
{
    // Deletes the thirteen samples for AllCon cells 58 to 70, which takes the non-pulmonic count
    // from 8 of 13 to 0 of 13.
    for (int i = 58; i <= 70; ++i)
        QFile::remove(sounds.filePath(TestRun::sampleName(QStringLiteral("AllCon"), i)));
    TestSetupDialog dlg(session(), nullptr, frame.get());
    EXPECT_FALSE(dlg.option2[5]->isEnabled());
    EXPECT_EQ(dlg.option2[5]->toolTip(), QStringLiteral("0 of 13 with sound"));
}

// With FricCon missed last time, Retest is ticked along with its group and layout 1; choosing
// plosives clears it, and ticking Retest again brings FricCon back.
TEST_F(TestSetup, RetestIsChosenAfterAMissAndClearedByAGroup)
{
    session().group = QStringLiteral("FricCon");
    session().allCorrect = false;
    session().layout = 1;
    TestSetupDialog dlg(session(), nullptr, frame.get());
    EXPECT_TRUE(dlg.option3->isEnabled());
    EXPECT_TRUE(dlg.option3->isChecked());
    EXPECT_TRUE(dlg.option2[3]->isChecked());
    EXPECT_TRUE(dlg.option1[1]->isChecked());
    EXPECT_TRUE(dlg.m_retest);
    QTest::mouseClick(dlg.option2[1], Qt::LeftButton);
    EXPECT_FALSE(dlg.option3->isChecked());
    EXPECT_FALSE(dlg.m_retest);
    EXPECT_EQ(dlg.m_group, QStringLiteral("PlosCon"));
    QTest::mouseClick(dlg.option3, Qt::LeftButton);
    EXPECT_TRUE(dlg.m_retest);
    EXPECT_TRUE(dlg.option2[3]->isChecked());
    EXPECT_EQ(dlg.m_group, QStringLiteral("FricCon"));
}

// With the vowel chart as parent, a new test preselects AllVow; a retest keeps the group that the
// results belong to.
TEST_F(TestSetup, TheVowelChartPreselectsAllVowelsUnlessRetesting)
{
    ChartWindow *vowels = open(QStringLiteral("frmDispVow"));
    ASSERT_TRUE(vowels);
    {
        TestSetupDialog dlg(session(), vowels, frame.get());
        EXPECT_TRUE(dlg.option2[7]->isChecked());
        EXPECT_EQ(dlg.m_group, QStringLiteral("AllVow"));
    }
    session().group = QStringLiteral("PlosCon");
    session().allCorrect = false;
    TestSetupDialog dlg(session(), vowels, frame.get());
    EXPECT_TRUE(dlg.m_retest);
    EXPECT_EQ(dlg.m_group, QStringLiteral("PlosCon")) << "the results belong to the previous group";
}

// Row 1 of the results marks what Start leaves to be asked: a new test sets all 13 cells to 2, and
// a retest copies the previous run's row 0 as it stands, so only cells 1 and 12 keep their 2.
TEST_F(TestSetup, StartStoresTheChoices)
{
    const struct {
        const char *what;
        bool retest;
        QVector<int8_t> previousRun;
        QVector<int8_t> row1;
    } cases[] = {
        {"new test", false, {}, QVector<int8_t>(13, 2)},
        {"retest", true, {1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2}, {1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2}},
    };
    for (const auto &c : cases) {
        session().group = QStringLiteral("PlosCon");
        session().allCorrect = !c.retest;
        // Row 0 holds the previous run and row 1 starts empty, so whatever row 1 holds afterwards
        // was written by Start.
        session().results = {c.previousRun, {}};
        TestSetupDialog dlg(session(), nullptr, frame.get());
        // Layout 1 is chosen in both cases, so it can be checked after Start.
        QTest::mouseClick(dlg.option1[1], Qt::LeftButton);
        QTest::mouseClick(dlg.startButton, Qt::LeftButton);
        EXPECT_EQ(dlg.result(), QDialog::Accepted) << c.what;
        EXPECT_EQ(session().form, QStringLiteral("frmDispCon")) << c.what;
        EXPECT_EQ(session().items, testGroups().value(QStringLiteral("PlosCon"))) << c.what;
        EXPECT_EQ(session().results[1], c.row1) << c.what;
        EXPECT_EQ(session().layout, 1) << c.what;
        EXPECT_TRUE(session().wordList.isEmpty()) << c.what;
    }
}

TEST_F(TestSetup, CancelAndTheWindowFrameStartNothing)
{
    ChartWindow *w = open(QStringLiteral("frmDispCon"));
    ASSERT_TRUE(w);
    // Both ways out of the dialog are tried: the Cancel button and closing the window.
    for (bool byFrame : {false, true}) {
        // The request flag and the Test button are set beforehand, so the checks below show that
        // leaving the dialog undoes them.
        frame->startTestRequested = true;
        frame->setButtonDown(QStringLiteral("Test"), true);
        // A zero timer runs inside the modal loop that the trigger below enters, which is the only
        // point where the dialog is the active modal widget; an ASSERT here leaves only the
        // lambda.
        QTimer::singleShot(0, [byFrame] {
            auto *dlg = qobject_cast<TestSetupDialog *>(QApplication::activeModalWidget());
            ASSERT_TRUE(dlg);
            if (byFrame)
                dlg->close();
            else
                QTest::mouseClick(dlg->cancelButton, Qt::LeftButton);
        });
        frame->testSetupAction->trigger();
        EXPECT_FALSE(frame->startTestRequested) << byFrame;
        EXPECT_FALSE(frame->isButtonDown(QStringLiteral("Test"))) << byFrame;
        EXPECT_FALSE(session().running) << byFrame;
        EXPECT_TRUE(frame->fileAction->isEnabled()) << byFrame;
        EXPECT_FALSE(frame->testStopAction->isEnabled()) << byFrame;
    }
}

TEST_F(TestSetup, TheWordListTabOffersListsWithThreeSounds)
{
    // Four catalogue rows against five options: a list with three sounds, one with two, a gap and
    // a missing file.
    catalogue({{"Three", 3}, {"Two", 2}, {"", 0}, {"Missing", -1}});
    // A category mode of 1 is meant to come back as the second category option.
    session().wordCategoryMode = 1;
    TestSetupDialog dlg(session(), nullptr, frame.get());
    ASSERT_TRUE(dlg.wordListTabShown());
    const struct {
        const char *text;
        bool enabled;
        bool hidden;
    } options[] = {
        {"&1 Three", true, false}, {"&2 Two", false, false}, {"", false, true}, {"&4 Missing", false, false}, {"&5", false, false},
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(dlg.option4[i]->text(), QString::fromUtf8(options[i].text)) << i;
        EXPECT_EQ(dlg.option4[i]->isEnabled(), options[i].enabled) << i;
        EXPECT_EQ(dlg.option4[i]->isHidden(), options[i].hidden) << i;
    }
    EXPECT_TRUE(dlg.option4[0]->isChecked()) << "the first list that can be tested";
    EXPECT_TRUE(dlg.option5[1]->isChecked()) << "the category mode kept from last time";
    EXPECT_EQ(dlg.tabs->currentIndex(), 0) << "no word list window is active";

    // Start on the word list tab: the list's catalogue row and the category mode.
    dlg.tabs->setCurrentIndex(1);
    QTest::mouseClick(dlg.option5[0], Qt::LeftButton);
    QTest::mouseClick(dlg.startButton, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(session().form, QStringLiteral("frmWordList"));
    // The chosen list is stored as its catalogue row index in text, and row 0 is "Three".
    EXPECT_EQ(session().wordList, QStringLiteral("0"));
    EXPECT_EQ(session().wordCategoryMode, 0);
}

TEST_F(TestSetup, TheWordListTabIsHiddenWithoutAListToTest)
{
    const struct {
        const char *what;
        std::function<void(TestSetup &)> catalogue;
    } cases[] = {
        {"no catalogue", [](TestSetup &) { wordListCatalogue().reset(); }},
        {"only two sounds, or none", [](TestSetup &t) { t.catalogue({{"Two", 2}, {"None", 0}}); }},
        {"files missing", [](TestSetup &t) { t.catalogue({{"Missing", -1}}); }},
    };
    // Each case replaces the catalogue, and Start still falls back to a chart test.
    for (const auto &c : cases) {
        c.catalogue(*this);
        TestSetupDialog dlg(session(), nullptr, frame.get());
        EXPECT_FALSE(dlg.wordListTabShown()) << c.what;
        EXPECT_TRUE(dlg.tabs->isTabEnabled(0)) << c.what;
        QTest::mouseClick(dlg.startButton, Qt::LeftButton);
        EXPECT_EQ(session().form, QStringLiteral("frmDispCon")) << c.what << ": a chart test starts";
    }
}

} // namespace

// A long list title is cut at a whole letter with an ellipsis inside its
// option, and the option's tooltip holds it whole; a short one is left alone.
TEST_F(TestSetup, LongWordListTitlesAreCutWithAnEllipsisAndShownWholeInTheTooltip)
{
    // Long enough to be cut inside the option at the dialog's width.
    const QString longTitle = QStringLiteral("English Consonant Contrasts of the Northern Dialects");
    catalogue({{longTitle, 3}, {"Three", 3}});
    TestSetupDialog dlg(session(), nullptr, frame.get());
    ASSERT_TRUE(dlg.wordListTabShown());
    dlg.tabs->setCurrentIndex(1);
    QRadioButton *b = dlg.option4[0];
    QString shown = b->text();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("&1 "))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << "cut without an ellipsis: " << shown.toStdString();
    EXPECT_EQ(b->toolTip(), longTitle);
    // Removes the leading '&', so the width measured is the text as it is drawn.
    shown.remove(0, 1); // the mnemonic's marker is not drawn
    QStyleOptionButton opt;
    opt.initFrom(b);
    // The radio indicator plus its spacing to the label comes before the text, so the two together
    // with the text's advance must fit within the button.
    const int indicator = b->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &opt, b)
        + b->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &opt, b);
    EXPECT_LE(indicator + b->fontMetrics().horizontalAdvance(shown), b->width()) << "still cut mid-letter";
    EXPECT_EQ(dlg.option4[1]->text(), QStringLiteral("&2 Three"));
    EXPECT_TRUE(dlg.option4[1]->toolTip().isEmpty());
}
