// The word list test in its window, started and stopped through the frame:
// the panel over the grid, both category modes, Replay, Verify and Next
// Word, a category without sound, the symbol palette, closing the window
// during a test.
#include "WordTestFixture.h"

#include "listening/TestHistory.h"
#include "listening/ui/TestControl.h"
#include "listening/ui/TestResultsWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>

#include <QKeyEvent>

namespace {

const QStringList kVowelFiles{"pit.wav", "pet.wav", "putt.wav"};
const QStringList kToneFiles{"ma4.wav", "ma1.wav"};

TEST_F(WordTestFixture, StartCoversTheGridAndPlaysAWordOneSecondLater)
{
    const qint64 t0 = clock.nowMs();
    startTest(0);
    ASSERT_TRUE(win) << "the window was opened for the test";
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].at - t0, 1000);
    EXPECT_TRUE(kVowelFiles.contains(played[0].file)) << played[0].file.toStdString() << ": from the first category";

    // The panel lies over the grid below its caption line.
    WordTestPanel *panelItem = panel();
    ASSERT_TRUE(panelItem->isVisible());
    EXPECT_EQ(panelItem->geometry(), QRect(win->grid->x(), 18, win->grid->width(), win->height() - 18));
    const QPoint inGrid = win->grid->geometry().center();
    QWidget *top = win->childAt(inGrid);
    EXPECT_TRUE(top == panelItem || panelItem->isAncestorOf(top)) << "the words cannot be read";
    EXPECT_TRUE(win->categoryTree->isVisible());
    // Both boxes in the grid's phonetic font.
    const QFont ipa = win->grid->model->styleSetValue(QStringLiteral("IPA")).font;
    for (QWidget *box : std::initializer_list<QWidget *>{panelItem->userTrEdit, panelItem->correctTrEdit}) {
        EXPECT_EQ(box->font().family(), ipa.family());
        EXPECT_EQ(box->font().pointSize(), 14);
        EXPECT_EQ(box->font().bold(), ipa.bold());
        EXPECT_EQ(box->font().italic(), ipa.italic());
    }
    EXPECT_TRUE(panelItem->replayButton->isEnabled());
    EXPECT_TRUE(panelItem->verifyButton->isEnabled());
    // Test mode in the frame: Test alone, pressed.
    EXPECT_TRUE(frame->isButtonDown(QStringLiteral("Test")));
    EXPECT_FALSE(frame->button(QStringLiteral("PlayOnly"))->isEnabled());
    EXPECT_FALSE(frame->fileAction->isEnabled());

    stop();
    EXPECT_FALSE(frame->findChildWindow(QStringLiteral("frmWordList"))) << "opened for the test, closed after it";
    expectNoTest();
}

TEST_F(WordTestFixture, StatusTextOfEachCategoryMode)
{
    const std::pair<int, const char *> cases[] = {{0, "Select category to start test"},
                                                  {1, "Enter transcription when item is pronounced"}};
    for (const auto &[mode, text] : cases) {
        startTest(mode);
        ASSERT_TRUE(win);
        EXPECT_EQ(frame->statusText(), QString::fromLatin1(text)) << mode;
        stop();
    }
}

TEST_F(WordTestFixture, AWindowOpenBeforeGetsItsGridBackOnTheFirstCategory)
{
    ASSERT_TRUE(open());
    showCategory(QStringLiteral("Tones"));
    startTest(0);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(kToneFiles.contains(played[0].file)) << "from the category on show";
    stop();
    ASSERT_TRUE(win) << "stays open";
    expectNoTest();
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_EQ(win->categoryTree->currentItem(), win->categoryTree->topLevelItem(0));
    EXPECT_EQ(win->grid->caption(), QStringLiteral("Vowels"));
    EXPECT_EQ(win->grid->model->rowCount(), 4);
    EXPECT_TRUE(frame->button(QStringLiteral("PlayOnly"))->isEnabled());
    EXPECT_EQ(frame->statusText(), QStringLiteral("Click to select"));
}

