// Playback of a word list window on a clock the test drives: order, counts,
// delays, cancelling, overlapping Plays and closing while a sequence runs.
#include "WordListWindowFixture.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {
struct Expect {
    const char *file;
    qint64 at;
    int currentRow;
};
} // namespace

TEST_F(WordListWindowTest, ClickPlaysTheWordRepeatCountTimes)
{
    ASSERT_TRUE(open());
    // Delay 1 s, word 0.7 s, gap 2 s: a delay follows every pass when n > 1.
    struct Case {
        const char *repeat;
        std::vector<qint64> starts;
        qint64 busyUntil;
    } cases[] = {
        {"1", {1000}, 1700},
        {"2", {1000, 3700}, 1000 + 2 * 700 + 2 * 2000},
        {"3", {1000, 3700, 6400}, 1000 + 3 * 700 + 3 * 2000},
        {"0", {}, 1000},
        {"x", {}, 1000},
        {"2.5", {1000, 3700}, 1000 + 2 * 700 + 2 * 2000}, // halves to even
    };
    for (const Case &c : cases) {
        setPlayback("1", c.repeat, "2");
        played.clear();
        const qint64 t0 = clock.nowMs();
        clickCell(3);
        ASSERT_EQ(played.size(), c.starts.size()) << c.repeat;
        for (size_t i = 0; i < played.size(); ++i) {
            EXPECT_EQ(played[i].file, QStringLiteral("putt.wav"));
            EXPECT_EQ(played[i].at - t0, c.starts[i]) << c.repeat << " pass " << i;
            EXPECT_EQ(played[i].busy, QStringLiteral("Busy"));
        }
        EXPECT_EQ(clock.nowMs() - t0, c.busyUntil) << c.repeat;
        EXPECT_TRUE(programWaveDevice()->tag.isEmpty());
        EXPECT_FALSE(win->playing());
    }
    // A word without sound plays nothing, without waiting.
    played.clear();
    const qint64 t0 = clock.nowMs();
    clickCell(2);
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(clock.nowMs(), t0);
}

TEST_F(WordListWindowTest, EnterPlaysSelectionInGridOrder)
{
    ASSERT_TRUE(open());
    struct Case {
        const char *repeat;
        QList<int> selected; // empty: none, current row 1
        std::vector<Expect> expected;
    } cases[] = {
        // No selection: the current word n times.
        {"2", {}, {{"pet.wav", 500, 1}, {"pet.wav", 500 + 700 + 1000, 1}}},
        // One pass: only the first selected row; the current row follows it.
        {"1", {0, 1, 3}, {{"pit.wav", 500, 0}}},
        // Two rows, three passes: both, one delay between, none after the last.
        {"3", {1, 3}, {{"pet.wav", 500, 1}, {"putt.wav", 500 + 700 + 1000, 3}}},
        {"2", {0, 1, 3}, {{"pit.wav", 500, 0}, {"pet.wav", 2200, 1}}},
    };
    for (const Case &c : cases) {
        setPlayback("0.5", c.repeat, "1");
        clickCell(1);
        played.clear();
        for (int r : c.selected)
            win->grid->selectRow(r);
        win->grid->setCurrentRow(2);
        if (c.selected.isEmpty())
            win->grid->setCurrentRow(1);
        const int remembered = win->grid->currentRow();
        const qint64 t0 = clock.nowMs();
        QTest::keyClick(win->grid->view, Qt::Key_Return);
        QCoreApplication::processEvents();
        ASSERT_EQ(played.size(), c.expected.size()) << c.repeat;
        for (size_t i = 0; i < played.size(); ++i) {
            EXPECT_EQ(played[i].file, QString::fromLatin1(c.expected[i].file)) << c.repeat << " " << i;
            EXPECT_EQ(played[i].at - t0, c.expected[i].at) << c.repeat << " " << i;
            EXPECT_EQ(played[i].currentRow, c.expected[i].currentRow) << c.repeat << " " << i;
        }
        EXPECT_EQ(win->grid->currentRow(), remembered);
        EXPECT_TRUE(programWaveDevice()->tag.isEmpty());
        win->grid->clearSelection();
    }
}

TEST_F(WordListWindowTest, ShowingAnotherCategoryEndsTheSequence)
{
    ASSERT_TRUE(open());
    setPlayback("0", "3", "1");
    onPlay = [this] { showCategory("Tones"); };
    clickCell(0);
    EXPECT_EQ(playedFiles(), QStringList({"pit.wav"}));
    EXPECT_EQ(win->grid->caption(), QStringLiteral("Tones"));
    EXPECT_TRUE(programWaveDevice()->tag.isEmpty());
    EXPECT_FALSE(win->playing());
}

TEST_F(WordListWindowTest, PlayWhileBusyIsIgnored)
{
    ASSERT_TRUE(open());
    setPlayback("0", "2", "1");
    onPlay = [this] { win->play(-1); }; // a click on a second word while the first plays
    clickCell(0);
    EXPECT_EQ(playedFiles(), QStringList({"pit.wav", "pit.wav"}));
    // Nothing of this window plays while another sound holds the device.
    played.clear();
    programWaveDevice()->tag.set();
    win->play(-1);
    win->play(0);
    EXPECT_TRUE(played.empty());
    programWaveDevice()->tag.clear();
}

TEST_F(WordListWindowTest, SecondPlayDuringInitialDelayReplacesTheFirst)
{
    ASSERT_TRUE(open());
    setPlayback("1", "2", "1");
    clickCell(0);
    played.clear();
    // The second click of a double click arrives while the first waits.
    clock.onWait = [this] { win->play(-1); };
    win->play(-1);
    EXPECT_EQ(playedFiles(), QStringList({"pit.wav", "pit.wav"}));
    EXPECT_TRUE(programWaveDevice()->tag.isEmpty());
    EXPECT_FALSE(win->playing());
}

TEST_F(WordListWindowTest, ClosingDuringPlaybackEndsTheSequence)
{
    struct Case {
        const char *when;
    } cases[] = {{"initial delay"}, {"word"}, {"gap"}};
    for (const Case &c : cases) {
        ASSERT_TRUE(open());
        setPlayback("1", "3", "1");
        clickCell(1);
        played.clear();
        auto close = [this] { closeWindow(); };
        const QString when = QString::fromLatin1(c.when);
        if (when == "initial delay")
            clock.onWait = close;
        else if (when == "word")
            onPlay = close;
        else
            onPlay = [this, close] { clock.onWait = close; };
        win->play(0);
        QCoreApplication::processEvents();
        EXPECT_FALSE(win) << c.when;
        EXPECT_EQ(played.size(), when == "initial delay" ? 0u : 1u) << c.when;
        EXPECT_TRUE(programWaveDevice()->tag.isEmpty()) << c.when;
    }
}

TEST_F(WordListWindowTest, ClosingTheFrameDuringPlaybackIsSafe)
{
    ASSERT_TRUE(open());
    setPlayback("0", "3", "1");
    onPlay = [this] {
        frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    clickCell(0);
    EXPECT_FALSE(win);
    EXPECT_EQ(played.size(), 1u);
}

