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
    const qint64 t0 = clock.NowMs();
    StartTest(0);
    ASSERT_TRUE(win) << "the window was opened for the test";
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].at - t0, 1000);
    EXPECT_TRUE(kVowelFiles.contains(played[0].file)) << played[0].file.toStdString() << ": from the first category";

    // The panel lies over the grid below its caption line.
    WordTestPanel *panel = Panel();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->geometry(), QRect(win->ssGrid->x(), 18, win->ssGrid->width(), win->height() - 18));
    const QPoint inGrid = win->ssGrid->geometry().center();
    QWidget *top = win->childAt(inGrid);
    EXPECT_TRUE(top == panel || panel->isAncestorOf(top)) << "the words cannot be read";
    EXPECT_TRUE(win->tvSections->isVisible());
    // Both boxes in the grid's phonetic font.
    const QFont ipa = win->ssGrid->Model->StyleSetValue(QStringLiteral("IPA")).font;
    for (QWidget *box : std::initializer_list<QWidget *>{panel->txtUserTr, panel->txtCorrectTr}) {
        EXPECT_EQ(box->font().family(), ipa.family());
        EXPECT_EQ(box->font().pointSize(), 14);
        EXPECT_EQ(box->font().bold(), ipa.bold());
        EXPECT_EQ(box->font().italic(), ipa.italic());
    }
    EXPECT_TRUE(panel->cmdReplay->isEnabled());
    EXPECT_TRUE(panel->cmdVerify->isEnabled());
    // Test mode in the frame: Test alone, pressed.
    EXPECT_TRUE(frame->IsButtonDown(QStringLiteral("Test")));
    EXPECT_FALSE(frame->Button(QStringLiteral("PlayOnly"))->isEnabled());
    EXPECT_FALSE(frame->mnuFileAction->isEnabled());

    Stop();
    EXPECT_FALSE(frame->FindChild(QStringLiteral("frmWordList"))) << "opened for the test, closed after it";
    ExpectNoTest();
}

TEST_F(WordTestFixture, StatusTextOfEachCategoryMode)
{
    const std::pair<int, const char *> cases[] = {{0, "Select category to start test"},
                                                  {1, "Enter transcription when item is pronounced"}};
    for (const auto &[mode, text] : cases) {
        StartTest(mode);
        ASSERT_TRUE(win);
        EXPECT_EQ(frame->StatusText(), QString::fromLatin1(text)) << mode;
        Stop();
    }
}

TEST_F(WordTestFixture, AWindowOpenBeforeGetsItsGridBackOnTheFirstCategory)
{
    ASSERT_TRUE(Open());
    ShowCategory(QStringLiteral("Tones"));
    StartTest(0);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(kToneFiles.contains(played[0].file)) << "from the category on show";
    Stop();
    ASSERT_TRUE(win) << "stays open";
    ExpectNoTest();
    EXPECT_FALSE(Panel()->isVisible());
    EXPECT_EQ(win->tvSections->currentItem(), win->tvSections->topLevelItem(0));
    EXPECT_EQ(win->ssGrid->Caption(), QStringLiteral("Vowels"));
    EXPECT_EQ(win->ssGrid->Model->rowCount(), 4);
    EXPECT_TRUE(frame->Button(QStringLiteral("PlayOnly"))->isEnabled());
    EXPECT_EQ(frame->StatusText(), QStringLiteral("Click to select"));
}

