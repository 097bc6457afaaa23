// A word list with 100,000 words in one category, used as a person would:
// clicking categories, scrolling to the end, selecting, playing, editing a
// word in edit mode and finding it in the file.
#include "WordListEditFixture.h"

#include "support/Screenshot.h"

#include <QScrollBar>

namespace {

constexpr int kLarge = 100000;

class LargeListTest : public EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        // Only the last word has a pitch line; a few words have their sound.
        TestCategory large{QStringLiteral("Large"), {}};
        large.words.reserve(kLarge);
        for (int i = 0; i < kLarge; ++i)
            large.words.append({i == kLarge - 1 ? QStringLiteral("˥˩") : QString(), QStringLiteral("wɜd%1").arg(i),
                                QStringLiteral("word %1").arg(i), QStringLiteral("w%1.wav").arg(i)});
        for (int i : {0, kLarge - 2, kLarge - 1})
            dir.write(QStringLiteral("lists/Sounds/w%1.wav").arg(i), "RIFF");
        writeList(makeWordList(QStringLiteral("Sounds"), {{QStringLiteral("Short"), {{"", "pɪt", "pit", "pit.wav"}}},
                                                          large,
                                                          {QStringLiteral("Other"), {{"", "pɛt", "pet", "x.wav"}}}}));
    }
    void clickCategory(const QString &name)
    {
        const auto items = win->categoryTree->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        const QRect r = win->categoryTree->visualItemRect(items[0]);
        QTest::mouseClick(win->categoryTree->viewport(), Qt::LeftButton, {}, r.center());
        QCoreApplication::processEvents();
    }
    // What the row shows in a column, as painted.
    QString shown(int row, int col) const
    {
        return win->grid->model->index(row, col).data(Qt::DisplayRole).toString();
    }
    bool rowInView(int row) const
    {
        const QRect r = win->grid->view->visualRect(win->grid->model->index(row, gcPhonetic));
        return r.isValid() && win->grid->view->viewport()->rect().intersects(r);
    }
    void typeInto(int row, int col, const QString &text)
    {
        setCurrent(row, col);
        QTest::keyClick(win->grid->view, Qt::Key_X); // starts editing with the key
        auto *ed = qobject_cast<QLineEdit *>(cellEditor());
        ASSERT_TRUE(ed);
        ed->setText(text);
        QTest::keyClick(ed, Qt::Key_Tab);
        QCoreApplication::processEvents();
        ASSERT_TRUE(driver.waitUntilIdle());
    }
};

