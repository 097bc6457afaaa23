// Edit mode keeps what the user and others made: a list changed on disk since
// the window read it (by another program or another copy of Quillet), a copy
// left by a killed edit mode, lists that cannot be written, failed saves,
// categories that share a name, control characters, a list without a sound
// folder and a list with a very long file name. Driven through the frame.
#include "WordListEditFixture.h"

#include "ReadOnlyFolder.h"
#include "support/DiskFull.h"
#include "wordlists/WordListBackup.h"
#include "wordlists/WordListEditMode.h"
#include "wordlists/ui/RenameTitleDialog.h"

#include <QClipboard>
#include <QDirIterator>
#include <QGuiApplication>
#include <QProcess>
#include <QXmlStreamReader>
#include <csignal>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Another copy of the program, run as a child of this test: it edits the
// list named in its environment (a rename of the first category) and leaves
// edit mode keeping the change, or is killed while still in edit mode.
TEST(EditSafetyChild, DISABLED_AnotherCopyEditsTheList)
{
    // Disabled, so it runs only when runOtherCopy starts this binary with
    // --gtest_also_run_disabled_tests and a filter that names this test.
    const QString program = qEnvironmentVariable("QUILLET_CHILD_PROGRAM");
    const QString list = qEnvironmentVariable("QUILLET_CHILD_LIST");
    ASSERT_FALSE(program.isEmpty());
    setProgramFolder(program);
    // The child uses the parent test's folder for its program folder and settings, so both copies
    // work on the same list.
    appContext().settingsFile = program + QStringLiteral("Quillet.ini");
    WordListDocument d;
    ASSERT_TRUE(d.load(list));
    // The first callback returns true for any text and the others do nothing, so nothing in the
    // child waits on a user.
    WordListEditUi ui{[](const QString &) { return true; }, [](const QString &) {}, [](const QString &) {}, {}};
    WordListEditMode edit(d, list, d.id(), ui);
    ASSERT_TRUE(edit.enter());
    ASSERT_EQ(edit.renameCategory(0, QStringLiteral("Changed by the other copy")),
              WordListEditMode::RenameResult::Renamed);
    // SIGKILL cannot be caught, so the process ends while still in edit mode without calling
    // leave. Whatever edit mode wrote on entering stays on disk, and the parent sees a crash exit.
    if (qEnvironmentVariableIsSet("QUILLET_CHILD_KILL"))
        std::raise(SIGKILL);
    // Without the kill, leave keeps the rename and the child exits with code 0.
    ASSERT_EQ(edit.leave(), WordListEditMode::LeaveResult::Kept);
}