TEST_F(WordTestFixture, ReplayVerifyAndNextWord)
{
    StartTest(0);
    WordTestPanel *panel = Panel();
    ASSERT_TRUE(panel);
    const QString first = LastFile();
    const int row = win->ssGrid->CurrentRow();
    const QString phonetic = win->ssGrid->Model->Cell(row, gcPhonetic);

    Click(panel->cmdReplay);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(LastFile(), first);

    panel->txtUserTr->insert(QStringLiteral("pət")); // typed through an input method
    Click(panel->cmdVerify);
    EXPECT_EQ(panel->txtCorrectTr->toPlainText(), phonetic);
    EXPECT_TRUE(panel->Comparison->HasAlignment());
    EXPECT_EQ(panel->Comparison->Summary(), QStringLiteral("1 difference: 1 different."));
    EXPECT_FALSE(panel->cmdVerify->isEnabled());
    EXPECT_TRUE(panel->cmdReplay->isEnabled());
    // Enter replays, the same word.
    QTest::keyClick(panel->txtUserTr, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(LastFile(), first);

    Click(panel->cmdNext);
    EXPECT_TRUE(panel->txtUserTr->text().isEmpty());
    EXPECT_TRUE(panel->txtCorrectTr->toPlainText().isEmpty());
    EXPECT_FALSE(panel->Comparison->HasAlignment());
    EXPECT_TRUE(panel->cmdVerify->isEnabled());
    ASSERT_EQ(played.size(), 4u);
    EXPECT_NE(LastFile(), first) << "another word of the category";
    EXPECT_TRUE(kVowelFiles.contains(LastFile()));
    Stop();
}

TEST_F(WordTestFixture, ATwoLineWordShowsBothLinesAndIsJudgedOnBoth)
{
    ASSERT_TRUE(Open());
    ShowCategory(QStringLiteral("Tones"));
    StartTest(0);
    WordTestPanel *panel = Panel();
    QTest::keyClicks(panel->txtUserTr, QStringLiteral("ma"));
    Click(panel->cmdVerify);
    EXPECT_TRUE(panel->txtCorrectTr->toPlainText() == QStringLiteral("˥˩\nma") ||
                panel->txtCorrectTr->toPlainText() == QStringLiteral("˥\nma"))
        << panel->txtCorrectTr->toPlainText().toStdString();
    EXPECT_EQ(panel->Comparison->Summary(), QStringLiteral("1 difference: 1 missing.")) << "the tone was left out";
    // Both lines fit in the box.
    const QFontMetrics fm(panel->txtCorrectTr->font());
    EXPECT_GE(panel->txtCorrectTr->viewport()->height(), 2 * fm.lineSpacing());
    Stop();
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
        WriteList(shipped.readAll(), QStringLiteral("lists/mandarin-tones.xml"));
        for (const char *syllable : {"ma", "tang", "shi", "yi"})
            for (int tone = 1; tone <= 4; ++tone)
                dir.write(QStringLiteral("lists/mandarin-tones/%1%2.wav").arg(QLatin1String(syllable)).arg(tone), "RIFF");
    }
    // Asks words of a category until the one with this sound file comes.
    void AskFor(const QString &category, const QString &file)
    {
        ClickCategory(category);
        for (int i = 0; i < 200 && LastFile() != file; ++i)
            Click(Panel()->cmdNext);
        ASSERT_EQ(LastFile(), file);
    }
    QString Verdict(const QString &typed)
    {
        WordTestPanel *panel = Panel();
        panel->txtUserTr->setText(typed);
        Click(panel->cmdVerify);
        return panel->Comparison->Summary();
    }
};

TEST_F(MandarinTest, EachWordIsJudgedWithItsTone)
{
    StartTest(0);
    ASSERT_TRUE(Panel());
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
        ClickCategory(QStringLiteral("ma"));
        ASSERT_NO_FATAL_FAILURE(AskFor(QString::fromUtf8(c.category), QString::fromUtf8(c.file)));
        EXPECT_EQ(Verdict(QString::fromUtf8(c.typed)), QString::fromUtf8(c.verdict));
    }
    // The palette: the list's letters and diacritics and its tone letters.
    const QStringList palette = Panel()->Palette->Symbols();
    for (const char *symbol : {"ʂ", "ɻ", "\u0329", "ʰ", "ŋ", "˥", "˦", "˧", "˨", "˩"})
        EXPECT_TRUE(palette.contains(QString::fromUtf8(symbol))) << symbol;
    Stop();
}

TEST_F(WordTestFixture, ClickingACategoryPlaysAWordFromIt)
{
    ASSERT_TRUE(Open());
    StartTest(0);
    ASSERT_EQ(played.size(), 1u);
    ClickCategory(QStringLiteral("Tones"));
    ASSERT_EQ(played.size(), 2u) << "one word per click";
    EXPECT_TRUE(kToneFiles.contains(LastFile()));
    // The category on show again: another of its words.
    const QString before = LastFile();
    ClickCategory(QStringLiteral("Tones"));
    ASSERT_EQ(played.size(), 3u);
    EXPECT_NE(LastFile(), before);

    // A category without sound says so and plays nothing; there is nothing to replay.
    ClickCategory(QStringLiteral("Empty"));
    EXPECT_EQ(played.size(), 3u);
    EXPECT_EQ(messages, QStringList{QStringLiteral("No valid sound files found for this category.")});
    EXPECT_FALSE(Panel()->cmdReplay->isEnabled());
    EXPECT_FALSE(Panel()->cmdVerify->isEnabled());
    Stop();
}