TEST_F(LargeListTest, AHundredThousandWordsShowScrollPlayAndEditAsAFewDo)
{
    setPlayback("0", "2", "0");
    ASSERT_TRUE(open());
    const int oneLine = win->grid->rowHeight();
    clickCategory(QStringLiteral("Large"));
    EXPECT_EQ(win->grid->caption(), QStringLiteral("Large"));
    ASSERT_EQ(win->grid->model->rowCount(), kLarge);
    EXPECT_EQ(shown(0, gcGloss), QStringLiteral("word 0"));
    // The one pitch line, in the last row, makes every row two lines high.
    EXPECT_GT(win->grid->rowHeight(), oneLine * 3 / 2);

    // Scrolled to the end with the keyboard: the last word shows both lines.
    win->grid->view->setFocus();
    setCurrent(0, gcPhonetic);
    QTest::keyClick(win->grid->view, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(win->grid->currentRow(), kLarge - 1);
    EXPECT_TRUE(rowInView(kLarge - 1));
    EXPECT_FALSE(rowInView(0));
    EXPECT_EQ(shown(kLarge - 1, gcPhonetic), QStringLiteral("˥˩\nwɜd%1").arg(kLarge - 1));
    EXPECT_EQ(shown(kLarge - 2, gcGloss), QStringLiteral("word %1").arg(kLarge - 2));

    // Two words picked with the row selectors play in turn.
    clickSelector(kLarge - 2);
    clickSelector(kLarge - 1, Qt::ControlModifier);
    EXPECT_EQ(win->grid->selectedRows(), (QList<int>{kLarge - 2, kLarge - 1}));
    QTest::keyClick(win->grid->view, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(playedFiles(), (QStringList{QStringLiteral("w%1.wav").arg(kLarge - 2),
                                          QStringLiteral("w%1.wav").arg(kLarge - 1)}));
    saveScreenshot(frame.get(), QStringLiteral("wordlist-large-end")); // for a person to look at

    // Another category and back: the words are those of the category clicked.
    clickCategory(QStringLiteral("Other"));
    ASSERT_EQ(win->grid->model->rowCount(), 1);
    EXPECT_EQ(shown(0, gcGloss), QStringLiteral("pet"));
    EXPECT_EQ(win->grid->rowHeight(), oneLine);
    clickCategory(QStringLiteral("Large"));
    ASSERT_EQ(win->grid->model->rowCount(), kLarge);
    EXPECT_EQ(shown(kLarge / 2, gcGloss), QStringLiteral("word %1").arg(kLarge / 2));

    // Edit mode: a word near the end changed, one near the start deleted.
    driver.answer(QMessageBox::Yes);
    frame->editModeAction->trigger();
    ASSERT_TRUE(win->editModeOn());
    typeInto(kLarge - 3, gcGloss, QStringLiteral("edited"));
    EXPECT_EQ(shown(kLarge - 3, gcGloss), QStringLiteral("edited"));
    setCurrent(5, gcGloss);
    QTest::keyClick(win->grid->view, Qt::Key_Delete, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_TRUE(driver.waitUntilIdle());
    ASSERT_EQ(win->grid->model->rowCount(), kLarge - 1);
    EXPECT_EQ(shown(5, gcGloss), QStringLiteral("word 6"));

    {
        const auto words = file()->wordsInCategory(QStringLiteral("Large"));
        ASSERT_TRUE(words);
        ASSERT_EQ(words->size(), kLarge - 1);
        EXPECT_EQ((*words)[kLarge - 4][wfGloss], QStringLiteral("edited"));
        EXPECT_EQ((*words)[5][wfGloss], QStringLiteral("word 6"));
        EXPECT_EQ((*words)[kLarge - 2][wfPhonetic], QStringLiteral("˥˩\r\nwɜd%1").arg(kLarge - 1))
            << "the pitch line is stored in the transcription, as edit mode stores every word";
    }

    // Away and back in edit mode: what is shown is what was stored.
    clickCategory(QStringLiteral("Short"));
    EXPECT_EQ(shown(0, gcGloss), QStringLiteral("pit"));
    clickCategory(QStringLiteral("Large"));
    ASSERT_EQ(win->grid->model->rowCount(), kLarge - 1);
    EXPECT_EQ(shown(kLarge - 4, gcGloss), QStringLiteral("edited"));
    EXPECT_EQ(shown(kLarge - 2, gcPhonetic), QStringLiteral("˥˩\nwɜd%1").arg(kLarge - 1));

    // Undo brings the deleted word back, in the window and in the file.
    frame->editUndoAction->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(win->grid->model->rowCount(), kLarge);
    EXPECT_EQ(shown(5, gcGloss), QStringLiteral("word 5"));
    EXPECT_EQ(file()->wordsInCategory(QStringLiteral("Large"))->size(), kLarge);

    leave(true);
    EXPECT_FALSE(win->editModeOn());
    EXPECT_EQ(shown(kLarge - 3, gcGloss), QStringLiteral("edited"));
    EXPECT_TRUE(driver.unexpected.isEmpty());
}

// A list without categories shown after one with words shows no words at
// all, not those of the list before.
TEST_F(WordListWindowTest, AListWithoutCategoriesShowsNoWordsOfTheListBefore)
{
    ASSERT_TRUE(open());
    ASSERT_GT(win->grid->model->rowCount(), 0);
    dir.write(QStringLiteral("lists/none.xml"), makeWordList(QStringLiteral("Sounds"), {}));
    win->showList(dir.path(QStringLiteral("lists/none.xml")), QStringLiteral("None"));
    QCoreApplication::processEvents();
    EXPECT_EQ(win->categoryTree->topLevelItemCount(), 0);
    EXPECT_EQ(win->grid->model->rowCount(), 0);
    EXPECT_EQ(win->grid->caption(), QString());
}

} // namespace
