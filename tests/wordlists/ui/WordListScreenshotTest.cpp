// A picture of a word list window on a category with a pitch line, for a
// person to look at (real window under Xvfb when a display is there).
#include "WordListWindowFixture.h"

#include "support/Screenshot.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

TEST_F(WordListWindowTest, ScreenshotOfPitchCategory)
{
    // A shipped list with tones when there is one, else the test's own list.
    const QString shipped = QStringLiteral(QUILLET_SOURCE_DIR "/data/WordLists/mandarin-tones.xml");
    if (QFile::exists(shipped)) {
        gaWordLists = WordListTable{{QStringLiteral("Mandarin Tones"), shipped}};
    } else {
        auto cats = StandardCategories();
        cats[1].words.append({{"˧˥", "ma", "hemp", "ma2.wav"}, {"˨˩˦", "ma", "horse", "ma3.wav"}});
        WriteList(MakeWordList(QStringLiteral("Sounds"), cats));
    }
    frame->resize(900, 560);
    ASSERT_TRUE(Open());
    // The first category with a two-line word.
    for (int i = 0; i < win->tvSections->topLevelItemCount(); ++i) {
        win->tvSections->setCurrentItem(win->tvSections->topLevelItem(i));
        if (win->ssGrid->Model->HasLineBreak())
            break;
    }
    ASSERT_TRUE(win->ssGrid->Model->HasLineBreak());
    win->ssGrid->SetCurrentRow(0);
    win->ssGrid->SelectRow(0);
    QCoreApplication::processEvents();
    const QString file = SaveScreenshot(frame.get(), QStringLiteral("wordlist-pitch"));
    const QImage img(file);
    ASSERT_FALSE(img.isNull());
    EXPECT_GE(img.width(), 600);
}
