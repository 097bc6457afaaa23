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

QByteArray ReadAll(const QString &path)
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
    const QString program = qEnvironmentVariable("QUILLET_CHILD_PROGRAM");
    const QString list = qEnvironmentVariable("QUILLET_CHILD_LIST");
    ASSERT_FALSE(program.isEmpty());
    SetProgramFolder(program);
    gsIniFile = program + QStringLiteral("Quillet.ini");
    WordListDocument d;
    ASSERT_TRUE(d.Load(list));
    WordListEditUi ui{[](const QString &) { return true; }, [](const QString &) {}, [](const QString &) {}, {}};
    WordListEditMode edit(d, list, d.ID(), ui);
    ASSERT_TRUE(edit.Enter());
    ASSERT_EQ(edit.RenameCategory(0, QStringLiteral("Changed by the other copy")),
              WordListEditMode::RenameResult::Renamed);
    if (qEnvironmentVariableIsSet("QUILLET_CHILD_KILL"))
        std::raise(SIGKILL);
    ASSERT_EQ(edit.Leave(), WordListEditMode::LeaveResult::Kept);
}

class EditSafetyTest : public EditTest {
protected:
    // Runs the other copy on the list; true when it ended as asked.
    bool RunOtherCopy(bool bKill)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUILLET_CHILD_PROGRAM"), dir.path());
        env.insert(QStringLiteral("QUILLET_CHILD_LIST"), listFile);
        if (bKill)
            env.insert(QStringLiteral("QUILLET_CHILD_KILL"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=EditSafetyChild.DISABLED_AnotherCopyEditsTheList")});
        if (!child.waitForFinished(120000))
            return false;
        return bKill ? child.exitStatus() == QProcess::CrashExit
                     : child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    }
    void TypeIntoCell(int row, int col, const QString &text)
    {
        SetCurrent(row, col);
        QTest::keyClick(win->ssGrid->View, Qt::Key_X); // starts editing with the key
        auto *ed = qobject_cast<QLineEdit *>(CellEditor());
        ASSERT_TRUE(ed);
        ed->setText(text);
        QTest::keyClick(ed, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // Answers the next message box with this button; a box without it (a
    // question that should not have come) is declined, so nothing hangs.
    void Reply(QMessageBox::StandardButton b)
    {
        driver.Then([b](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box)
                return;
            if (QAbstractButton *btn = box->button(b))
                btn->click();
            else
                box->reject();
        });
    }
    void WaitForAnswers()
    {
        EXPECT_TRUE(driver.WaitUntilIdle()) << "a question never came";
        QCoreApplication::processEvents();
    }
};

// ---------------------------------------------------------------- changed on disk

TEST_F(EditSafetyTest, EditModeStartsFromTheFileAsAnotherCopyLeftIt)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(RunOtherCopy(false));
    ASSERT_EQ(File()->CategoryNames().value(0), QStringLiteral("Changed by the other copy"));
    Reply(QMessageBox::Yes);
    frame->mnuEditMode->trigger();
    ASSERT_TRUE(win->EditModeOn());
    EXPECT_EQ(Tree().value(0), QStringLiteral("Changed by the other copy")) << "read again on entering";
    // An edit of this window keeps the other copy's change.
    ShowCategory(QStringLiteral("Tones"));
    TypeCategoryName(QStringLiteral("Pitch"));
    EXPECT_EQ(File()->CategoryNames(), QStringList({"Changed by the other copy", "Pitch", "Empty"}));
    Leave(true);
    EXPECT_EQ(File()->CategoryNames(), QStringList({"Changed by the other copy", "Pitch", "Empty"}));
    EXPECT_TRUE(driver.unexpected.isEmpty());
}

TEST_F(EditSafetyTest, AFileChangedUnderneathIsNotOverwrittenAndCanBeReadAgain)
{
    Enter();
    ShowCategory(QStringLiteral("Vowels"));
    // Another program rewrites the list while this window is in edit mode.
    QVector<TestCategory> theirs = StandardCategories();
    theirs[1].name = QStringLiteral("Theirs");
    dir.write(QStringLiteral("lists/sample.xml"), MakeWordList(QStringLiteral("Sounds"), theirs));
    const QByteArray theirBytes = ReadAll(listFile);

    Reply(QMessageBox::No); // do not read it again yet
    TypeIntoCell(1, gcGloss, QStringLiteral("mine"));
    WaitForAnswers();
    ASSERT_FALSE(driver.texts.isEmpty());
    EXPECT_TRUE(driver.texts.last().contains(QStringLiteral("changed by another program")))
        << driver.texts.last().toStdString();
    EXPECT_EQ(ReadAll(listFile), theirBytes) << "their change is not overwritten";
    EXPECT_EQ(Cell(1, gcGloss), QStringLiteral("mine")) << "what was typed stays on show";

    // The next change asks again; this time the list is read again.
    Reply(QMessageBox::Yes);
    TypeIntoCell(0, gcGloss, QStringLiteral("mine too"));
    WaitForAnswers();
    EXPECT_EQ(ReadAll(listFile), theirBytes);
    EXPECT_EQ(Tree(), QStringList({"Vowels", "Theirs", "Empty"}));
    EXPECT_EQ(Cell(1, gcGloss), QStringLiteral("pet")) << "the file's words on show";
    // Now edits go on from their file.
    TypeIntoCell(1, gcGloss, QStringLiteral("mine"));
    WaitForAnswers();
    EXPECT_EQ((*File()->WordsInCategory(QStringLiteral("Vowels")))[1][wfGloss], QStringLiteral("mine"));
    EXPECT_EQ(File()->CategoryNames(), QStringList({"Vowels", "Theirs", "Empty"}));
    EXPECT_TRUE(driver.unexpected.isEmpty());
}

TEST_F(EditSafetyTest, ListWindowsAreKnownByTheirFile)
{
    // Two rows name one file; after the rows move (as Preferences' OK can
    // move them) the window still opens as the one window on that file.
    const QString other = dir.path(QStringLiteral("lists/other.xml"));
    dir.write(QStringLiteral("lists/other.xml"), MakeWordList(QStringLiteral("Sounds"), {{"Other", {}}}));
    gaWordLists = WordListTable{{QStringLiteral("Sample"), listFile}, {QStringLiteral("Other"), other},
                                {QStringLiteral("Sample again"), listFile}};
    WordListWindow *first = Open(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(dynamic_cast<WordListWindow *>(frame->OpenWordListWindow(2)), first) << "the same file, one window";
    gaWordLists = WordListTable{{QStringLiteral("Other"), other}, {QStringLiteral("Sample"), listFile}};
    EXPECT_EQ(dynamic_cast<WordListWindow *>(frame->OpenWordListWindow(1)), first);
    auto *second = dynamic_cast<WordListWindow *>(frame->OpenWordListWindow(0));
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->msFilePath, other);
}

// ---------------------------------------------------------------- a copy left behind

TEST_F(EditSafetyTest, ACopyLeftByAKilledCopyIsOfferedWhenEditModeBeginsAndNeverReplaced)
{
    const QByteArray original = ReadAll(listFile);
    ASSERT_TRUE(Open());
    ASSERT_TRUE(RunOtherCopy(true));
    ASSERT_EQ(File()->CategoryNames().value(0), QStringLiteral("Changed by the other copy"));
    const QString backup = WordListBackup(listFile).BackupFile();
    ASSERT_EQ(ReadAll(backup), original) << "the killed copy's backup";

    // The first question must be about the copy; any other is declined.
    driver.Then([](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        for (QAbstractButton *b : box ? box->buttons() : QList<QAbstractButton *>())
            if (b->text() == QStringLiteral("&Return to the Copy"))
                return b->click();
        if (box)
            box->reject();
    });
    Reply(QMessageBox::Yes);
    frame->mnuEditMode->trigger();
    WaitForAnswers();
    ASSERT_GE(driver.texts.size(), 1);
    EXPECT_EQ(driver.texts[0], QStringLiteral("The word list Sample was being edited when Quillet stopped. Keep the "
                                              "edited list, or return to the copy made when editing began?"));
    ASSERT_TRUE(win->EditModeOn());
    EXPECT_EQ(ReadAll(listFile), original) << "returned to the copy";
    EXPECT_EQ(ReadAll(backup), original);
    EXPECT_EQ(Tree(), QStringList({"Vowels", "Tones", "Empty"}));
    Leave(true);
    EXPECT_FALSE(QFile::exists(backup));
    EXPECT_TRUE(driver.unexpected.isEmpty());
}

// ---------------------------------------------------------------- lists that cannot be written

TEST_F(EditSafetyTest, AListThatCannotBeWrittenIsEditedAsTheUsersOwnCopy)
{
    // The list and its sounds in a shipped folder that cannot be written.
    const QString shipped = dir.path(QStringLiteral("shipped"));
    dir.write(QStringLiteral("shipped/Sounds/pit.wav"), "RIFF");
    dir.write(QStringLiteral("shipped/sample.xml"), MakeWordList(QStringLiteral("Sounds"), StandardCategories()));
    listFile = dir.path(QStringLiteral("shipped/sample.xml"));
    const QByteArray original = ReadAll(listFile);
    gaWordLists = WordListTable{{QStringLiteral("Sample"), listFile}};
    ReadOnlyFolder ro(shipped);
    if (!ro.Ready())
        GTEST_SKIP() << "no read-only folder can be made here";

    ASSERT_TRUE(Open());
    Reply(QMessageBox::Yes);
    frame->mnuEditMode->trigger();
    ASSERT_FALSE(driver.texts.isEmpty());
    EXPECT_TRUE(driver.texts[0].contains(QStringLiteral("cannot be changed where it is")))
        << driver.texts[0].toStdString();
    ASSERT_TRUE(win->EditModeOn());
    const QString copy = dir.path(QStringLiteral("sample.xml"));
    EXPECT_EQ(win->msFilePath, copy) << "the copy is in the user's own folder";
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Sample (my copy) Word List"));
    ASSERT_EQ(gaWordLists->size(), 2);
    EXPECT_EQ((*gaWordLists)[1].title, QStringLiteral("Sample (my copy)"));
    EXPECT_TRUE(ReadIni(QStringLiteral("WordListPaths"), QStringLiteral("Sample (my copy)")).endsWith(
        QStringLiteral("sample.xml")));
    EXPECT_EQ(win->msSoundPath, shipped + QStringLiteral("/Sounds/")) << "the words still play";

    ShowCategory(QStringLiteral("Tones"));
    TypeCategoryName(QStringLiteral("Pitch"));
    Leave(true);
    EXPECT_FALSE(win->EditModeOn());
    WordListDocument mine;
    ASSERT_TRUE(mine.Load(copy));
    EXPECT_EQ(mine.CategoryNames(), QStringList({"Vowels", "Pitch", "Empty"}));
    EXPECT_EQ(ReadAll(listFile), original);
    EXPECT_TRUE(driver.unexpected.isEmpty()) << driver.unexpected.join('\n').toStdString();
}

TEST_F(EditSafetyTest, AfterAFailedSaveTheUserCanLeaveWithTheFileAsItWas)
{
    const QByteArray original = ReadAll(listFile);
    struct Case {
        const char *how;
        bool closeWindow;
    };
    for (const Case &c : {Case{"Exit Edit Mode", false}, Case{"closing the window", true}}) {
        SCOPED_TRACE(c.how);
        Enter();
        ShowCategory(QStringLiteral("Vowels"));
        {
            DiskFull full;
            Reply(QMessageBox::Ok);
            TypeIntoCell(1, gcGloss, QStringLiteral("typed"));
            WaitForAnswers();
            if (c.closeWindow) {
                Reply(QMessageBox::Ok);  // told the words could not be saved
                Reply(QMessageBox::Yes); // keep the changes saved before
                CloseWindow();
            } else {
                Reply(QMessageBox::Yes); // leave without these words
                Reply(QMessageBox::Yes); // keep the changes saved before
                frame->mnuEditMode->trigger();
            }
            WaitForAnswers();
        }
        EXPECT_TRUE(!win || !win->EditModeOn());
        EXPECT_FALSE(frame->findChild<QAction *>(QStringLiteral("txtEditModeIndicatorAction"))->isVisible());
        EXPECT_EQ(ReadAll(listFile), original) << "the file as it was";
        EXPECT_TRUE(WordListBackup::FindLeftBehind().isEmpty()) << "nothing is offered at the next start";
        for (const QString &t : driver.texts)
            EXPECT_FALSE(t.contains(QStringLiteral("stays in edit mode")) || t.contains(QStringLiteral("is lost")))
                << t.toStdString();
        EXPECT_TRUE(driver.unexpected.isEmpty()) << driver.unexpected.join('\n').toStdString();
        driver.texts.clear();
    }
}

TEST_F(EditSafetyTest, AFailedSaveInACellLeavesTheListWindowActiveInEditMode)
{
    frame->OpenChildWindow(QStringLiteral("frmMenu"));
    QCoreApplication::processEvents();
    Enter();
    ShowCategory(QStringLiteral("Vowels"));
    {
        DiskFull full;
        Reply(QMessageBox::Ok);
        TypeIntoCell(1, gcGloss, QStringLiteral("typed"));
        WaitForAnswers();
    }
    ASSERT_EQ(driver.texts.size(), 2) << "the failure is told";
    EXPECT_EQ(frame->ActiveChild(), static_cast<QuilletChild *>(win.data()));
    EXPECT_TRUE(win->EditModeOn());
    EXPECT_TRUE(frame->findChild<QAction *>(QStringLiteral("txtEditModeIndicatorAction"))->isVisible());
    EXPECT_FALSE(frame->mnuFileAction->isEnabled());
    EXPECT_FALSE(frame->mnuWindowAction->isEnabled());
    EXPECT_EQ(frame->mnuEditMode->text(), QStringLiteral("&Exit Edit Mode"));
    EXPECT_EQ(Cell(1, gcGloss), QStringLiteral("typed"));
}

// ---------------------------------------------------------------- what the file may hold

TEST_F(EditSafetyTest, CategoriesThatShareANameAreEachTheirOwn)
{
    WriteList(MakeWordList(QStringLiteral("Sounds"), {{"Vowels", {{"", "pɪt", "pit", "pit.wav"}}},
                                                      {"Vowels", {{"", "pʌt", "putt", "putt.wav"}}},
                                                      {"Tones", {}}}));
    listFile = dir.path(QStringLiteral("lists/sample.xml"));
    Enter();
    win->tvSections->setCurrentItem(win->tvSections->topLevelItem(1));
    ASSERT_EQ(win->ssGrid->Model->rowCount(), 1);
    EXPECT_EQ(Cell(0, gcGloss), QStringLiteral("putt")) << "the second's own words";
    TypeIntoCell(0, gcGloss, QStringLiteral("putt!"));
    WaitForAnswers();
    TypeCategoryName(QStringLiteral("Short Vowels"));
    auto file = File();
    EXPECT_EQ(file->CategoryNames(), QStringList({"Vowels", "Short Vowels", "Tones"}));
    EXPECT_EQ((*file->WordsInCategoryAt(0))[0][wfGloss], QStringLiteral("pit"));
    EXPECT_EQ((*file->WordsInCategoryAt(1))[0][wfGloss], QStringLiteral("putt!"));
    EXPECT_EQ(Tree(), file->CategoryNames());
    Reply(QMessageBox::Yes);
    frame->mnuDeleteCategory->trigger();
    EXPECT_EQ(File()->CategoryNames(), QStringList({"Vowels", "Tones"}));
    EXPECT_EQ((*File()->WordsInCategoryAt(0))[0][wfGloss], QStringLiteral("pit"));
    EXPECT_TRUE(driver.unexpected.isEmpty()) << driver.unexpected.join('\n').toStdString();
}

TEST_F(EditSafetyTest, ControlCharactersNeverReachTheFile)
{
    Enter();
    ShowCategory(QStringLiteral("Vowels"));
    // Pasted into a cell.
    SetCurrent(1, gcGloss);
    QTest::keyClick(win->ssGrid->View, Qt::Key_F2);
    auto *ed = qobject_cast<QLineEdit *>(CellEditor());
    ASSERT_TRUE(ed);
    ed->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("p\x01" "e\x1bt"));
    QTest::keyClick(ed, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(ed, Qt::Key_Tab);
    QCoreApplication::processEvents();
    // Typed into a category's name and the list's title.
    TypeCategoryName(QStringLiteral("Vow\x02" "els"));
    driver.Then([](QWidget *w) {
        auto *d = qobject_cast<RenameTitleDialog *>(w);
        d->txtTitle->setText(QStringLiteral("Min\x1f" "imal"));
        d->cmdOK->click();
    });
    frame->mnuEditTitle->trigger();
    WaitForAnswers();

    QFile f(listFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    while (!xml.atEnd())
        xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    auto file = File();
    EXPECT_EQ(file->CategoryNames().value(0), QStringLiteral("Vowels"));
    EXPECT_EQ(file->ID(), QStringLiteral("Minimal"));
    EXPECT_EQ(Tree().value(0), QStringLiteral("Vowels"));
    EXPECT_TRUE(driver.unexpected.isEmpty()) << driver.unexpected.join('\n').toStdString();
}

TEST_F(EditSafetyTest, AListWithoutASoundFolderFindsItsSoundsBesideIt)
{
    dir.write(QStringLiteral("lists/pit.wav"), "RIFF");
    WriteList(MakeWordList(QString(), {{"Vowels", {{"", "pɪt", "pit", "pit.wav"}}}}));
    ASSERT_TRUE(Open());
    EXPECT_EQ(win->msSoundPath, dir.path(QStringLiteral("lists/")));
    ClickCell(0);
    ASSERT_EQ(PlayedFiles(), QStringList{"pit.wav"});
}

TEST_F(EditSafetyTest, AListWithAVeryLongFileNameCanBeEdited)
{
    const QString name = QString(231, QLatin1Char('w')) + QStringLiteral(".xml"); // 235 characters
    WriteList(MakeWordList(QStringLiteral("Sounds"), StandardCategories()), QStringLiteral("lists/") + name);
    listFile = dir.path(QStringLiteral("lists/") + name);
    Enter();
    ShowCategory(QStringLiteral("Tones"));
    TypeCategoryName(QStringLiteral("Pitch"));
    EXPECT_EQ(File()->CategoryNames().value(1), QStringLiteral("Pitch"));
    const QString backup = WordListBackup(listFile).BackupFile();
    EXPECT_TRUE(QFile::exists(backup));
    for (QDirIterator it(dir.path(), QDir::Files | QDir::Hidden); it.hasNext();) {
        it.next();
        EXPECT_LE(QFile::encodeName(it.fileName()).size(), 255) << it.fileName().toStdString();
    }
    Leave(true);
    EXPECT_FALSE(QFile::exists(backup));
    EXPECT_TRUE(driver.unexpected.isEmpty()) << driver.unexpected.join('\n').toStdString();
}

} // namespace
