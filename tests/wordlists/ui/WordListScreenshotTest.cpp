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
        wordListCatalogue() = WordListTable{{QStringLiteral("Mandarin Tones"), shipped}};
    } else {
        auto cats = standardCategories();
        cats[1].words.append({{"˧˥", "ma", "hemp", "ma2.wav"}, {"˨˩˦", "ma", "horse", "ma3.wav"}});
        writeList(makeWordList(QStringLiteral("Sounds"), cats));
    }
    frame->resize(900, 560);
    ASSERT_TRUE(open());
    // The first category with a two-line word.
    for (int i = 0; i < win->categoryTree->topLevelItemCount(); ++i) {
        win->categoryTree->setCurrentItem(win->categoryTree->topLevelItem(i));
        if (win->grid->model->hasLineBreak())
            break;
    }
    ASSERT_TRUE(win->grid->model->hasLineBreak());
    win->grid->setCurrentRow(0);
    win->grid->selectRow(0);
    QCoreApplication::processEvents();
    const QString file = saveScreenshot(frame.get(), QStringLiteral("wordlist-pitch"));
    const QImage img(file);
    ASSERT_FALSE(img.isNull());
    EXPECT_GE(img.width(), 600);
}