class EditSafetyTest : public EditTest {
protected:
    // Runs the other copy on the list; true when it ended as asked.
    bool runOtherCopy(bool kill)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The environment is passed to the child, which reads it in
        // EditSafetyChild.DISABLED_AnotherCopyEditsTheList.
        env.insert(QStringLiteral("QUILLET_CHILD_PROGRAM"), dir.path());
        env.insert(QStringLiteral("QUILLET_CHILD_LIST"), listFile);
        if (kill)
            env.insert(QStringLiteral("QUILLET_CHILD_KILL"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        // Runs this same test binary again as the child.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=EditSafetyChild.DISABLED_AnotherCopyEditsTheList")});
        // Waits at most 120000 ms, that is two minutes; a child still running by then counts as a
        // failure.
        if (!child.waitForFinished(120000))
            return false;
        // A killed child must end in a crash exit. Any other child must exit normally with code 0,
        // which gtest returns only when the child test passed.
        return kill ? child.exitStatus() == QProcess::CrashExit
                     : child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    }
    void typeIntoCell(int row, int col, const QString &text)
    {
        setCurrent(row, col);
        // The key press opens the cell's editor; the X it typed is replaced by setText below.
        QTest::keyClick(win->grid->view, Qt::Key_X); // starts editing with the key
        auto *ed = qobject_cast<QLineEdit *>(cellEditor());
        ASSERT_TRUE(ed);
        ed->setText(text);
        // Tab commits the editor. processEvents then lets the save, and any question it raises,
        // run before the caller checks.
        QTest::keyClick(ed, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // Answers the next message box with this button; a box without it (a
    // question that should not have come) is declined, so nothing hangs.
    void reply(QMessageBox::StandardButton b)
    {
        // The handler is queued for the next modal widget. A widget that is not a message box is
        // left as it is.
        driver.then([b](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box)
                return;
            if (QAbstractButton *btn = box->button(b))
                btn->click();
            else
                box->reject();
        });
    }
    void waitForAnswers()
    {
        // Fails when queued answers are still waiting, meaning an expected question was never
        // asked.
        EXPECT_TRUE(driver.waitUntilIdle()) << "a question never came";
        QCoreApplication::processEvents();
    }
};

// ---------------------------------------------------------------- changed on disk

TEST_F(EditSafetyTest, EditModeStartsFromTheFileAsAnotherCopyLeftIt)
{
    // The window is opened first, so it has read the list before the other copy changes it.
    ASSERT_TRUE(open());
    ASSERT_TRUE(runOtherCopy(false));
    ASSERT_EQ(file()->categoryNames().value(0), QStringLiteral("Changed by the other copy"));
    // Answers the question that entering edit mode asks.
    reply(QMessageBox::Yes);
    frame->editModeAction->trigger();
    ASSERT_TRUE(win->editModeOn());
    EXPECT_EQ(tree().value(0), QStringLiteral("Changed by the other copy")) << "read again on entering";
    // An edit of this window keeps the other copy's change.
    showCategory(QStringLiteral("Tones"));
    typeCategoryName(QStringLiteral("Pitch"));
    // The rename is already on disk before leaving, and the other copy's first category survives
    // it.
    EXPECT_EQ(file()->categoryNames(), QStringList({"Changed by the other copy", "Pitch", "Empty"}));
    leave(true);
    EXPECT_EQ(file()->categoryNames(), QStringList({"Changed by the other copy", "Pitch", "Empty"}));
    EXPECT_TRUE(driver.unexpected.isEmpty());
}

TEST_F(EditSafetyTest, AFileChangedUnderneathIsNotOverwrittenAndCanBeReadAgain)
{
    enter();
    showCategory(QStringLiteral("Vowels"));
    // Another program rewrites the list while this window is in edit mode.
    QVector<TestCategory> theirs = standardCategories();
    theirs[1].name = QStringLiteral("Theirs");
    // Only the second category's name differs from the list the window read.
    dir.write(QStringLiteral("lists/sample.xml"), makeWordList(QStringLiteral("Sounds"), theirs));
    // The exact bytes are kept so the test can tell whether this window wrote the file at all.
    const QByteArray theirBytes = readAll(listFile);

    // The next change finds the file changed on disk and asks whether to read it again; No
    // declines.
    reply(QMessageBox::No); // do not read it again yet
    typeIntoCell(1, gcGloss, QStringLiteral("mine"));
    waitForAnswers();
    ASSERT_FALSE(driver.texts.isEmpty());
    EXPECT_TRUE(driver.texts.last().contains(QStringLiteral("changed by another program")))
        << driver.texts.last().toStdString();
    // Declining leaves their bytes untouched, although the typed gloss stays in the grid.
    EXPECT_EQ(readAll(listFile), theirBytes) << "their change is not overwritten";
    EXPECT_EQ(cell(1, gcGloss), QStringLiteral("mine")) << "what was typed stays on show";

    // The next change asks again; this time the list is read again.
    reply(QMessageBox::Yes);
    typeIntoCell(0, gcGloss, QStringLiteral("mine too"));
    waitForAnswers();
    EXPECT_EQ(readAll(listFile), theirBytes);
    EXPECT_EQ(tree(), QStringList({"Vowels", "Theirs", "Empty"}));
    // Row 1 now shows the gloss from their file, replacing the one typed before.
    EXPECT_EQ(cell(1, gcGloss), QStringLiteral("pet")) << "the file's words on show";
    // Now edits go on from their file.
    typeIntoCell(1, gcGloss, QStringLiteral("mine"));
    waitForAnswers();
    // After the reload, an edit is saved on top of their file, and their category name survives.
    EXPECT_EQ((*file()->wordsInCategory(QStringLiteral("Vowels")))[1][wfGloss], QStringLiteral("mine"));
    EXPECT_EQ(file()->categoryNames(), QStringList({"Vowels", "Theirs", "Empty"}));
    EXPECT_TRUE(driver.unexpected.isEmpty());
}

TEST_F(EditSafetyTest, ListWindowsAreKnownByTheirFile)
{
    // Two rows name one file; after the rows move (as Preferences' OK can
    // move them) the window still opens as the one window on that file.
    const QString other = dir.path(QStringLiteral("lists/other.xml"));
    dir.write(QStringLiteral("lists/other.xml"), makeWordList(QStringLiteral("Sounds"), {{"Other", {}}}));
    // Rows 0 and 2 name the same file under different titles.
    wordListCatalogue() = WordListTable{{QStringLiteral("Sample"), listFile}, {QStringLiteral("Other"), other},
                                {QStringLiteral("Sample again"), listFile}};
    WordListWindow *first = open(0);
    ASSERT_TRUE(first);
    // Opening row 2 finds the window already open on that file instead of making a second one.
    EXPECT_EQ(dynamic_cast<WordListWindow *>(frame->openWordListWindow(2)), first) << "the same file, one window";
    // After the rows are reordered, Sample is row 1 and row 0 names the other file.
    wordListCatalogue() = WordListTable{{QStringLiteral("Other"), other}, {QStringLiteral("Sample"), listFile}};
    EXPECT_EQ(dynamic_cast<WordListWindow *>(frame->openWordListWindow(1)), first);
    auto *second = dynamic_cast<WordListWindow *>(frame->openWordListWindow(0));
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->m_filePath, other);
}

// ---------------------------------------------------------------- a copy left behind

TEST_F(EditSafetyTest, ACopyLeftByAKilledCopyIsOfferedWhenEditModeBeginsAndNeverReplaced)
{
    // The bytes are read before the child runs, while the file is still unchanged.
    const QByteArray original = readAll(listFile);
    ASSERT_TRUE(open());
    ASSERT_TRUE(runOtherCopy(true));
    ASSERT_EQ(file()->categoryNames().value(0), QStringLiteral("Changed by the other copy"));
    // The backup holds the file as it was when the killed copy entered edit mode, before its
    // rename.
    const QString backup = WordListBackup(listFile).backupFile();
    ASSERT_EQ(readAll(backup), original) << "the killed copy's backup";

    // The first question must be about the copy; any other is declined.
    driver.then([](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        for (QAbstractButton *b : box ? box->buttons() : QList<QAbstractButton *>())
            if (b->text() == QStringLiteral("&Return to the Copy"))
                return b->click();
        if (box)
            box->reject();
    });
    // The second queued answer is for the question that entering edit mode asks, which comes after
    // the question about the copy.
    reply(QMessageBox::Yes);
    frame->editModeAction->trigger();
    waitForAnswers();
    ASSERT_GE(driver.texts.size(), 1);
    // The copy question must come first, and it names the list by its title, Sample.
    EXPECT_EQ(driver.texts[0], QStringLiteral("The word list Sample was being edited when Quillet stopped. Keep the "
                                              "edited list, or return to the copy made when editing began?"));
    ASSERT_TRUE(win->editModeOn());
    // Returning to the copy restores the original bytes and leaves the backup as it was rather
    // than making a new one.
    EXPECT_EQ(readAll(listFile), original) << "returned to the copy";
    EXPECT_EQ(readAll(backup), original);
    EXPECT_EQ(tree(), QStringList({"Vowels", "Tones", "Empty"}));
    leave(true);
    // Leaving with the changes kept removes the backup.
    EXPECT_FALSE(QFile::exists(backup));
    EXPECT_TRUE(driver.unexpected.isEmpty());
}

// ---------------------------------------------------------------- lists that cannot be written

TEST_F(EditSafetyTest, AListThatCannotBeWrittenIsEditedAsTheUsersOwnCopy)
{
    // The list and its sounds in a shipped folder that cannot be written.
    const QString shipped = dir.path(QStringLiteral("shipped"));
    // The sound sits in the shipped folder's Sounds subfolder, so the test can check that sounds
    // are still found there once the list is copied.
    dir.write(QStringLiteral("shipped/Sounds/pit.wav"), "RIFF");
    dir.write(QStringLiteral("shipped/sample.xml"), makeWordList(QStringLiteral("Sounds"), standardCategories()));
    listFile = dir.path(QStringLiteral("shipped/sample.xml"));
    const QByteArray original = readAll(listFile);
    wordListCatalogue() = WordListTable{{QStringLiteral("Sample"), listFile}};
    ReadOnlyFolder ro(shipped);
    // The test is skipped rather than failed where the platform cannot make the folder read-only.
    if (!ro.ready())
        GTEST_SKIP() << "no read-only folder can be made here";

    ASSERT_TRUE(open());
    reply(QMessageBox::Yes);
    frame->editModeAction->trigger();
    // The first message tells the user that the list cannot be changed where it is.
    ASSERT_FALSE(driver.texts.isEmpty());
    EXPECT_TRUE(driver.texts[0].contains(QStringLiteral("cannot be changed where it is")))
        << driver.texts[0].toStdString();
    ASSERT_TRUE(win->editModeOn());
    // The copy goes in the test folder itself, not beside the shipped list.
    const QString copy = dir.path(QStringLiteral("sample.xml"));
    EXPECT_EQ(win->m_filePath, copy) << "the copy is in the user's own folder";
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Sample (my copy) Word List"));
    // The copy is added as a second catalogue row, and its title is also written to the settings
    // under WordListPaths.
    ASSERT_EQ(wordListCatalogue()->size(), 2);
    EXPECT_EQ((*wordListCatalogue())[1].title, QStringLiteral("Sample (my copy)"));
    EXPECT_TRUE(readIni(QStringLiteral("WordListPaths"), QStringLiteral("Sample (my copy)")).endsWith(
        QStringLiteral("sample.xml")));
    // The sound folder still points into the shipped folder, so the copy needs no sounds of its
    // own.
    EXPECT_EQ(win->m_soundPath, shipped + QStringLiteral("/Sounds/")) << "the words still play";

    showCategory(QStringLiteral("Tones"));
    typeCategoryName(QStringLiteral("Pitch"));
    leave(true);
    EXPECT_FALSE(win->editModeOn());
    WordListDocument mine;
    ASSERT_TRUE(mine.load(copy));
    EXPECT_EQ(mine.categoryNames(), QStringList({"Vowels", "Pitch", "Empty"}));
    // Only the copy takes the rename; the shipped list keeps its original bytes.
    EXPECT_EQ(readAll(listFile), original);
    EXPECT_TRUE(driver.unexpected.isEmpty()) << driver.unexpected.join('\n').toStdString();
}

TEST_F(EditSafetyTest, AfterAFailedSaveTheUserCanLeaveWithTheFileAsItWas)
{
    const QByteArray original = readAll(listFile);
    struct Case {
        const char *how;
        bool closeWindow;
    };
    // Each case leaves edit mode a different way after the same failed save.
    for (const Case &c : {Case{"Exit Edit Mode", false}, Case{"closing the window", true}}) {
        SCOPED_TRACE(c.how);
        enter();
        showCategory(QStringLiteral("Vowels"));
        {
            // Writes fail only while full is alive; the inner block ends it before the checks
            // below.
            DiskFull full;
            // Acknowledges the message that the typed words could not be saved.
            reply(QMessageBox::Ok);
            typeIntoCell(1, gcGloss, QStringLiteral("typed"));
            waitForAnswers();
            if (c.closeWindow) {
                // Closing the window raises two questions, which are queued in the order they are
                // asked.
                reply(QMessageBox::Ok);  // told the words could not be saved
                reply(QMessageBox::Yes); // keep the changes saved before
                closeWindow();
            } else {
                reply(QMessageBox::Yes); // leave without these words
                reply(QMessageBox::Yes); // keep the changes saved before
                frame->editModeAction->trigger();
            }
            waitForAnswers();
        }
        // win may already be null here, because the window was closed.
        EXPECT_TRUE(!win || !win->editModeOn());
        EXPECT_FALSE(frame->findChild<QAction *>(QStringLiteral("editModeIndicatorAction"))->isVisible());
        EXPECT_EQ(readAll(listFile), original) << "the file as it was";
        // No backup is left behind, so nothing is offered when the program next starts.
        EXPECT_TRUE(WordListBackup::findLeftBehind().isEmpty()) << "nothing is offered at the next start";
        for (const QString &t : driver.texts)
            EXPECT_FALSE(t.contains(QStringLiteral("stays in edit mode")) || t.contains(QStringLiteral("is lost")))
                << t.toStdString();
        EXPECT_TRUE(driver.unexpected.isEmpty()) << driver.unexpected.join('\n').toStdString();
        // Cleared so that the next case checks only its own messages.
        driver.texts.clear();
    }
}

TEST_F(EditSafetyTest, AFailedSaveInACellLeavesTheListWindowActiveInEditMode)
{
    // Another child window is opened first, so the test can see that focus does not leave the list
    // window.
    frame->openChildWindow(QStringLiteral("frmMenu"));
    QCoreApplication::processEvents();
    enter();
    showCategory(QStringLiteral("Vowels"));
    {
        DiskFull full;
        reply(QMessageBox::Ok);
        typeIntoCell(1, gcGloss, QStringLiteral("typed"));
        waitForAnswers();
    }
    // The two texts are the question on entering edit mode and the message that the save failed.
    ASSERT_EQ(driver.texts.size(), 2) << "the failure is told";
    EXPECT_EQ(frame->activeChild(), static_cast<QuilletChild *>(win.data()));
    EXPECT_TRUE(win->editModeOn());
    EXPECT_TRUE(frame->findChild<QAction *>(QStringLiteral("editModeIndicatorAction"))->isVisible());
    // While edit mode is on, the File and Window menus stay disabled.
    EXPECT_FALSE(frame->fileAction->isEnabled());
    EXPECT_FALSE(frame->windowAction->isEnabled());
    EXPECT_EQ(frame->editModeAction->text(), QStringLiteral("&Exit Edit Mode"));
    // The unsaved text stays in the cell.
    EXPECT_EQ(cell(1, gcGloss), QStringLiteral("typed"));
}

// ---------------------------------------------------------------- what the file may hold

TEST_F(EditSafetyTest, CategoriesThatShareANameAreEachTheirOwn)
{
    // The first two categories share the name Vowels but hold different words.
    writeList(makeWordList(QStringLiteral("Sounds"), {{"Vowels", {{"", "pɪt", "pit", "pit.wav"}}},
                                                      {"Vowels", {{"", "pʌt", "putt", "putt.wav"}}},
                                                      {"Tones", {}}}));
    listFile = dir.path(QStringLiteral("lists/sample.xml"));
    enter();
    // The second category is chosen by position, since its name does not tell it apart.
    win->categoryTree->setCurrentItem(win->categoryTree->topLevelItem(1));
    ASSERT_EQ(win->grid->model->rowCount(), 1);
    EXPECT_EQ(cell(0, gcGloss), QStringLiteral("putt")) << "the second's own words";
    typeIntoCell(0, gcGloss, QStringLiteral("putt!"));
    waitForAnswers();
    typeCategoryName(QStringLiteral("Short Vowels"));
    // The categories are read back by position, showing that the edit and the rename each went to
    // the second category only.
    auto fileItem = file();
    EXPECT_EQ(fileItem->categoryNames(), QStringList({"Vowels", "Short Vowels", "Tones"}));
    EXPECT_EQ((*fileItem->wordsInCategoryAt(0))[0][wfGloss], QStringLiteral("pit"));
    EXPECT_EQ((*fileItem->wordsInCategoryAt(1))[0][wfGloss], QStringLiteral("putt!"));
    EXPECT_EQ(tree(), fileItem->categoryNames());
    reply(QMessageBox::Yes);
    // Deletes the selected category, which is the second one; the first keeps its word.
    frame->deleteCategoryAction->trigger();
    EXPECT_EQ(file()->categoryNames(), QStringList({"Vowels", "Tones"}));
    EXPECT_EQ((*file()->wordsInCategoryAt(0))[0][wfGloss], QStringLiteral("pit"));
    EXPECT_TRUE(driver.unexpected.isEmpty()) << driver.unexpected.join('\n').toStdString();
}

TEST_F(EditSafetyTest, ControlCharactersNeverReachTheFile)
{
    enter();
    showCategory(QStringLiteral("Vowels"));
    // Pasted into a cell.
    setCurrent(1, gcGloss);
    QTest::keyClick(win->grid->view, Qt::Key_F2);
    auto *ed = qobject_cast<QLineEdit *>(cellEditor());
    ASSERT_TRUE(ed);
    // Selecting all makes the paste replace the current text.
    ed->selectAll();
    // The clipboard text holds the control characters 0x01 and 0x1b.
    QGuiApplication::clipboard()->setText(QStringLiteral("p\x01" "e\x1bt"));
    QTest::keyClick(ed, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(ed, Qt::Key_Tab);
    QCoreApplication::processEvents();
    // Typed into a category's name and the list's title.
    typeCategoryName(QStringLiteral("Vow\x02" "els"));
    // The dialog handler types a title containing 0x1f and confirms it.
    driver.then([](QWidget *w) {
        auto *d = qobject_cast<RenameTitleDialog *>(w);
        d->titleEdit->setText(QStringLiteral("Min\x1f" "imal"));
        d->okButton->click();
    });
    frame->editTitleAction->trigger();
    waitForAnswers();

    QFile f(listFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    // The whole file is parsed, because XML 1.0 allows no control characters below 0x20 other than
    // tab, line feed and carriage return; any that reached the file would show up as a parse
    // error.
    while (!xml.atEnd())
        xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    auto fileItem = file();
    // The control character is removed from the category name rather than rejected.
    EXPECT_EQ(fileItem->categoryNames().value(0), QStringLiteral("Vowels"));
    // The list's id holds the title, with its control character removed.
    EXPECT_EQ(fileItem->id(), QStringLiteral("Minimal"));
    EXPECT_EQ(tree().value(0), QStringLiteral("Vowels"));
    EXPECT_TRUE(driver.unexpected.isEmpty()) << driver.unexpected.join('\n').toStdString();
}

TEST_F(EditSafetyTest, AListWithoutASoundFolderFindsItsSoundsBesideIt)
{
    dir.write(QStringLiteral("lists/pit.wav"), "RIFF");
    // An empty sound folder name makes the list's own folder the sound path.
    writeList(makeWordList(QString(), {{"Vowels", {{"", "pɪt", "pit", "pit.wav"}}}}));
    ASSERT_TRUE(open());
    EXPECT_EQ(win->m_soundPath, dir.path(QStringLiteral("lists/")));
    clickCell(0);
    ASSERT_EQ(playedFiles(), QStringList{"pit.wav"});
}

TEST_F(EditSafetyTest, AListWithAVeryLongFileNameCanBeEdited)
{
    // 231 characters plus the four of ".xml" make 235.
    const QString name = QString(231, QLatin1Char('w')) + QStringLiteral(".xml"); // 235 characters
    writeList(makeWordList(QStringLiteral("Sounds"), standardCategories()), QStringLiteral("lists/") + name);
    listFile = dir.path(QStringLiteral("lists/") + name);
    enter();
    showCategory(QStringLiteral("Tones"));
    typeCategoryName(QStringLiteral("Pitch"));
    EXPECT_EQ(file()->categoryNames().value(1), QStringLiteral("Pitch"));
    // The backup exists while edit mode is on.
    const QString backup = WordListBackup(listFile).backupFile();
    EXPECT_TRUE(QFile::exists(backup));
    // The iterator lists only the test folder's own files, hidden ones included, without going
    // into subfolders; each name must fit in 255 bytes in the file system's encoding.
    for (QDirIterator it(dir.path(), QDir::Files | QDir::Hidden); it.hasNext();) {
        it.next();
        EXPECT_LE(QFile::encodeName(it.fileName()).size(), 255) << it.fileName().toStdString();
    }
    leave(true);
    // Leaving with the changes kept removes the backup.
    EXPECT_FALSE(QFile::exists(backup));
    EXPECT_TRUE(driver.unexpected.isEmpty()) << driver.unexpected.join('\n').toStdString();
}

} // namespace
