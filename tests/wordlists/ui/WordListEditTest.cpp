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
    ASSERT_TRUE(open());
    EXPECT_TRUE(frame->editAction->isVisible());
    // The driver answers the question that entering edit mode asks; with No the window stays in
    // view mode.
    driver.answer(QMessageBox::No);
    frame->editModeAction->trigger();
    EXPECT_FALSE(win->editModeOn()) << "No changes nothing";

    // With Yes the same action turns edit mode on, and the frame, grid and tree change as checked
    // below.
    driver.answer(QMessageBox::Yes);
    frame->editModeAction->trigger();
    ASSERT_TRUE(win->editModeOn());
    EXPECT_TRUE(frame->findChild<QAction *>(QStringLiteral("editModeIndicatorAction"))->isVisible());
    EXPECT_EQ(frame->editModeAction->text(), QStringLiteral("&Exit Edit Mode"));
    // In edit mode the File, Test and Window menus are turned off, while the editing actions in
    // the loop below are on.
    EXPECT_FALSE(frame->fileAction->isEnabled());
    EXPECT_FALSE(frame->testAction->isEnabled());
    EXPECT_FALSE(frame->windowAction->isEnabled());
    for (QAction *a : {frame->editFontsAction, frame->editTitleAction, frame->editSoundPathAction, frame->addNewCategoryAction,
                       frame->deleteCategoryAction})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    // Undo stays off until a change has been made; the undo test below shows a rename turning it
    // on.
    EXPECT_FALSE(frame->editUndoAction->isEnabled()) << "nothing done yet";
    EXPECT_TRUE(enabled("Exit"));
    EXPECT_FALSE(enabled("PlayOnly"));
    EXPECT_FALSE(enabled("Test"));
    // Edit mode shows the sound file column and its button column and hides the gcOrtho column.
    EXPECT_FALSE(win->grid->columnHidden(gcWavFile));
    EXPECT_FALSE(win->grid->columnHidden(gcEditWavButton));
    EXPECT_TRUE(win->grid->columnHidden(gcOrtho));
    const auto flags = win->grid->model->flags(win->grid->model->index(0, gcGloss));
    EXPECT_TRUE(flags.testFlag(Qt::ItemIsEditable));
    // Gloss cells can be typed into but sound file cells cannot; that name changes only through
    // the button, as a later test shows.
    EXPECT_FALSE(win->grid->model->flags(win->grid->model->index(0, gcWavFile)).testFlag(Qt::ItemIsEditable));
    // Tree items become editable so that categories can be renamed in place.
    EXPECT_TRUE(win->categoryTree->topLevelItem(0)->flags().testFlag(Qt::ItemIsEditable));

    // Escape does nothing in edit mode.
    QTest::keyClick(win->categoryTree, Qt::Key_Escape);
    QCoreApplication::processEvents();
    // win tests false once the window is gone, as the closing tests rely on, so this checks that
    // Escape did not close it.
    ASSERT_TRUE(win);

    // A current row is set so that, after leaving, the PlayOnly check below has a word with a
    // sound file name.
    win->grid->setCurrentRow(0);
    // leave(true) answers the keep-changes question with yes.
    leave(true);
    EXPECT_FALSE(win->editModeOn());
    EXPECT_EQ(driver.texts.last(), QStringLiteral("Do you want to keep your changes?"));
    EXPECT_FALSE(frame->findChild<QAction *>(QStringLiteral("editModeIndicatorAction"))->isVisible());
    EXPECT_EQ(frame->editModeAction->text(), QStringLiteral("&Enter Edit Mode"));
    EXPECT_TRUE(frame->fileAction->isEnabled());
    EXPECT_FALSE(frame->editFontsAction->isEnabled());
    EXPECT_TRUE(win->grid->columnHidden(gcWavFile));
    EXPECT_TRUE(win->grid->columnHidden(gcEditWavButton));
    EXPECT_FALSE(win->categoryTree->topLevelItem(0)->flags().testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(enabled("PlayOnly")) << "the current word has a sound file name";
    // unexpected collects any message the driver had no answer for, so it must stay empty.
    EXPECT_TRUE(driver.unexpected.isEmpty()) << driver.unexpected.join('\n').toStdString();
    // Column widths were kept under both modes' keys.
    EXPECT_FALSE(readIni(QStringLiteral("Settings"), QStringLiteral("EditModeColWidths4")).isEmpty());
}

