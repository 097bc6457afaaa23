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
    WriteList(MakeWordList(QStringLiteral("Sounds"),
                           {{"Affricates",
                             {{"", "ˈt͡ʃɛ̃ːrɪ", "cherry", "cherry.wav"}, {"", "d͡ʒʌŋk", "junk", "junk.wav"}}},
                            {"Tones", {{"˥˩", "ma", "scold", "ma4.wav"}, {"˥", "mǎ", "horse", "ma3.wav"}}},
                            {"Vowels", {{"", "pʰɪt", "pit", "pit.wav"}, {"", "pøːt", "", "pot.wav"}}}}));
    frame->resize(900, 600);
    StartTest(0);
    ASSERT_TRUE(win);
    WordTestPanel *panel = Panel();
    QTest::qWait(100);
    EXPECT_GT(DistinctColours(SaveScreenshot(frame.get(), QStringLiteral("wordlist-test-start"))), 20);

    // The tie bar left out and ɪ written i: two symbols off.
    panel->txtUserTr->insert(QStringLiteral("ˈtʃɛ̃ːri"));
    Click(panel->chkKeepScore);
    Click(panel->cmdVerify);
    EXPECT_EQ(panel->Comparison->Summary(), QStringLiteral("2 differences: 1 different, 1 missing."));
    QTest::qWait(150);
    const QString file = SaveScreenshot(frame.get(), QStringLiteral("wordlist-test-verify"));
    EXPECT_GT(DistinctColours(file), 20);
    // The missing and the different symbol in their colours; nothing extra.
    const QImage comparison = panel->Comparison->grab().toImage();
    auto count = [&comparison](AlignedSymbol::Kind k) {
        const QRgb c = TranscriptionComparisonView::Colour(k).rgb();
        int n = 0;
        for (int y = 0; y < comparison.height(); ++y)
            for (int x = 0; x < comparison.width(); ++x)
                n += comparison.pixel(x, y) == c;
        return n;
    };
    EXPECT_GT(count(AlignedSymbol::Kind::Missing), 100);
    EXPECT_GT(count(AlignedSymbol::Kind::Substitution), 100);
    EXPECT_EQ(count(AlignedSymbol::Kind::Extra), 0);
    Stop();
}

// The panel at the size the program opens with and at the smallest the
// frame allows, after a Verify: the buttons whole below the comparison.
TEST_F(WordTestShots, PanelAtTheOpeningAndTheSmallestSize)
{
    dir.write(QStringLiteral("lists/Sounds/cherry.wav"), "RIFF");
    WriteList(MakeWordList(QStringLiteral("Sounds"),
                           {{"Affricates", {{"", "ˈt͡ʃɛ̃ːrɪ", "cherry", "cherry.wav"}}},
                            {"Tones", {{"˥˩", "ma", "scold", "ma4.wav"}, {"˥", "mǎ", "horse", "ma3.wav"}}}}));
    for (bool smallest : {false, true}) {
        SCOPED_TRACE(smallest ? "smallest" : "opening size");
        StartTest(0);
        ASSERT_TRUE(Panel());
        ASSERT_NO_FATAL_FAILURE(ResizeFrame(smallest));
        Panel()->txtUserTr->insert(QStringLiteral("ˈtʃɛ̃ːri"));
        Click(Panel()->cmdVerify);
        ExpectPanelUsable();
        QTest::qWait(100);
        const QString file =
            SaveScreenshot(frame.get(), smallest ? QStringLiteral("wordlist-test-smallest") : QStringLiteral("wordlist-test-opening"));
        EXPECT_GT(DistinctColours(file), 20);
        Stop();
    }
}

} // namespace