TEST_F(WordTestFixture, ReplayVerifyAndNextWord)
{
    startTest(0);
    WordTestPanel *panelItem = panel();
    ASSERT_TRUE(panelItem);
    const QString first = lastFile();
    const int row = win->grid->currentRow();
    const QString phonetic = win->grid->model->cell(row, gcPhonetic);

    click(panelItem->replayButton);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(lastFile(), first);

    panelItem->userTrEdit->insert(QStringLiteral("pət")); // typed through an input method
    click(panelItem->verifyButton);
    EXPECT_EQ(panelItem->correctTrEdit->toPlainText(), phonetic);
    EXPECT_TRUE(panelItem->comparison->hasAlignment());
    EXPECT_EQ(panelItem->comparison->summary(), QStringLiteral("1 difference: 1 different."));
    EXPECT_FALSE(panelItem->verifyButton->isEnabled());
    EXPECT_TRUE(panelItem->replayButton->isEnabled());
    // Enter replays, the same word.
    QTest::keyClick(panelItem->userTrEdit, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(lastFile(), first);

    click(panelItem->nextButton);
    EXPECT_TRUE(panelItem->userTrEdit->text().isEmpty());
    EXPECT_TRUE(panelItem->correctTrEdit->toPlainText().isEmpty());
    EXPECT_FALSE(panelItem->comparison->hasAlignment());
    EXPECT_TRUE(panelItem->verifyButton->isEnabled());
    ASSERT_EQ(played.size(), 4u);
    EXPECT_NE(lastFile(), first) << "another word of the category";
    EXPECT_TRUE(kVowelFiles.contains(lastFile()));
    stop();
}

TEST_F(WordTestFixture, ATwoLineWordShowsBothLinesAndIsJudgedOnBoth)
{
    ASSERT_TRUE(open());
    showCategory(QStringLiteral("Tones"));
    startTest(0);
    WordTestPanel *panelItem = panel();
    QTest::keyClicks(panelItem->userTrEdit, QStringLiteral("ma"));
    click(panelItem->verifyButton);
    EXPECT_TRUE(panelItem->correctTrEdit->toPlainText() == QStringLiteral("˥˩\nma") ||
                panelItem->correctTrEdit->toPlainText() == QStringLiteral("˥\nma"))
        << panelItem->correctTrEdit->toPlainText().toStdString();
    EXPECT_EQ(panelItem->comparison->summary(), QStringLiteral("1 difference: 1 missing.")) << "the tone was left out";
    // Both lines fit in the box.
    const QFontMetrics fm(panelItem->correctTrEdit->font());
    EXPECT_GE(panelItem->correctTrEdit->viewport()->height(), 2 * fm.lineSpacing());
    stop();
}

// The shipped Mandarin list: each word is judged with its tone, and the
// palette offers the tone letters with the list's other symbols.
class MandarinTest : public WordTestFixture {
protected:
    void SetUp() override
    {
        WordTestFixture::SetUp();
        QFile shipped(QStringLiteral(QUILLET_SOURCE_DIR "/data/WordLists/mandarin-tones.xml"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        writeList(shipped.readAll(), QStringLiteral("lists/mandarin-tones.xml"));
        for (const char *syllable : {"ma", "tang", "shi", "yi"})
            for (int tone = 1; tone <= 4; ++tone)
                dir.write(QStringLiteral("lists/mandarin-tones/%1%2.wav").arg(QLatin1String(syllable)).arg(tone), "RIFF");
    }
    // Asks words of a category until the one with this sound file comes.
    void askFor(const QString &category, const QString &file)
    {
        clickCategory(category);
        for (int i = 0; i < 200 && lastFile() != file; ++i)
            click(panel()->nextButton);
        ASSERT_EQ(lastFile(), file);
    }
    QString verdict(const QString &typed)
    {
        WordTestPanel *panelItem = panel();
        panelItem->userTrEdit->setText(typed);
        click(panelItem->verifyButton);
        return panelItem->comparison->summary();
    }
};

TEST_F(MandarinTest, EachWordIsJudgedWithItsTone)
{
    startTest(0);
    ASSERT_TRUE(panel());
    const struct {
        const char *category, *file, *typed, *verdict;
    } cases[] = {
        {"yi", "yi4.wav", "i˥˩", "All 2 symbols right."},
        {"yi", "yi4.wav", "˥˩i", "All 2 symbols right."}, // the tone written first, as the grid shows it
        {"yi", "yi4.wav", "i", "1 difference: 1 missing."},
        {"yi", "yi4.wav", "i˧˥", "1 difference: 1 different."},
        {"shi", "shi2.wav", "ʂɻ̩", "1 difference: 1 missing."},
        {"shi", "shi2.wav", "ʂɻ̩˧˥", "All 3 symbols right."},
        {"tang", "tang3.wav", "tʰaŋ˨˩˦", "All 5 symbols right."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Another word first, so the one wanted is asked anew.
        clickCategory(QStringLiteral("ma"));
        ASSERT_NO_FATAL_FAILURE(askFor(QString::fromUtf8(c.category), QString::fromUtf8(c.file)));
        EXPECT_EQ(verdict(QString::fromUtf8(c.typed)), QString::fromUtf8(c.verdict));
    }
    // The palette: the list's letters and diacritics and its tone letters.
    const QStringList palette = panel()->ipaPalette->symbols();
    for (const char *symbol : {"ʂ", "ɻ", "\u0329", "ʰ", "ŋ", "˥", "˦", "˧", "˨", "˩"})
        EXPECT_TRUE(palette.contains(QString::fromUtf8(symbol))) << symbol;
    stop();
}

TEST_F(WordTestFixture, ClickingACategoryPlaysAWordFromIt)
{
    ASSERT_TRUE(open());
    startTest(0);
    ASSERT_EQ(played.size(), 1u);
    clickCategory(QStringLiteral("Tones"));
    ASSERT_EQ(played.size(), 2u) << "one word per click";
    EXPECT_TRUE(kToneFiles.contains(lastFile()));
    // The category on show again: another of its words.
    const QString before = lastFile();
    clickCategory(QStringLiteral("Tones"));
    ASSERT_EQ(played.size(), 3u);
    EXPECT_NE(lastFile(), before);

    // A category without sound says so and plays nothing; there is nothing to replay.
    clickCategory(QStringLiteral("Empty"));
    EXPECT_EQ(played.size(), 3u);
    EXPECT_EQ(messages, QStringList{QStringLiteral("No valid sound files found for this category.")});
    EXPECT_FALSE(panel()->replayButton->isEnabled());
    EXPECT_FALSE(panel()->verifyButton->isEnabled());
    stop();
}

TEST_F(WordTestFixture, RandomModeTakesEachWordFromTheOtherCategoryWithSound)
{
    ASSERT_TRUE(open());
    startTest(1);
    // Vowels was on show: the first word comes from Tones, and from then on
    // the two take turns (Empty has no sound).
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(kToneFiles.contains(lastFile()));
    for (int i = 0; i < 6; ++i) {
        const bool tones = kToneFiles.contains(lastFile());
        click(panel()->nextButton);
        ASSERT_EQ(played.size(), size_t(i + 2));
        EXPECT_EQ(kToneFiles.contains(lastFile()), !tones) << i;
        EXPECT_EQ(win->grid->caption(), tones ? QStringLiteral("Vowels") : QStringLiteral("Tones"));
    }
    // A look at another category does not draw a word; Replay goes back to the word asked.
    const QString asked = lastFile();
    clickCategory(QStringLiteral("Empty"));
    EXPECT_EQ(played.size(), 7u);
    EXPECT_TRUE(messages.isEmpty());
    click(panel()->replayButton);
    EXPECT_EQ(lastFile(), asked);
    stop();
}

TEST_F(WordTestFixture, ThePaletteOffersTheListsSymbolsAndTypesAtTheCursor)
{
    startTest(0);
    WordTestPanel *panelItem = panel();
    // The Phonetic column's symbols beyond ASCII, the pitch lines' tone letters too.
    EXPECT_EQ(panelItem->ipaPalette->symbols(), (QStringList{QStringLiteral("æ"), QStringLiteral("ɛ"), QStringLiteral("ɪ"),
                                                      QStringLiteral("ʌ"), QStringLiteral("˥"), QStringLiteral("˩")}));
    QTest::keyClicks(panelItem->userTrEdit, QStringLiteral("pt"));
    panelItem->userTrEdit->setCursorPosition(1);
    QToolButton *b = panelItem->ipaPalette->button(QStringLiteral("ʌ"));
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->isVisible());
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(panelItem->userTrEdit->text(), QStringLiteral("pʌt"));
    EXPECT_EQ(panelItem->userTrEdit->cursorPosition(), 2);
    EXPECT_TRUE(panelItem->userTrEdit->hasFocus() || !QApplication::focusWidget());
    stop();
}

TEST_F(WordTestFixture, KeepScoreRecordsVerifiedWordsInTheHistory)
{
    startTest(0);
    WordTestPanel *panelItem = panel();
    ASSERT_TRUE(panelItem);
    click(panelItem->verifyButton);
    EXPECT_FALSE(QFile::exists(TestHistory::defaultFile())) << "no score kept unless asked";

    click(panelItem->keepScoreCheckBox);
    struct Word {
        QString asked, typed;
    };
    std::vector<Word> words;
    for (const char *typed : {"", "x"}) {
        click(panelItem->nextButton);
        const QString asked = win->grid->model->cell(win->grid->currentRow(), gcPhonetic);
        words.push_back({asked, *typed ? QString::fromLatin1(typed) : asked});
        panelItem->userTrEdit->insert(words.back().typed);
        clock.advance(1500);
        click(panelItem->verifyButton);
    }
    TestHistory history;
    const QVector<TestAnswerRecord> kept = history.read(TestAnswerRecord::kWordList);
    ASSERT_EQ(kept.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(kept[i].source, QStringLiteral("Sample"));
        EXPECT_EQ(kept[i].item, words[size_t(i)].asked);
        EXPECT_EQ(kept[i].answer, words[size_t(i)].typed);
        EXPECT_EQ(kept[i].correct, i == 0);
        EXPECT_EQ(kept[i].responseMs, 700 + 1500) << "the word's play and the wait";
        EXPECT_EQ(kept[i].runStarted, kept[0].runStarted);
    }
    stop();
}

// At the size the program opens with and at the smallest the frame allows,
// Replay, Verify and Next Word show whole below what scrolls, and a click on
// Verify verifies.
TEST_F(WordTestFixture, ThePanelHoldsAtTheOpeningAndTheSmallestSize)
{
    for (bool smallest : {false, true}) {
        SCOPED_TRACE(smallest ? "smallest" : "opening size");
        startTest(0);
        ASSERT_TRUE(panel());
        ASSERT_NO_FATAL_FAILURE(resizeFrame(smallest));
        panel()->userTrEdit->setText(QStringLiteral("pɪt"));
        expectPanelUsable();
        const QPoint verify = panel()->verifyButton->mapTo(frame.get(), panel()->verifyButton->rect().center());
        ASSERT_TRUE(frame->childAt(verify));
        QTest::mouseClick(frame->childAt(verify), Qt::LeftButton, {}, frame->childAt(verify)->mapFrom(frame.get(), verify));
        QCoreApplication::processEvents();
        EXPECT_FALSE(panel()->correctTrEdit->toPlainText().isEmpty()) << "the click verified";
        expectPanelUsable();
        stop();
    }
}

// Verified words are the test just taken: Test > History... opens on them
// with "Last test only", tallied as the verification judged them (brackets
// and blanks are no mistakes) in words right, symbols right and the symbols
// confused.
TEST_F(WordTestFixture, HistoryOpensOnTheWordListTestJustTaken)
{
    startTest(0);
    WordTestPanel *panelItem = panel();
    ASSERT_TRUE(panelItem);
    click(panelItem->keepScoreCheckBox);
    QStringList asked;
    for (int i = 0; i < 2; ++i) {
        if (i)
            click(panelItem->nextButton);
        const QString word = win->grid->model->cell(win->grid->currentRow(), gcPhonetic);
        ASSERT_EQ(word.size(), 3) << word.toStdString();
        asked << word;
        QString typed = i == 0 ? QStringLiteral(" [ %1 ]").arg(word) : word;
        if (i == 1)
            typed[1] = QChar(u'ə');
        panelItem->userTrEdit->setText(typed);
        click(panelItem->verifyButton);
        EXPECT_EQ(panelItem->comparison->summary(), i == 0 ? QStringLiteral("All 3 symbols right.")
                                                       : QStringLiteral("1 difference: 1 different."));
    }
    stop();

    QAction *history = frame->findChild<QAction *>(QStringLiteral("testHistoryAction"));
    ASSERT_TRUE(history);
    history->trigger();
    TestResultsWindow *r = frame->tests()->resultsWindow();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->sourceCombo->currentText(), QStringLiteral("Word list: Sample"));
    EXPECT_TRUE(r->lastRunCheckBox->isChecked());
    const QString summary = r->summaryLabel->text();
    EXPECT_TRUE(summary.startsWith(QStringLiteral("2 answers in the last test"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("Words right: 1 of 2. Symbols right: 5 of 6."))) << summary.toStdString();
    EXPECT_EQ(r->symbolsTable->rowCount(), 2) << "one row per word";
    ASSERT_EQ(r->confusionsList->count(), 1);
    EXPECT_EQ(r->confusionsList->item(0)->text(), QStringLiteral("You heard %1 and wrote ə once").arg(asked[1][1]));
}

class WordTestClosing : public WordTestFixture,
                        public ::testing::WithParamInterface<std::tuple<bool, const char *>> {};

TEST_P(WordTestClosing, ClosingTheWindowEndsTheTest)
{
    const auto [openBefore, how] = GetParam();
    if (openBefore)
        ASSERT_TRUE(open());
    startTest(0);
    ASSERT_TRUE(win);
    ASSERT_TRUE(session().running);
    const std::string way = how;
    if (way == "Escape")
        QTest::keyClick(win->categoryTree, Qt::Key_Escape);
    else if (way == "CloseChild")
        frame->closeChild(win);
    else
        frame->close(); // the program ends
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(win) << "closed";
    expectNoTest();
    // Nothing of the test is left to run: time goes on without a sound.
    const size_t n = played.size();
    clock.advance(10000);
    QCoreApplication::processEvents();
    EXPECT_EQ(played.size(), n);
    if (way == "FrameClose")
        return;
    // A new test starts as usual.
    startTest(0);
    ASSERT_TRUE(win);
    EXPECT_EQ(played.size(), n + 1);
    stop();
}

INSTANTIATE_TEST_SUITE_P(Ways, WordTestClosing,
                         ::testing::Combine(::testing::Bool(), ::testing::Values("Escape", "CloseChild", "FrameClose")));

TEST_F(WordTestFixture, ClosingDuringTheFirstSecondPlaysNothing)
{
    clock.onWait = [this] {
        if (auto *w = dynamic_cast<WordListWindow *>(frame->findChildWindow(QStringLiteral("frmWordList"))))
            frame->closeChild(w);
    };
    startTest(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(played.empty());
    expectNoTest();
}

TEST_F(WordTestFixture, ClosingWhileAWordPlaysEndsTheTest)
{
    startTest(0);
    ASSERT_TRUE(win);
    // Next Word, then Replay, each on a new test's window.
    for (bool next : {true, false}) {
        onPlay = [this] { frame->closeChild(win); };
        click(next ? panel()->nextButton : panel()->replayButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(win);
        expectNoTest();
        startTest(0);
        ASSERT_TRUE(win);
    }
    stop();
}

} // namespace