TEST_F(EditTest, EnterInThePhoneticColumnStartsTheLineAboveAndCtrlTabOnlyMakesRowsTaller)
{
    enter();
    // The one-line height is kept to tell later whether rows grew.
    const int oneLine = win->grid->rowHeight();
    // Enter in another column: used up, nothing opens.
    setCurrent(0, gcGloss);
    // Return outside the Phonetic column is consumed: no editor opens and rows keep their height.
    QTest::keyClick(win->grid->view, Qt::Key_Return);
    EXPECT_EQ(cellEditor(), nullptr);
    EXPECT_EQ(win->grid->rowHeight(), oneLine);

    // Ctrl+Tab: two-line rows, no text.
    QTest::keyClick(win->grid->view, Qt::Key_Tab, Qt::ControlModifier);
    // Ctrl+Tab only makes rows two lines high; the cell text stays the same and no editor opens.
    EXPECT_GT(win->grid->rowHeight(), oneLine);
    EXPECT_EQ(cell(0, gcGloss), QStringLiteral("pit"));
    EXPECT_EQ(cellEditor(), nullptr);

    // Enter on a one-line Phonetic cell: a pitch line above it.
    setCurrent(0, gcPhonetic);
    QTest::keyClick(win->grid->view, Qt::Key_Return);
    // Return on a one-line Phonetic cell opens a PhoneticEditor with an empty first line, so "pɪt"
    // becomes "\npɪt".
    auto *ed = qobject_cast<PhoneticEditor *>(cellEditor());
    ASSERT_TRUE(ed);
    EXPECT_EQ(ed->text(), QStringLiteral("\npɪt"));
    // The cursor starts on the empty first line, so the inserted mark gives "˥\npɪt", as checked
    // after the refused keys.
    ed->insertPlainText(QStringLiteral("˥"));
    // A third line is refused; Ctrl+Tab inside the editor inserts nothing either.
    QTest::keyClick(ed, Qt::Key_Return);
    QTest::keyClick(ed, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(ed->text(), QStringLiteral("˥\npɪt"));
    QTest::keyClick(ed, Qt::Key_Tab); // commits
    QCoreApplication::processEvents();
    // The grid stores the two lines joined by "\r\n", while the editor holds them joined by "\n".
    EXPECT_EQ(cell(0, gcPhonetic), QStringLiteral("˥\r\npɪt"));
    // Stored at once, both lines in Phonetic.
    const auto words = file()->wordsInCategory(QStringLiteral("Vowels"));
    ASSERT_TRUE(words);
    // The pitch line is kept inside wfPhonetic and wfPitch stays empty, without another category
    // having to be shown first.
    EXPECT_EQ((*words)[0][wfPhonetic], QStringLiteral("˥\r\npɪt"));
    EXPECT_EQ((*words)[0][wfPitch], QString());

    // Enter on a cell that has two lines already: used up.
    setCurrent(0, gcPhonetic);
    // A cell that already has two lines gets no editor on Return.
    QTest::keyClick(win->grid->view, Qt::Key_Return);
    EXPECT_EQ(cellEditor(), nullptr);
}

TEST_F(EditTest, RenamingACategoryInTheTree)
{
    enter();
    showCategory(QStringLiteral("Vowels"));
    // Ok answers the clash message; "tones" clashes with "Tones", so names are compared without
    // regard to case.
    driver.answer(QMessageBox::Ok);
    typeCategoryName(QStringLiteral("tones"));
    EXPECT_EQ(driver.texts.last(), QStringLiteral("'tones' already exists."));
    // After the refused name both the tree and the file keep the old names.
    EXPECT_EQ(tree(), QStringList({"Vowels", "Tones", "Empty"}));
    EXPECT_EQ(file()->categoryNames(), QStringList({"Vowels", "Tones", "Empty"}));

    typeCategoryName(QStringLiteral("Short Vowels"));
    EXPECT_EQ(tree(), QStringList({"Short Vowels", "Tones", "Empty"}));
    // The grid caption follows the renamed category.
    EXPECT_EQ(win->grid->caption(), QStringLiteral("Short Vowels"));
    // A word typed now goes under the new name when another category is shown.
    setCurrent(1, gcGloss);
    // The value is set straight through the model; showing another category stores it, and it is
    // found under the new name.
    win->grid->model->setData(win->grid->model->index(1, gcGloss), QStringLiteral("animal"));
    showCategory(QStringLiteral("Tones"));
    EXPECT_EQ((*file()->wordsInCategory(QStringLiteral("Short Vowels")))[1][wfGloss], QStringLiteral("animal"));
    EXPECT_TRUE(driver.unexpected.isEmpty());
}

TEST_F(EditTest, AddingAndDeletingCategories)
{
    enter();
    showCategory(QStringLiteral("Vowels"));
    // The new category becomes current, with an empty grid and its name open for editing.
    frame->insertMenuActions[1]->trigger(); // after the current one
    EXPECT_EQ(tree(), QStringList({"Vowels", "New Category", "Tones", "Empty"}));
    EXPECT_EQ(file()->categoryNames(), tree());
    EXPECT_EQ(win->categoryTree->currentItem()->text(0), QStringLiteral("New Category"));
    EXPECT_EQ(win->grid->caption(), QStringLiteral("New Category"));
    EXPECT_EQ(win->grid->model->rowCount(), 0);
    EXPECT_TRUE(win->categoryTree->indexWidget(win->categoryTree->currentIndex())) << "its name is being edited";
    frame->insertMenuActions[0]->trigger(); // before the current one
    // "New Category" is taken, so the one inserted before it gets " 1"; the file keeps the same
    // order as the tree.
    EXPECT_EQ(tree(), QStringList({"Vowels", "New Category 1", "New Category", "Tones", "Empty"}));
    EXPECT_EQ(file()->categoryNames(), tree());

    driver.answer(QMessageBox::No);
    // With No nothing is deleted; the question names the category just inserted.
    frame->deleteCategoryAction->trigger();
    EXPECT_EQ(driver.texts.last(), QStringLiteral("Are you sure you want to delete New Category 1?"));
    EXPECT_EQ(tree().size(), 5);
    // Five more deletions answered Yes remove all five categories from the tree and the file.
    for (int i = 0; i < 5; ++i) {
        driver.answer(QMessageBox::Yes);
        frame->deleteCategoryAction->trigger();
    }
    EXPECT_TRUE(tree().isEmpty());
    EXPECT_TRUE(file()->categoryNames().isEmpty());
    EXPECT_EQ(win->grid->model->rowCount(), 0) << "no rows of a category that is gone";
    // A category can be added to the empty list.
    frame->insertMenuActions[1]->trigger();
    EXPECT_EQ(file()->categoryNames(), QStringList{"New Category"});
    EXPECT_TRUE(driver.unexpected.isEmpty());
}

TEST_F(EditTest, UndoAndRedoFromTheEditMenuShowTheFileAsItIs)
{
    enter();
    showCategory(QStringLiteral("Vowels"));
    typeCategoryName(QStringLiteral("Short Vowels"));
    ASSERT_TRUE(frame->editUndoAction->isEnabled());
    // The undo action's text names the last change.
    EXPECT_EQ(frame->editUndoAction->text(), QStringLiteral("&Undo Rename Category"));
    EXPECT_EQ(frame->editUndoAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(frame->editRedoAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    // A row deleted with Ctrl+Delete is stored at once.
    setCurrent(0, gcGloss);
    // Ctrl+Delete removes row 0 from the grid and from the file at once, four rows becoming three.
    QTest::keyClick(win->grid->view, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(win->grid->model->rowCount(), 3);
    EXPECT_EQ(file()->wordsInCategory(QStringLiteral("Short Vowels"))->size(), 3);

    // The first undo brings the row back and the second undoes the rename; after that there is
    // nothing left to undo.
    frame->editUndoAction->trigger();
    EXPECT_EQ(win->grid->model->rowCount(), 4);
    EXPECT_EQ(file()->wordsInCategory(QStringLiteral("Short Vowels"))->size(), 4);
    frame->editUndoAction->trigger();
    EXPECT_EQ(tree(), QStringList({"Vowels", "Tones", "Empty"}));
    EXPECT_EQ(win->grid->caption(), QStringLiteral("Vowels"));
    EXPECT_EQ(file()->categoryNames(), tree());
    EXPECT_FALSE(frame->editUndoAction->isEnabled());
    // Undoing every change does not leave edit mode.
    EXPECT_TRUE(win->categoryTree->topLevelItem(0)->flags().testFlag(Qt::ItemIsEditable)) << "still in edit mode";

    frame->editRedoAction->trigger();
    // Two redos apply the rename and then the deletion again, leaving nothing to redo.
    frame->editRedoAction->trigger();
    EXPECT_EQ(tree(), QStringList({"Short Vowels", "Tones", "Empty"}));
    EXPECT_EQ(win->grid->model->rowCount(), 3);
    EXPECT_FALSE(frame->editRedoAction->isEnabled());
}

TEST_F(EditTest, TheSoundFileButtonPutsTheChosenNameIntoTheRow)
{
    enter();
    showCategory(QStringLiteral("Vowels"));
    // Row 2 starts with pat.wav, which the dialog below does not find in its folder.
    EXPECT_EQ(cell(2, gcWavFile), QStringLiteral("pat.wav"));
    // The callback runs on the next modal window: it checks the dialog's first choice, picks
    // putt.wav and confirms.
    driver.then([](QWidget *w) {
        auto *d = qobject_cast<SoundFileDialog *>(w);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->fileName(), QStringLiteral("ma1.wav")) << "pat.wav is not in the folder: the first file";
        auto found = d->file1->findItems(QStringLiteral("putt.wav"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        d->file1->setCurrentItem(found[0]);
        d->okButton->click();
    });
    const QRect r = win->grid->view->visualRect(win->grid->model->index(2, gcEditWavButton));
    // A click in the middle of row 2's button cell opens the dialog.
    QTest::mouseClick(win->grid->view->viewport(), Qt::LeftButton, {}, r.center());
    // Fails if the driver did not get to handle the dialog.
    ASSERT_TRUE(driver.waitUntilIdle());
    QCoreApplication::processEvents();
    EXPECT_EQ(cell(2, gcWavFile), QStringLiteral("putt.wav"));
    // The chosen name reaches both the grid cell and the stored word.
    EXPECT_EQ((*file()->wordsInCategory(QStringLiteral("Vowels")))[2][wfSoundFile], QStringLiteral("putt.wav"));
}

TEST_F(EditTest, LeavingWithNoRestoresTheFileButKeepsTheNewTitleInTheCaption)
{
    // The list file's bytes before editing, to compare after leaving without keeping changes.
    const QByteArray original = [&] {
        QFile f(listFile);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    enter();
    driver.then([](QWidget *w) {
        auto *d = qobject_cast<RenameTitleDialog *>(w);
        d->titleEdit->setText(QStringLiteral("Minimal Pairs"));
        d->okButton->click();
    });
    // The title action opens the dialog handled above; the new title shows at once in the window
    // title, the file id and the catalogue.
    frame->editTitleAction->trigger();
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Minimal Pairs Word List"));
    EXPECT_EQ(file()->id(), QStringLiteral("Minimal Pairs"));
    EXPECT_EQ((*wordListCatalogue())[0].title, QStringLiteral("Minimal Pairs"));
    showCategory(QStringLiteral("Tones")); // folds the pitch lines into the file
    // leave(false) answers the keep-changes question with no.
    leave(false);
    EXPECT_FALSE(win->editModeOn());
    QFile f(listFile);
    f.open(QIODevice::ReadOnly);
    // The file is byte for byte what it was, yet the new title stays in the caption and in
    // m_title.
    EXPECT_EQ(f.readAll(), original);
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Minimal Pairs Word List"));
    EXPECT_EQ(win->m_title, QStringLiteral("Minimal Pairs"));
    EXPECT_EQ(tree(), QStringList({"Vowels", "Tones", "Empty"})) << "the list read again";
}

TEST_F(EditTest, ClosingTheWindowInEditModeAsksAboutKeepingTheChanges)
{
    enter();
    showCategory(QStringLiteral("Vowels"));
    typeCategoryName(QStringLiteral("Renamed"));
    // Yes answers the keep-changes question that closing the window asks.
    driver.answer(QMessageBox::Yes);
    closeWindow();
    EXPECT_EQ(driver.texts.last(), QStringLiteral("Do you want to keep your changes?"));
    EXPECT_TRUE(file()->categoryNames().contains(QStringLiteral("Renamed")));
    // Keeping the changes removes the backup made when editing began.
    EXPECT_TRUE(WordListBackup::findLeftBehind().isEmpty()) << "the backup is gone";
    EXPECT_FALSE(QFile::exists(WordListBackup(listFile).backupFile()));
}


TEST_F(EditTest, AFailedSaveKeepsWhatWasTypedOnShowAndInEditMode)
{
    enter();
    showCategory(QStringLiteral("Vowels"));
    {
        // While full lives the save fails; once the block ends, the next change stores everything,
        // as checked at the end.
        DiskFull full;
        // Ok answers the message about the failed save.
        driver.answer(QMessageBox::Ok);
        setCurrent(1, gcGloss);
        QTest::keyClick(win->grid->view, Qt::Key_X); // starts editing with the key
        auto *ed = qobject_cast<QLineEdit *>(cellEditor());
        ASSERT_TRUE(ed);
        ed->setText(QStringLiteral("typed"));
        QTest::keyClick(ed, Qt::Key_Tab);
        QCoreApplication::processEvents();
        ASSERT_TRUE(driver.waitUntilIdle());
        // Only two messages so far; the second, about the failed save, names the list file.
        ASSERT_EQ(driver.texts.size(), 2);
        EXPECT_TRUE(driver.texts[1].contains(listFile)) << driver.texts[1].toStdString();
        // The typed text stays in the cell though it was not stored.
        EXPECT_EQ(cell(1, gcGloss), QStringLiteral("typed"));
        // Another category is not shown while the words cannot be stored.
        showCategory(QStringLiteral("Tones"));
        EXPECT_EQ(win->grid->caption(), QStringLiteral("Vowels"));
        EXPECT_EQ(cell(1, gcGloss), QStringLiteral("typed"));
        EXPECT_EQ(driver.texts.size(), 2) << "told once";
    }
    // Outside the block the file still holds the old gloss.
    EXPECT_EQ((*file()->wordsInCategory(QStringLiteral("Vowels")))[1][wfGloss], QStringLiteral("pet"));
    // Room again: the next change stores it all.
    showCategory(QStringLiteral("Tones"));
    EXPECT_EQ(win->grid->caption(), QStringLiteral("Tones"));
    EXPECT_EQ((*file()->wordsInCategory(QStringLiteral("Vowels")))[1][wfGloss], QStringLiteral("typed"));
    EXPECT_TRUE(win->editModeOn());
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
    // Each case answers with one button and says whether the list read afterwards is the copy made
    // before editing.
    for (const Case &c : {Case{"&Return to the Copy", true}, Case{"&Keep the Edited List", false}}) {
        SCOPED_TRACE(c.button);
        {
            // A program that stopped in edit mode: the backup and its note stay.
            WordListBackup backup(listFile);
            ASSERT_EQ(backup.make(), WordListBackup::Result::Made);
        }
        // The list file now holds only an "Edited" category, so the two answers lead to different
        // lists.
        dir.write(QStringLiteral("lists/sample.xml"), makeWordList(QStringLiteral("Sounds"), {{"Edited", {}}}));
        // The driver picks the button by its text.
        driver.answerText(QString::fromLatin1(c.button));
        offerLeftEditBackups(frame.get());
        EXPECT_EQ(driver.texts.last(), QStringLiteral("The word list Sample was being edited when Quillet stopped. "
                                                      "Keep the edited list, or return to the copy made when "
                                                      "editing began?"));
        // Returning to the copy brings back the original categories; keeping gives the single
        // "Edited" one.
        EXPECT_EQ(file()->categoryNames(), c.restored ? QStringList({"Vowels", "Tones", "Empty"})
                                                      : QStringList{"Edited"});
        EXPECT_TRUE(WordListBackup::findLeftBehind().isEmpty()) << "asked once";
        // The original bytes are written back so that the next case starts from the same list.
        dir.write(QStringLiteral("lists/sample.xml"), original);
    }
    EXPECT_TRUE(driver.unexpected.isEmpty());
}

} // namespace
