// Edit mode in the word list window, driven through the frame's Edit menu:
// what the frame and the grid show, the grid's and the tree's edit keys,
// categories, the sound file button, undo and redo, and a failed save.
#include "WordListEditFixture.h"

#include "support/DiskFull.h"
#include "support/ModalDriver.h"
#include "wordlists/WordListBackup.h"
#include "wordlists/WordListEditMode.h"
#include "wordlists/ui/EditModeView.h"
#include "wordlists/ui/PhoneticEditor.h"
#include "wordlists/ui/SoundFileDialog.h"
#include "wordlists/ui/WordListRecovery.h"
#include "wordlists/ui/RenameTitleDialog.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>


namespace {

TEST_F(EditTest, EnteringAndLeavingChangeTheFrameTheGridAndTheTree)
{
    ASSERT_TRUE(Open());
    EXPECT_TRUE(frame->mnuEditAction->isVisible());
    driver.Answer(QMessageBox::No);
    frame->mnuEditMode->trigger();
    EXPECT_FALSE(win->EditModeOn()) << "No changes nothing";

    driver.Answer(QMessageBox::Yes);
    frame->mnuEditMode->trigger();
    ASSERT_TRUE(win->EditModeOn());
    EXPECT_TRUE(frame->findChild<QAction *>(QStringLiteral("txtEditModeIndicatorAction"))->isVisible());
    EXPECT_EQ(frame->mnuEditMode->text(), QStringLiteral("&Exit Edit Mode"));
    EXPECT_FALSE(frame->mnuFileAction->isEnabled());
    EXPECT_FALSE(frame->mnuTestAction->isEnabled());
    EXPECT_FALSE(frame->mnuWindowAction->isEnabled());
    for (QAction *a : {frame->mnuEditFonts, frame->mnuEditTitle, frame->mnuEditSoundPath, frame->mnuAddNewCategory,
                       frame->mnuDeleteCategory})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    EXPECT_FALSE(frame->mnuEditUndo->isEnabled()) << "nothing done yet";
    EXPECT_TRUE(Enabled("Exit"));
    EXPECT_FALSE(Enabled("PlayOnly"));
    EXPECT_FALSE(Enabled("Test"));
    EXPECT_FALSE(win->ssGrid->ColumnHidden(gcWavFile));
    EXPECT_FALSE(win->ssGrid->ColumnHidden(gcEditWavButton));
    EXPECT_TRUE(win->ssGrid->ColumnHidden(gcOrtho));
    const auto flags = win->ssGrid->Model->flags(win->ssGrid->Model->index(0, gcGloss));
    EXPECT_TRUE(flags.testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(win->ssGrid->Model->flags(win->ssGrid->Model->index(0, gcWavFile)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(win->tvSections->topLevelItem(0)->flags().testFlag(Qt::ItemIsEditable));

    // Escape does nothing in edit mode.
    QTest::keyClick(win->tvSections, Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_TRUE(win);

    win->ssGrid->SetCurrentRow(0);
    Leave(true);
    EXPECT_FALSE(win->EditModeOn());
    EXPECT_EQ(driver.texts.last(), QStringLiteral("Do you want to keep your changes?"));
    EXPECT_FALSE(frame->findChild<QAction *>(QStringLiteral("txtEditModeIndicatorAction"))->isVisible());
    EXPECT_EQ(frame->mnuEditMode->text(), QStringLiteral("&Enter Edit Mode"));
    EXPECT_TRUE(frame->mnuFileAction->isEnabled());
    EXPECT_FALSE(frame->mnuEditFonts->isEnabled());
    EXPECT_TRUE(win->ssGrid->ColumnHidden(gcWavFile));
    EXPECT_TRUE(win->ssGrid->ColumnHidden(gcEditWavButton));
    EXPECT_FALSE(win->tvSections->topLevelItem(0)->flags().testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(Enabled("PlayOnly")) << "the current word has a sound file name";
    EXPECT_TRUE(driver.unexpected.isEmpty()) << driver.unexpected.join('\n').toStdString();
    // Column widths were kept under both modes' keys.
    EXPECT_FALSE(ReadIni(QStringLiteral("Settings"), QStringLiteral("EditModeColWidths4")).isEmpty());
}

TEST_F(EditTest, EnterInThePhoneticColumnStartsTheLineAboveAndCtrlTabOnlyMakesRowsTaller)
{
    Enter();
    const int oneLine = win->ssGrid->RowHeight();
    // Enter in another column: used up, nothing opens.
    SetCurrent(0, gcGloss);
    QTest::keyClick(win->ssGrid->View, Qt::Key_Return);
    EXPECT_EQ(CellEditor(), nullptr);
    EXPECT_EQ(win->ssGrid->RowHeight(), oneLine);

    // Ctrl+Tab: two-line rows, no text.
    QTest::keyClick(win->ssGrid->View, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_GT(win->ssGrid->RowHeight(), oneLine);
    EXPECT_EQ(Cell(0, gcGloss), QStringLiteral("pit"));
    EXPECT_EQ(CellEditor(), nullptr);

    // Enter on a one-line Phonetic cell: a pitch line above it.
    SetCurrent(0, gcPhonetic);
    QTest::keyClick(win->ssGrid->View, Qt::Key_Return);
    auto *ed = qobject_cast<PhoneticEditor *>(CellEditor());
    ASSERT_TRUE(ed);
    EXPECT_EQ(ed->Text(), QStringLiteral("\npɪt"));
    ed->insertPlainText(QStringLiteral("˥"));
    // A third line is refused; Ctrl+Tab inside the editor inserts nothing either.
    QTest::keyClick(ed, Qt::Key_Return);
    QTest::keyClick(ed, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(ed->Text(), QStringLiteral("˥\npɪt"));
    QTest::keyClick(ed, Qt::Key_Tab); // commits
    QCoreApplication::processEvents();
    EXPECT_EQ(Cell(0, gcPhonetic), QStringLiteral("˥\r\npɪt"));
    // Stored at once, both lines in Phonetic.
    const auto words = File()->WordsInCategory(QStringLiteral("Vowels"));
    ASSERT_TRUE(words);
    EXPECT_EQ((*words)[0][wfPhonetic], QStringLiteral("˥\r\npɪt"));
    EXPECT_EQ((*words)[0][wfPitch], QString());

    // Enter on a cell that has two lines already: used up.
    SetCurrent(0, gcPhonetic);
    QTest::keyClick(win->ssGrid->View, Qt::Key_Return);
    EXPECT_EQ(CellEditor(), nullptr);
}

TEST_F(EditTest, RenamingACategoryInTheTree)
{
    Enter();
    ShowCategory(QStringLiteral("Vowels"));
    driver.Answer(QMessageBox::Ok);
    TypeCategoryName(QStringLiteral("tones"));
    EXPECT_EQ(driver.texts.last(), QStringLiteral("'tones' already exists."));
    EXPECT_EQ(Tree(), QStringList({"Vowels", "Tones", "Empty"}));
    EXPECT_EQ(File()->CategoryNames(), QStringList({"Vowels", "Tones", "Empty"}));

    TypeCategoryName(QStringLiteral("Short Vowels"));
    EXPECT_EQ(Tree(), QStringList({"Short Vowels", "Tones", "Empty"}));
    EXPECT_EQ(win->ssGrid->Caption(), QStringLiteral("Short Vowels"));
    // A word typed now goes under the new name when another category is shown.
    SetCurrent(1, gcGloss);
    win->ssGrid->Model->setData(win->ssGrid->Model->index(1, gcGloss), QStringLiteral("animal"));
    ShowCategory(QStringLiteral("Tones"));
    EXPECT_EQ((*File()->WordsInCategory(QStringLiteral("Short Vowels")))[1][wfGloss], QStringLiteral("animal"));
    EXPECT_TRUE(driver.unexpected.isEmpty());
}

TEST_F(EditTest, AddingAndDeletingCategories)
{
    Enter();
    ShowCategory(QStringLiteral("Vowels"));
    frame->mnuInsert[1]->trigger(); // after the current one
    EXPECT_EQ(Tree(), QStringList({"Vowels", "New Category", "Tones", "Empty"}));
    EXPECT_EQ(File()->CategoryNames(), Tree());
    EXPECT_EQ(win->tvSections->currentItem()->text(0), QStringLiteral("New Category"));
    EXPECT_EQ(win->ssGrid->Caption(), QStringLiteral("New Category"));
    EXPECT_EQ(win->ssGrid->Model->rowCount(), 0);
    EXPECT_TRUE(win->tvSections->indexWidget(win->tvSections->currentIndex())) << "its name is being edited";
    frame->mnuInsert[0]->trigger(); // before the current one
    EXPECT_EQ(Tree(), QStringList({"Vowels", "New Category 1", "New Category", "Tones", "Empty"}));
    EXPECT_EQ(File()->CategoryNames(), Tree());

    driver.Answer(QMessageBox::No);
    frame->mnuDeleteCategory->trigger();
    EXPECT_EQ(driver.texts.last(), QStringLiteral("Are you sure you want to delete New Category 1?"));
    EXPECT_EQ(Tree().size(), 5);
    for (int i = 0; i < 5; ++i) {
        driver.Answer(QMessageBox::Yes);
        frame->mnuDeleteCategory->trigger();
    }
    EXPECT_TRUE(Tree().isEmpty());
    EXPECT_TRUE(File()->CategoryNames().isEmpty());
    EXPECT_EQ(win->ssGrid->Model->rowCount(), 0) << "no rows of a category that is gone";
    // A category can be added to the empty list.
    frame->mnuInsert[1]->trigger();
    EXPECT_EQ(File()->CategoryNames(), QStringList{"New Category"});
    EXPECT_TRUE(driver.unexpected.isEmpty());
}

TEST_F(EditTest, UndoAndRedoFromTheEditMenuShowTheFileAsItIs)
{
    Enter();
    ShowCategory(QStringLiteral("Vowels"));
    TypeCategoryName(QStringLiteral("Short Vowels"));
    ASSERT_TRUE(frame->mnuEditUndo->isEnabled());
    EXPECT_EQ(frame->mnuEditUndo->text(), QStringLiteral("&Undo Rename Category"));
    EXPECT_EQ(frame->mnuEditUndo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(frame->mnuEditRedo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    // A row deleted with Ctrl+Delete is stored at once.
    SetCurrent(0, gcGloss);
    QTest::keyClick(win->ssGrid->View, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(win->ssGrid->Model->rowCount(), 3);
    EXPECT_EQ(File()->WordsInCategory(QStringLiteral("Short Vowels"))->size(), 3);

    frame->mnuEditUndo->trigger();
    EXPECT_EQ(win->ssGrid->Model->rowCount(), 4);
    EXPECT_EQ(File()->WordsInCategory(QStringLiteral("Short Vowels"))->size(), 4);
    frame->mnuEditUndo->trigger();
    EXPECT_EQ(Tree(), QStringList({"Vowels", "Tones", "Empty"}));
    EXPECT_EQ(win->ssGrid->Caption(), QStringLiteral("Vowels"));
    EXPECT_EQ(File()->CategoryNames(), Tree());
    EXPECT_FALSE(frame->mnuEditUndo->isEnabled());
    EXPECT_TRUE(win->tvSections->topLevelItem(0)->flags().testFlag(Qt::ItemIsEditable)) << "still in edit mode";

    frame->mnuEditRedo->trigger();
    frame->mnuEditRedo->trigger();
    EXPECT_EQ(Tree(), QStringList({"Short Vowels", "Tones", "Empty"}));
    EXPECT_EQ(win->ssGrid->Model->rowCount(), 3);
    EXPECT_FALSE(frame->mnuEditRedo->isEnabled());
}

TEST_F(EditTest, TheSoundFileButtonPutsTheChosenNameIntoTheRow)
{
    Enter();
    ShowCategory(QStringLiteral("Vowels"));
    EXPECT_EQ(Cell(2, gcWavFile), QStringLiteral("pat.wav"));
    driver.Then([](QWidget *w) {
        auto *d = qobject_cast<SoundFileDialog *>(w);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->FileName(), QStringLiteral("ma1.wav")) << "pat.wav is not in the folder: the first file";
        auto found = d->File1->findItems(QStringLiteral("putt.wav"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        d->File1->setCurrentItem(found[0]);
        d->cmdOK->click();
    });
    const QRect r = win->ssGrid->View->visualRect(win->ssGrid->Model->index(2, gcEditWavButton));
    QTest::mouseClick(win->ssGrid->View->viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_TRUE(driver.WaitUntilIdle());
    QCoreApplication::processEvents();
    EXPECT_EQ(Cell(2, gcWavFile), QStringLiteral("putt.wav"));
    EXPECT_EQ((*File()->WordsInCategory(QStringLiteral("Vowels")))[2][wfSoundFile], QStringLiteral("putt.wav"));
}

TEST_F(EditTest, LeavingWithNoRestoresTheFileButKeepsTheNewTitleInTheCaption)
{
    const QByteArray original = [&] {
        QFile f(listFile);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    Enter();
    driver.Then([](QWidget *w) {
        auto *d = qobject_cast<RenameTitleDialog *>(w);
        d->txtTitle->setText(QStringLiteral("Minimal Pairs"));
        d->cmdOK->click();
    });
    frame->mnuEditTitle->trigger();
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Minimal Pairs Word List"));
    EXPECT_EQ(File()->ID(), QStringLiteral("Minimal Pairs"));
    EXPECT_EQ((*gaWordLists)[0].title, QStringLiteral("Minimal Pairs"));
    ShowCategory(QStringLiteral("Tones")); // folds the pitch lines into the file
    Leave(false);
    EXPECT_FALSE(win->EditModeOn());
    QFile f(listFile);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), original);
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Minimal Pairs Word List"));
    EXPECT_EQ(win->msTitle, QStringLiteral("Minimal Pairs"));
    EXPECT_EQ(Tree(), QStringList({"Vowels", "Tones", "Empty"})) << "the list read again";
}

TEST_F(EditTest, ClosingTheWindowInEditModeAsksAboutKeepingTheChanges)
{
    Enter();
    ShowCategory(QStringLiteral("Vowels"));
    TypeCategoryName(QStringLiteral("Renamed"));
    driver.Answer(QMessageBox::Yes);
    CloseWindow();
    EXPECT_EQ(driver.texts.last(), QStringLiteral("Do you want to keep your changes?"));
    EXPECT_TRUE(File()->CategoryNames().contains(QStringLiteral("Renamed")));
    EXPECT_TRUE(WordListBackup::FindLeftBehind().isEmpty()) << "the backup is gone";
    EXPECT_FALSE(QFile::exists(WordListBackup(listFile).BackupFile()));
}


TEST_F(EditTest, AFailedSaveKeepsWhatWasTypedOnShowAndInEditMode)
{
    Enter();
    ShowCategory(QStringLiteral("Vowels"));
    {
        DiskFull full;
        driver.Answer(QMessageBox::Ok);
        SetCurrent(1, gcGloss);
        QTest::keyClick(win->ssGrid->View, Qt::Key_X); // starts editing with the key
        auto *ed = qobject_cast<QLineEdit *>(CellEditor());
        ASSERT_TRUE(ed);
        ed->setText(QStringLiteral("typed"));
        QTest::keyClick(ed, Qt::Key_Tab);
        QCoreApplication::processEvents();
        ASSERT_TRUE(driver.WaitUntilIdle());
        ASSERT_EQ(driver.texts.size(), 2);
        EXPECT_TRUE(driver.texts[1].contains(listFile)) << driver.texts[1].toStdString();
        EXPECT_EQ(Cell(1, gcGloss), QStringLiteral("typed"));
        // Another category is not shown while the words cannot be stored.
        ShowCategory(QStringLiteral("Tones"));
        EXPECT_EQ(win->ssGrid->Caption(), QStringLiteral("Vowels"));
        EXPECT_EQ(Cell(1, gcGloss), QStringLiteral("typed"));
        EXPECT_EQ(driver.texts.size(), 2) << "told once";
    }
    EXPECT_EQ((*File()->WordsInCategory(QStringLiteral("Vowels")))[1][wfGloss], QStringLiteral("pet"));
    // Room again: the next change stores it all.
    ShowCategory(QStringLiteral("Tones"));
    EXPECT_EQ(win->ssGrid->Caption(), QStringLiteral("Tones"));
    EXPECT_EQ((*File()->WordsInCategory(QStringLiteral("Vowels")))[1][wfGloss], QStringLiteral("typed"));
    EXPECT_TRUE(win->EditModeOn());
    EXPECT_TRUE(driver.unexpected.isEmpty());
}

TEST_F(EditTest, AListLeftInEditModeIsOfferedBackAtTheNextStart)
{
    const QByteArray original = [&] {
        QFile f(listFile);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    struct Case {
        const char *button;
        bool restored;
    };
    for (const Case &c : {Case{"&Return to the Copy", true}, Case{"&Keep the Edited List", false}}) {
        SCOPED_TRACE(c.button);
        {
            // A program that stopped in edit mode: the backup and its note stay.
            WordListBackup backup(listFile);
            ASSERT_EQ(backup.Make(), WordListBackup::Result::Made);
        }
        dir.write(QStringLiteral("lists/sample.xml"), MakeWordList(QStringLiteral("Sounds"), {{"Edited", {}}}));
        driver.AnswerText(QString::fromLatin1(c.button));
        OfferLeftEditBackups(frame.get());
        EXPECT_EQ(driver.texts.last(), QStringLiteral("The word list Sample was being edited when Quillet stopped. "
                                                      "Keep the edited list, or return to the copy made when "
                                                      "editing began?"));
        EXPECT_EQ(File()->CategoryNames(), c.restored ? QStringList({"Vowels", "Tones", "Empty"})
                                                      : QStringList{"Edited"});
        EXPECT_TRUE(WordListBackup::FindLeftBehind().isEmpty()) << "asked once";
        dir.write(QStringLiteral("lists/sample.xml"), original);
    }
    EXPECT_TRUE(driver.unexpected.isEmpty());
}

} // namespace
