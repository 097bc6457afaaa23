// Pictures of the word list test for a person to look at: the panel over the
// grid after Verify with an answer two symbols off, the comparison under the
// correct transcription and the list's symbols on the palette.
#include "listening/ui/WordTestFixture.h"

#include "support/Screenshot.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

class WordTestShots : public WordTestFixture {};

TEST_F(WordTestShots, PanelAfterVerify)
{
    // One word with sound in the first category, so the picture is always of it.
    dir.write(QStringLiteral("lists/Sounds/cherry.wav"), "RIFF");
    writeList(makeWordList(QStringLiteral("Sounds"),
                           {{"Affricates",
                             {{"", "ˈt͡ʃɛ̃ːrɪ", "cherry", "cherry.wav"}, {"", "d͡ʒʌŋk", "junk", "junk.wav"}}},
                            {"Tones", {{"˥˩", "ma", "scold", "ma4.wav"}, {"˥", "mǎ", "horse", "ma3.wav"}}},
                            {"Vowels", {{"", "pʰɪt", "pit", "pit.wav"}, {"", "pøːt", "", "pot.wav"}}}}));
    frame->resize(900, 600);
    startTest(0);
    ASSERT_TRUE(win);
    WordTestPanel *panelItem = panel();
    QTest::qWait(100);
    EXPECT_GT(distinctColours(saveScreenshot(frame.get(), QStringLiteral("wordlist-test-start"))), 20);

    // The tie bar left out and ɪ written i: two symbols off.
    panelItem->userTrEdit->insert(QStringLiteral("ˈtʃɛ̃ːri"));
    click(panelItem->keepScoreCheckBox);
    click(panelItem->verifyButton);
    EXPECT_EQ(panelItem->comparison->summary(), QStringLiteral("2 differences: 1 different, 1 missing."));
    QTest::qWait(150);
    const QString file = saveScreenshot(frame.get(), QStringLiteral("wordlist-test-verify"));
    EXPECT_GT(distinctColours(file), 20);
    // The missing and the different symbol in their colours; nothing extra.
    const QImage comparison = panelItem->comparison->grab().toImage();
    auto count = [&comparison](AlignedSymbol::Kind k) {
        const QRgb c = TranscriptionComparisonView::colour(k).rgb();
        int n = 0;
        for (int y = 0; y < comparison.height(); ++y)
            for (int x = 0; x < comparison.width(); ++x)
                n += comparison.pixel(x, y) == c;
        return n;
    };
    EXPECT_GT(count(AlignedSymbol::Kind::Missing), 100);
    EXPECT_GT(count(AlignedSymbol::Kind::Substitution), 100);
    EXPECT_EQ(count(AlignedSymbol::Kind::Extra), 0);
    stop();
}

// The panel at the size the program opens with and at the smallest the
// frame allows, after a Verify: the buttons whole below the comparison.
TEST_F(WordTestShots, PanelAtTheOpeningAndTheSmallestSize)
{
    dir.write(QStringLiteral("lists/Sounds/cherry.wav"), "RIFF");
    writeList(makeWordList(QStringLiteral("Sounds"),
                           {{"Affricates", {{"", "ˈt͡ʃɛ̃ːrɪ", "cherry", "cherry.wav"}}},
                            {"Tones", {{"˥˩", "ma", "scold", "ma4.wav"}, {"˥", "mǎ", "horse", "ma3.wav"}}}}));
    for (bool smallest : {false, true}) {
        SCOPED_TRACE(smallest ? "smallest" : "opening size");
        startTest(0);
        ASSERT_TRUE(panel());
        ASSERT_NO_FATAL_FAILURE(resizeFrame(smallest));
        panel()->userTrEdit->insert(QStringLiteral("ˈtʃɛ̃ːri"));
        click(panel()->verifyButton);
        expectPanelUsable();
        QTest::qWait(100);
        const QString file =
            saveScreenshot(frame.get(), smallest ? QStringLiteral("wordlist-test-smallest") : QStringLiteral("wordlist-test-opening"));
        EXPECT_GT(distinctColours(file), 20);
        stop();
    }
}

} // namespace