TEST_F(WordTestFixture, RandomModeTakesEachWordFromTheOtherCategoryWithSound)
{
    ASSERT_TRUE(Open());
    StartTest(1);
    // Vowels was on show: the first word comes from Tones, and from then on
    // the two take turns (Empty has no sound).
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(kToneFiles.contains(LastFile()));
    for (int i = 0; i < 6; ++i) {
        const bool tones = kToneFiles.contains(LastFile());
        Click(Panel()->cmdNext);
        ASSERT_EQ(played.size(), size_t(i + 2));
        EXPECT_EQ(kToneFiles.contains(LastFile()), !tones) << i;
        EXPECT_EQ(win->ssGrid->Caption(), tones ? QStringLiteral("Vowels") : QStringLiteral("Tones"));
    }
    // A look at another category does not draw a word; Replay goes back to the word asked.
    const QString asked = LastFile();
    ClickCategory(QStringLiteral("Empty"));
    EXPECT_EQ(played.size(), 7u);
    EXPECT_TRUE(messages.isEmpty());
    Click(Panel()->cmdReplay);
    EXPECT_EQ(LastFile(), asked);
    Stop();
}

TEST_F(WordTestFixture, ThePaletteOffersTheListsSymbolsAndTypesAtTheCursor)
{
    StartTest(0);
    WordTestPanel *panel = Panel();
    // The Phonetic column's symbols beyond ASCII, the pitch lines' tone letters too.
    EXPECT_EQ(panel->Palette->Symbols(), (QStringList{QStringLiteral("æ"), QStringLiteral("ɛ"), QStringLiteral("ɪ"),
                                                      QStringLiteral("ʌ"), QStringLiteral("˥"), QStringLiteral("˩")}));
    QTest::keyClicks(panel->txtUserTr, QStringLiteral("pt"));
    panel->txtUserTr->setCursorPosition(1);
    QToolButton *b = panel->Palette->Button(QStringLiteral("ʌ"));
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->isVisible());
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(panel->txtUserTr->text(), QStringLiteral("pʌt"));
    EXPECT_EQ(panel->txtUserTr->cursorPosition(), 2);
    EXPECT_TRUE(panel->txtUserTr->hasFocus() || !QApplication::focusWidget());
    Stop();
}

TEST_F(WordTestFixture, KeepScoreRecordsVerifiedWordsInTheHistory)
{
    StartTest(0);
    WordTestPanel *panel = Panel();
    ASSERT_TRUE(panel);
    Click(panel->cmdVerify);
    EXPECT_FALSE(QFile::exists(TestHistory::DefaultFile())) << "no score kept unless asked";

    Click(panel->chkKeepScore);
    struct Word {
        QString asked, typed;
    };
    std::vector<Word> words;
    for (const char *typed : {"", "x"}) {
        Click(panel->cmdNext);
        const QString asked = win->ssGrid->Model->Cell(win->ssGrid->CurrentRow(), gcPhonetic);
        words.push_back({asked, *typed ? QString::fromLatin1(typed) : asked});
        panel->txtUserTr->insert(words.back().typed);
        clock.Advance(1500);
        Click(panel->cmdVerify);
    }
    TestHistory history;
    const QVector<TestAnswerRecord> kept = history.Read(TestAnswerRecord::kWordList);
    ASSERT_EQ(kept.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(kept[i].Source, QStringLiteral("Sample"));
        EXPECT_EQ(kept[i].Item, words[size_t(i)].asked);
        EXPECT_EQ(kept[i].Answer, words[size_t(i)].typed);
        EXPECT_EQ(kept[i].Correct, i == 0);
        EXPECT_EQ(kept[i].ResponseMs, 700 + 1500) << "the word's play and the wait";
        EXPECT_EQ(kept[i].RunStarted, kept[0].RunStarted);
    }
    Stop();
}

// At the size the program opens with and at the smallest the frame allows,
// Replay, Verify and Next Word show whole below what scrolls, and a click on
// Verify verifies.
TEST_F(WordTestFixture, ThePanelHoldsAtTheOpeningAndTheSmallestSize)
{
    for (bool smallest : {false, true}) {
        SCOPED_TRACE(smallest ? "smallest" : "opening size");
        StartTest(0);
        ASSERT_TRUE(Panel());
        ASSERT_NO_FATAL_FAILURE(ResizeFrame(smallest));
        Panel()->txtUserTr->setText(QStringLiteral("pɪt"));
        ExpectPanelUsable();
        const QPoint verify = Panel()->cmdVerify->mapTo(frame.get(), Panel()->cmdVerify->rect().center());
        ASSERT_TRUE(frame->childAt(verify));
        QTest::mouseClick(frame->childAt(verify), Qt::LeftButton, {}, frame->childAt(verify)->mapFrom(frame.get(), verify));
        QCoreApplication::processEvents();
        EXPECT_FALSE(Panel()->txtCorrectTr->toPlainText().isEmpty()) << "the click verified";
        ExpectPanelUsable();
        Stop();
    }
}

// Verified words are the test just taken: Test > History... opens on them
// with "Last test only", tallied as the verification judged them (brackets
// and blanks are no mistakes) in words right, symbols right and the symbols
// confused.
TEST_F(WordTestFixture, HistoryOpensOnTheWordListTestJustTaken)
{
    StartTest(0);
    WordTestPanel *panel = Panel();
    ASSERT_TRUE(panel);
    Click(panel->chkKeepScore);
    QStringList asked;
    for (int i = 0; i < 2; ++i) {
        if (i)
            Click(panel->cmdNext);
        const QString word = win->ssGrid->Model->Cell(win->ssGrid->CurrentRow(), gcPhonetic);
        ASSERT_EQ(word.size(), 3) << word.toStdString();
        asked << word;
        QString typed = i == 0 ? QStringLiteral(" [ %1 ]").arg(word) : word;
        if (i == 1)
            typed[1] = QChar(u'ə');
        panel->txtUserTr->setText(typed);
        Click(panel->cmdVerify);
        EXPECT_EQ(panel->Comparison->Summary(), i == 0 ? QStringLiteral("All 3 symbols right.")
                                                       : QStringLiteral("1 difference: 1 different."));
    }
    Stop();

    QAction *history = frame->findChild<QAction *>(QStringLiteral("mnuTestHistory"));
    ASSERT_TRUE(history);
    history->trigger();
    TestResultsWindow *r = frame->Tests()->ResultsWindow();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->cboSource->currentText(), QStringLiteral("Word list: Sample"));
    EXPECT_TRUE(r->chkLastRun->isChecked());
    const QString summary = r->lblSummary->text();
    EXPECT_TRUE(summary.startsWith(QStringLiteral("2 answers in the last test"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("Words right: 1 of 2. Symbols right: 5 of 6."))) << summary.toStdString();
    EXPECT_EQ(r->grdSymbols->rowCount(), 2) << "one row per word";
    ASSERT_EQ(r->lstConfusions->count(), 1);
    EXPECT_EQ(r->lstConfusions->item(0)->text(), QStringLiteral("You heard %1 and wrote ə once").arg(asked[1][1]));
}

class WordTestClosing : public WordTestFixture,
                        public ::testing::WithParamInterface<std::tuple<bool, const char *>> {};

TEST_P(WordTestClosing, ClosingTheWindowEndsTheTest)
{
    const auto [openBefore, how] = GetParam();
    if (openBefore)
        ASSERT_TRUE(Open());
    StartTest(0);
    ASSERT_TRUE(win);
    ASSERT_TRUE(gbTestMode);
    const std::string way = how;
    if (way == "Escape")
        QTest::keyClick(win->tvSections, Qt::Key_Escape);
    else if (way == "CloseChild")
        frame->CloseChild(win);
    else
        frame->close(); // the program ends
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(win) << "closed";
    ExpectNoTest();
    // Nothing of the test is left to run: time goes on without a sound.
    const size_t n = played.size();
    clock.Advance(10000);
    QCoreApplication::processEvents();
    EXPECT_EQ(played.size(), n);
    if (way == "FrameClose")
        return;
    // A new test starts as usual.
    StartTest(0);
    ASSERT_TRUE(win);
    EXPECT_EQ(played.size(), n + 1);
    Stop();
}

INSTANTIATE_TEST_SUITE_P(Ways, WordTestClosing,
                         ::testing::Combine(::testing::Bool(), ::testing::Values("Escape", "CloseChild", "FrameClose")));

TEST_F(WordTestFixture, ClosingDuringTheFirstSecondPlaysNothing)
{
    clock.OnWait = [this] {
        if (auto *w = dynamic_cast<WordListWindow *>(frame->FindChild(QStringLiteral("frmWordList"))))
            frame->CloseChild(w);
    };
    StartTest(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(played.empty());
    ExpectNoTest();
}

TEST_F(WordTestFixture, ClosingWhileAWordPlaysEndsTheTest)
{
    StartTest(0);
    ASSERT_TRUE(win);
    // Next Word, then Replay, each on a new test's window.
    for (bool next : {true, false}) {
        onPlay = [this] { frame->CloseChild(win); };
        Click(next ? Panel()->cmdNext : Panel()->cmdReplay);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(win);
        ExpectNoTest();
        StartTest(0);
        ASSERT_TRUE(win);
    }
    Stop();
}

} // namespace
