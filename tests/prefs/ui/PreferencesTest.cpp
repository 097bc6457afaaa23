// The preferences dialog on a started frame: what it shows from the settings
// file, the word list rows (Browse's outcomes, Add, Remove, titles edited in
// place), the number boxes and spinners, and what OK and Cancel write.
#include "foundation/SettingsFile.h"
#include "shell/HyperLinkLabel.h"
#include "shell/MainMenu.h"
#include "shell/MainWindow.h"
#include "wordlists/WordListCatalogue.h"
#include "prefs/WordListLocationsModel.h"
#include "prefs/ui/UpDownButtons.h"
#include "prefs/ui/PreferencesDialog.h"
#include "support/DiskFull.h"
#include "support/ModalDriver.h"
#include "support/TempProgramFolder.h"
#include "wordlists/WordListFont.h"
#include "wordlists/WordListDocument.h"
#include "wordlists/ui/FilePathDialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Builds a minimal word list whose ID attribute is the given text, with empty sound and graphic
// paths and one category, A. The dialog lists a row under this ID, not under the name in the
// settings file: at 861, rows stored as New Title and new title 1 show as Vowels and Tones.
QByteArray listXml(const char *id)
{
    return QByteArray("<?xml version='1.0'?>\n<IPAWordListDef ID=\"") + id +
           "\"><GeneralInfo><SoundPath/><GraphicPath/></GeneralInfo><Categories><Category>A</Category>"
           "</Categories></IPAWordListDef>\n";
}

// The refusal expected for a chosen path that holds a line break. Callers pass the path with the
// break already shown as U+21B5; at 821 and 823, a \n and a \r both appear as that sign.
QString lineBreakMessage(const QString &shown)
{
    return QStringLiteral("The name of the chosen file holds a line break, which the settings file cannot keep:\n") +
           shown + QStringLiteral("\nRename the file, or choose another.");
}

// Snapshots a whole file, here the settings file, so that what OK or Cancel wrote can be compared
// byte for byte.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

class PreferencesTest : public ::testing::Test {
protected:
    // The settings file and the four list files are written before the frame starts, so startup()
    // reads them. Three lists are valid. notalist.xml has another root element, which is what
    // makes Browse answer Invalid for it.
    void start(const QByteArray &ini)
    {
        dir.write(QStringLiteral("Quillet.ini"), ini);
        dir.write(QStringLiteral("lists/vowels.xml"), listXml("Vowels"));
        dir.write(QStringLiteral("lists/consonants.xml"), listXml("Consonants"));
        dir.write(QStringLiteral("lists/tones.xml"), listXml("Tones"));
        dir.write(QStringLiteral("lists/notalist.xml"), "<?xml version='1.0'?><Other/>");
        frame = std::make_unique<MainWindow>();
        // Set before startup() runs.
        frame->tempFolderOverride = dir.path(QStringLiteral("tmp"));
        ASSERT_TRUE(frame->startup());
    }
    // The dialog goes before the frame it was built on. The word list catalogue is reset so the
    // next test does not start with lists loaded here, since its emptiness is checked through
    // has_value() at 1077.
    void TearDown() override
    {
        dlg.reset();
        if (frame)
            frame->close();
        frame.reset();
        wordListCatalogue().reset();
    }
    PreferencesDialog *open()
    {
        dlg = std::make_unique<PreferencesDialog>(frame.get());
        // Stands in for the file chooser. It records the folder and title it was asked with, then
        // hands back nextFile once and leaves it empty. A later prompt with no new nextFile
        // therefore returns an empty path, which Browse answers with Nothing, as in the
        // "cancelled" case.
        dlg->chooseWordListFile = [this](const QString &folder, const QString &title) {
            askedFolder = folder;
            askedTitle = title;
            return std::exchange(nextFile, QString());
        };
        // Shown, and events processed, so that column widths and visual rects are laid out before
        // tests measure them.
        dlg->show();
        QCoreApplication::processEvents();
        return dlg.get();
    }
    QStringList titles() const
    {
        QStringList l;
        for (const WordListEntry &e : dlg->model->rows())
            l << e.title;
        return l;
    }
    // Collects the texts of the main menu's chart links 4 through 8 that are visible. The tests
    // expect them to match the word list rows in order after startup and after OK.
    QStringList menuLinks() const
    {
        QStringList l;
        for (int i = 4; i <= 8; ++i)
            if (frame->menuWindow()->chartLink[i]->isVisibleTo(frame->menuWindow()))
                l << frame->menuWindow()->chartLink[i]->text();
        return l;
    }
    // Drops every line starting with LVCol, since the column widths are written even on Cancel
    // (1091). Comparing the rest shows whether anything else was written.
    QByteArray iniWithoutColumnWidths() const
    {
        QByteArray out;
        for (const QByteArray &line : readAll(appContext().settingsFile).split('\n'))
            if (!line.startsWith("LVCol"))
                out += line + '\n';
        return out;
    }

    // The settings most tests start from: an analysis program path, four playback settings and
    // three lists. The values checked after a refused edit or Cancel, namely 0.5, 1, 1 and 60,
    // come from here.
    static QByteArray threeLists()
    {
        return "[Paths]\nOND=/opt/ondrel/ondrel\n[Settings]\nInitialPlaybackDelay=0.5\nRepeatCount=1\n"
               "DelayBetweenRepeatedPlaybacks=1\nSlowedReplaySpeed=60\n[WordListPaths]\n"
               "Vowels=lists/vowels.xml\nConsonants=lists/consonants.xml\nTones=lists/tones.xml\n";
    }

    TempProgramFolder dir;
    std::unique_ptr<MainWindow> frame;
    std::unique_ptr<PreferencesDialog> dlg;
    QString nextFile, askedFolder, askedTitle;
    // Message boxes and modal dialogs are handled through driver. answer() and then() queue a
    // reply before the call that opens the box, and texts and unexpected are read afterwards.
    ModalDriver driver;
};

TEST_F(PreferencesTest, ShowsTheSettingsWithTheirDefaults)
{
    // Bad input on load: a delay that is not a number, absent keys, and rows whose path is "none"
    // in any case or spacing (" NONE "), which are left out. LVCol1=1500 sets the first column
    // from twips. The second column takes the view's width less that column and 6 pixels.
    start("[Settings]\nInitialPlaybackDelay=abc\nLVCol1=1500\n[WordListPaths]\nVowels=lists/vowels.xml\n"
          "Nothing=none\nBlank= NONE \nTones=lists/tones.xml\n");
    open();
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Quillet Preferences"));
    EXPECT_EQ(dlg->initDelayEdit->text(), QStringLiteral("0")) << "not a number";
    EXPECT_EQ(dlg->rptCountEdit->text(), QStringLiteral("0")) << "absent";
    EXPECT_EQ(dlg->rptDelayEdit->text(), QStringLiteral("0"));
    // An absent SlowedReplaySpeed shows 50, and its spinner agrees, while the other absent or
    // unreadable settings show 0.
    EXPECT_EQ(dlg->srSpeedEdit->text(), QStringLiteral("50"));
    EXPECT_EQ(dlg->slowedSpeedButtons->value(), 50);
    EXPECT_EQ(titles(), QStringList({"Vowels", "Tones"})) << "rows of none left out";
    EXPECT_EQ(dlg->selectedRow(), 0);
    EXPECT_TRUE(dlg->browseWLButton->isEnabled());
    EXPECT_TRUE(dlg->removeButton->isEnabled());
    EXPECT_EQ(dlg->locationsView->columnWidth(0), twipsToPixelsX(1500));
    EXPECT_EQ(dlg->locationsView->columnWidth(1), dlg->locationsView->width() - twipsToPixelsX(1500) - 6);
    // No sound folder stored: the default in use, greyed, and an empty box.
    EXPECT_EQ(dlg->sndsLocEdit->text(), QString());
    EXPECT_EQ(dlg->sndsLocEdit->placeholderText(), appContext().soundFolder + QStringLiteral(" (default)"));
}

TEST_F(PreferencesTest, BrowseTakesExistingAndNewListsAndRefusesTheRest)
{
    start(threeLists());
    open();
    using P = Preferences;
    // With no row selected there is nothing for Browse to change, and it answers Nothing.
    dlg->locationsView->selectionModel()->clear();
    EXPECT_EQ(dlg->browseWordListFile(), P::Nothing) << "no row selected";

    // Each case gives the path the chooser hands back, the expected return code, row 0's title
    // afterwards and the message shown (empty for none). The cases run in order on row 0 and each
    // keeps the previous one's result. From the "existing list" case on, the title stays Other
    // List.
    struct Case {
        const char *name;
        QString chosen;
        int code;
        QString title, message;
    };
    const QString other = dir.path(QStringLiteral("lists/other.xml"));
    dir.write(QStringLiteral("lists/other.xml"), listXml("Other List"));
    const Case cases[] = {
        {"cancelled", QString(), P::Nothing, "Vowels", QString()},
        {"not a word list", dir.path(QStringLiteral("lists/notalist.xml")), P::Invalid, "Vowels",
         QStringLiteral("Invalid word list file: ") + dir.path(QStringLiteral("lists/notalist.xml"))},
        {"another row's file, spelt another way", dir.path(QStringLiteral("lists/./tones.xml")), P::AlreadyChosen,
         "Vowels", dir.path(QStringLiteral("lists/./tones.xml")) + QStringLiteral(" has already been chosen.")},
        {"an existing list: its title comes along", other, P::Existing, "Other List", QString()},
        // The settings file keeps one list a line: a line break in the name
        // would be stored cut in two and gone after the next start.
        {"an existing list whose name holds a line break", dir.path(QStringLiteral("lists/two\nlines.xml")),
         P::Invalid, "Other List", lineBreakMessage(dir.path(QStringLiteral("lists/two\u21B5lines.xml")))},
        {"a new file whose name holds a line break", dir.path(QStringLiteral("lists/new\rlist.xml")), P::Invalid,
         "Other List", lineBreakMessage(dir.path(QStringLiteral("lists/new\u21B5list.xml")))},
        {"a new file", dir.path(QStringLiteral("lists/Brand New.xml")), P::Created, "Other List", QString()},
    };
    // Written after the cases are built but before they run. The "existing list" case with a line
    // break thus finds a real, valid list and is refused for its name alone.
    dir.write(QStringLiteral("lists/two\nlines.xml"), listXml("Two Lines"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dlg->locationsView->setCurrentIndex(dlg->model->index(0, 0));
        const QString before = dlg->model->rows()[0].path;
        const QString titleBefore = titles()[0];
        nextFile = c.chosen;
        // A reply is queued only where a message is expected, so any other box would end up in
        // driver.unexpected, checked at 856.
        if (!c.message.isEmpty())
            driver.answer(QMessageBox::Ok);
        const int code = dlg->browseWordListFile();
        EXPECT_EQ(code, c.code);
        // The chooser's title is built from the row's title before the change, e.g. "Word List
        // Location For Vowels" for the first three cases.
        EXPECT_EQ(askedTitle, QStringLiteral("Word List Location For ") + titleBefore);
        EXPECT_EQ(titles()[0], c.title);
        if (!c.message.isEmpty())
            EXPECT_EQ(driver.texts.last(), c.message);
        // An accepted path is stored exactly as chosen. Every refused or cancelled case leaves row
        // 0's path as it was.
        if (code == P::Existing || code == P::Created)
            EXPECT_EQ(dlg->model->rows()[0].path, c.chosen) << "kept as chosen";
        else
            EXPECT_EQ(dlg->model->rows()[0].path, before);
    }
    EXPECT_EQ(askedFolder, dir.path(QStringLiteral("lists/")));
    // The new list: one category, the title of the row, the program's phonetic font.
    WordListDocument made;
    ASSERT_TRUE(made.load(dir.path(QStringLiteral("lists/Brand New.xml"))));
    EXPECT_TRUE(made.isFileValidWL());
    EXPECT_EQ(made.categoryNames(), QStringList{"New Category"});
    EXPECT_EQ(made.id(), QStringLiteral("Other List"));
    EXPECT_EQ(made.phoneticFontName(), programPhoneticFontName());
    EXPECT_EQ(made.phoneticFontSize(), 12);
    EXPECT_FALSE(QFile::exists(dir.path(QStringLiteral("lists/new\rlist.xml")))) << "no list made under a refused name";
    EXPECT_TRUE(driver.unexpected.isEmpty());
}

TEST_F(PreferencesTest, AddFindsAFreeTitleAndStartsEditingANewList)
{
    // Both stored titles are replaced by the files' IDs on load. 870 and 871 put them back so that
    // Add must search for a free title. "New Title" is taken, and "New Title 1" clashes with "new
    // title 1" regardless of case, so the search reaches "New Title 2".
    start("[WordListPaths]\nNew Title=lists/vowels.xml\nnew title 1=lists/tones.xml\n");
    open();
    // Refused files take the new row away again.
    nextFile = dir.path(QStringLiteral("lists/vowels.xml"));
    driver.answer(QMessageBox::Ok);
    dlg->addButton->click();
    EXPECT_EQ(titles(), QStringList({"Vowels", "Tones"})) << "titles come from the files";

    nextFile = dir.path(QStringLiteral("lists/fresh.xml"));
    dlg->model->mutableRows()[0].title = QStringLiteral("New Title");
    dlg->model->mutableRows()[1].title = QStringLiteral("new title 1");
    dlg->addButton->click();
    ASSERT_EQ(titles().size(), 3);
    EXPECT_EQ(titles()[2], QStringLiteral("New Title 2"));
    EXPECT_TRUE(QFile::exists(dir.path(QStringLiteral("lists/fresh.xml"))));
    // After a Created add, the new row's title opens for editing with all of its text selected.
    QWidget *editor = dlg->locationsView->indexWidget(dlg->model->index(2, 0));
    ASSERT_TRUE(editor) << "the new row's title is being edited";
    auto *line = qobject_cast<QLineEdit *>(editor);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->selectedText(), QStringLiteral("New Title 2"));

    // Typing names the list in its file at once.
    line->setText(QStringLiteral("Fresh Words"));
    QTest::keyClick(line, Qt::Key_Return);
    QCoreApplication::processEvents(); // the view commits once the key is handled
    EXPECT_EQ(titles()[2], QStringLiteral("Fresh Words"));
    // The edited title is already in the list file's ID after the Return key, before OK is
    // pressed.
    WordListDocument d;
    d.load(dir.path(QStringLiteral("lists/fresh.xml")));
    EXPECT_EQ(d.id(), QStringLiteral("Fresh Words"));

    // Removing the middle row moves the selection to row 0, and the removed row's file stays on
    // disk.
    dlg->locationsView->setCurrentIndex(dlg->model->index(1, 0));
    dlg->removeButton->click();
    EXPECT_EQ(titles(), QStringList({"New Title", "Fresh Words"}));
    EXPECT_EQ(dlg->selectedRow(), 0);
    EXPECT_TRUE(QFile::exists(dir.path(QStringLiteral("lists/tones.xml")))) << "files are not touched";
}

TEST_F(PreferencesTest, EscapeEndsATitleEditNotTheDialogAndABadFileRefusesTheTitle)
{
    // lists/gone.xml is never written, so the fourth row points at a missing file.
    start(threeLists() + "Gone=lists/gone.xml\n");
    open();
    dlg->locationsView->setFocus();
    dlg->locationsView->setCurrentIndex(dlg->model->index(0, 0));
    // F2 opens the title editor on the current row.
    QTest::keyClick(dlg->locationsView, Qt::Key_F2);
    auto *line = qobject_cast<QLineEdit *>(dlg->locationsView->indexWidget(dlg->model->index(0, 0)));
    ASSERT_TRUE(line);
    line->setText(QStringLiteral("Not this"));
    // Escape is taken by the editor. The dialog stays shown with result 0 and the title is
    // unchanged.
    QTest::keyClick(line, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), 0);
    EXPECT_EQ(titles()[0], QStringLiteral("Vowels"));

    // The row whose file is missing keeps its title.
    driver.answer(QMessageBox::Ok);
    // A rename on a row whose file cannot be read shows the invalid-file message and returns
    // false, so the title stays Gone.
    EXPECT_FALSE(dlg->model->setData(dlg->model->index(3, 0), QStringLiteral("Back")));
    EXPECT_EQ(driver.texts.last(), QStringLiteral("Invalid word list file: ") + dir.path(QStringLiteral("lists/gone.xml")));
    EXPECT_EQ(titles()[3], QStringLiteral("Gone"));
}

TEST_F(PreferencesTest, NumberBoxesAndSpinners)
{
    start(threeLists());
    open();
    // Whole numbers only in the times box: a decimal is undone, and the
    // message says what the box takes.
    driver.answer(QMessageBox::Ok);
    // The box starts at 1 from RepeatCount=1. Both "2.5" and "x" are undone back to 1, each with a
    // message, hence the two queued replies. Empty text is accepted and reads 0, and one up step
    // then gives 1.
    dlg->rptCountEdit->setText(QStringLiteral("2.5"));
    EXPECT_EQ(dlg->rptCountEdit->text(), QStringLiteral("1"));
    EXPECT_EQ(driver.texts.last(), QStringLiteral("\"2.5\" cannot be used here. Type a whole number of times, such as 2."));
    driver.answer(QMessageBox::Ok);
    dlg->rptCountEdit->setText(QStringLiteral("x"));
    EXPECT_EQ(dlg->rptCountEdit->text(), QStringLiteral("1"));
    dlg->rptCountEdit->setText(QString());
    EXPECT_EQ(dlg->rptCountEdit->text(), QStringLiteral("0")) << "empty reads 0";
    dlg->playbackTimesButtons->up->click();
    EXPECT_EQ(dlg->rptCountEdit->text(), QStringLiteral("1"));

    // Delays take tenths, and their spinners follow.
    dlg->initDelayEdit->setText(QStringLiteral("2.5"));
    EXPECT_EQ(dlg->initDelayEdit->text(), QStringLiteral("2.5"));
    EXPECT_EQ(dlg->delayButtons[0]->value(), 25);
    // 0.2 is 2 tenths, so five down steps stop at 0 rather than going negative, and one up step
    // gives 0.1.
    dlg->rptDelayEdit->setText(QStringLiteral("0.2"));
    for (int i = 0; i < 5; ++i)
        dlg->delayButtons[1]->down->click();
    EXPECT_EQ(dlg->rptDelayEdit->text(), QStringLiteral("0"));
    dlg->delayButtons[1]->up->click();
    EXPECT_EQ(dlg->rptDelayEdit->text(), QStringLiteral("0.1"));
    // 99 seconds is more than the spinner holds, so it stops at 300 tenths.
    dlg->rptDelayEdit->setText(QStringLiteral("99"));
    EXPECT_EQ(dlg->delayButtons[1]->value(), 300) << "the spinner stops at 30 seconds";

    // The speed: steps of 5 within 10 to 333; outside it OK says so and stays.
    dlg->slowedSpeedButtons->up->click();
    EXPECT_EQ(dlg->srSpeedEdit->text(), QStringLiteral("65"));
    dlg->srSpeedEdit->setText(QStringLiteral("5"));
    driver.answer(QMessageBox::Ok);
    dlg->okCancelButton[0]->click();
    EXPECT_EQ(driver.texts.last(), QStringLiteral("The minimum and maximum values\nfor this field are 10 and 333."));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(readIni(QStringLiteral("Settings"), QStringLiteral("SlowedReplaySpeed")), QStringLiteral("60"));
    EXPECT_TRUE(driver.unexpected.isEmpty());
}

TEST_F(PreferencesTest, PastedTextThatIsNoPlainNumberIsRefusedWithAMessage)
{
    start(threeLists());
    open();
    // For each box, the text it must still hold after every refused paste (its starting value from
    // threeLists) and the wording of what it takes.
    const struct {
        QLineEdit *box;
        const char *kept, *takes;
    } boxes[] = {
        {dlg->initDelayEdit, "0.5", "a number of seconds, such as 1.5"},
        {dlg->rptDelayEdit, "1", "a number of seconds, such as 1.5"},
        {dlg->rptCountEdit, "1", "a whole number of times, such as 2"},
        {dlg->srSpeedEdit, "60", "a speed from 10 to 333 (per cent)"},
    };
    // Words the number reader takes, signs, exponents, and numbers past
    // what the 16-bit settings hold.
    const char *pasted[] = {"nan", "inf", "-3", "1e5", "0x10", " 2", "99999999999999999999", "40000"};
    // Maps each box to its own spinner, so each loop can check that refused pastes left the
    // spinner where it was.
    const auto spinnerOf = [this](QLineEdit *box) {
        return box == dlg->rptCountEdit ? dlg->playbackTimesButtons->value()
               : box == dlg->srSpeedEdit ? dlg->slowedSpeedButtons->value()
               : box == dlg->initDelayEdit ? dlg->delayButtons[0]->value()
                                          : dlg->delayButtons[1]->value();
    };
    for (const auto &b : boxes) {
        const int spinner = spinnerOf(b.box);
        for (const char *text : pasted) {
            SCOPED_TRACE(b.box->objectName().toStdString() + " <- '" + text + "'");
            b.box->setFocus();
            // Selecting everything first makes the paste replace the whole text, so the box is
            // judged on exactly the pasted string.
            b.box->selectAll();
            QApplication::clipboard()->setText(QString::fromLatin1(text));
            driver.answer(QMessageBox::Ok);
            QTest::keyClick(b.box, Qt::Key_V, Qt::ControlModifier);
            // idle() confirms that the queued reply was used, that is, a message box did appear
            // for this paste.
            ASSERT_TRUE(driver.idle()) << "a message was shown";
            EXPECT_EQ(driver.texts.last(), QStringLiteral("\"%1\" cannot be used here. Type %2.")
                                               .arg(QString::fromLatin1(text), QString::fromLatin1(b.takes)));
            EXPECT_EQ(b.box->text(), QString::fromLatin1(b.kept));
        }
        EXPECT_EQ(spinnerOf(b.box), spinner) << b.box->objectName().toStdString();
    }
    // OK then stores the unchanged starting values, checked key by key below.
    dlg->okCancelButton[0]->click();
    EXPECT_FALSE(dlg->isVisible());
    for (const auto &[key, value] : {std::pair{"InitialPlaybackDelay", "0.5"}, std::pair{"RepeatCount", "1"},
                                     std::pair{"DelayBetweenRepeatedPlaybacks", "1"},
                                     std::pair{"SlowedReplaySpeed", "60"}})
        EXPECT_EQ(readIni(QStringLiteral("Settings"), QString::fromLatin1(key)), QString::fromLatin1(value)) << key;
    EXPECT_TRUE(driver.unexpected.isEmpty()) << driver.unexpected.join(QLatin1Char('|')).toStdString();
}

TEST_F(PreferencesTest, HandEditedValuesThatAreNoPlainNumbersShowAsZero)
{
    // Hand-edited values that a lenient number reader would accept (nan, -3, 1e5) show as 0 in
    // both boxes and spinners, with no message on opening.
    start("[Settings]\nInitialPlaybackDelay=nan\nRepeatCount=-3\nDelayBetweenRepeatedPlaybacks=1e5\n");
    open();
    EXPECT_EQ(dlg->initDelayEdit->text(), QStringLiteral("0"));
    EXPECT_EQ(dlg->rptCountEdit->text(), QStringLiteral("0"));
    EXPECT_EQ(dlg->rptDelayEdit->text(), QStringLiteral("0"));
    EXPECT_EQ(dlg->delayButtons[0]->value(), 0);
    EXPECT_EQ(dlg->delayButtons[1]->value(), 0);
    EXPECT_TRUE(driver.unexpected.isEmpty());
}

TEST_F(PreferencesTest, AListFileWhoseNameHoldsALineBreakIsNotAdded)
{
    start(threeLists());
    dir.write(QStringLiteral("lists/two\nlines.xml"), listXml("Two Lines"));
    open();
    // Add with a path holding a line break is refused with the U+21B5 message, and the new row is
    // taken away. After OK, the menu and the WordListPaths section still hold just the three
    // lists.
    nextFile = dir.path(QStringLiteral("lists/two\nlines.xml"));
    driver.answer(QMessageBox::Ok);
    dlg->addButton->click();
    EXPECT_EQ(driver.texts.last(), lineBreakMessage(dir.path(QStringLiteral("lists/two\u21B5lines.xml"))));
    EXPECT_EQ(titles(), QStringList({"Vowels", "Consonants", "Tones"})) << "the new row is taken away again";
    dlg->okCancelButton[0]->click();
    EXPECT_EQ(menuLinks(), QStringList({"Vowels", "Consonants", "Tones"}));
    const auto rows = readIniSection(appContext().settingsFile, QStringLiteral("WordListPaths"));
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->size(), 3);
    EXPECT_TRUE(driver.unexpected.isEmpty());
}

TEST_F(PreferencesTest, OKWritesWhatChangedAndTheMainMenuFollows)
{
    start(threeLists());
    EXPECT_EQ(menuLinks(), QStringList({"Vowels", "Consonants", "Tones"}));
    open();
    dlg->initDelayEdit->setText(QStringLiteral("2.5"));
    // Saved as 62.
    dlg->srSpeedEdit->setText(QStringLiteral("62.5"));
    dlg->locationsView->setCurrentIndex(dlg->model->index(1, 0));
    dlg->removeButton->click();
    const QByteArray before = readAll(appContext().settingsFile);
    dlg->okCancelButton[0]->click();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(readIni(QStringLiteral("Settings"), QStringLiteral("InitialPlaybackDelay")), QStringLiteral("2.5"));
    EXPECT_EQ(readIni(QStringLiteral("Settings"), QStringLiteral("SlowedReplaySpeed")), QStringLiteral("62"));
    EXPECT_EQ(appContext().slowedReplaySpeed, 62) << "halves to even";
    // The analysis program path is kept. Sounds is not written, because the default folder was
    // left in use.
    EXPECT_EQ(readIni(QStringLiteral("Paths"), QStringLiteral("OND")), QStringLiteral("/opt/ondrel/ondrel"));
    EXPECT_EQ(readIni(QStringLiteral("Paths"), QStringLiteral("Sounds")), QString()) << "the default stays unstored";
    EXPECT_EQ(menuLinks(), QStringList({"Vowels", "Tones"}));
    ASSERT_TRUE(wordListCatalogue());
    // Removing Consonants leaves two lists, both in the catalogue and among the menu links.
    EXPECT_EQ(wordListCatalogue()->size(), 2);
    EXPECT_TRUE(before.contains("RepeatCount=1"));

    // Nothing changed: nothing written but the column widths.
    const QByteArray unchanged = iniWithoutColumnWidths();
    open();
    dlg->okCancelButton[0]->click();
    EXPECT_EQ(iniWithoutColumnWidths(), unchanged);

    // No lists: the section and the links go.
    open();
    // Removing every row disables Remove and Browse. OK then drops the WordListPaths section,
    // leaves the catalogue without a value and hides every list link.
    while (dlg->model->rowCount() > 0)
        dlg->removeButton->click();
    EXPECT_FALSE(dlg->removeButton->isEnabled());
    EXPECT_FALSE(dlg->browseWLButton->isEnabled());
    dlg->okCancelButton[0]->click();
    EXPECT_FALSE(readIniSection(appContext().settingsFile, QStringLiteral("WordListPaths")).has_value());
    EXPECT_FALSE(wordListCatalogue().has_value());
    EXPECT_TRUE(menuLinks().isEmpty());
}

TEST_F(PreferencesTest, CancelWritesNothingButTheColumnWidths)
{
    start(threeLists());
    open();
    // Cancel discards the delay change and the removed row. Only the column widths are written:
    // LVCol1 holds the 123 pixels converted to twips and rounded, and LVCol2 is written too.
    const QByteArray before = iniWithoutColumnWidths();
    dlg->initDelayEdit->setText(QStringLiteral("3"));
    dlg->removeButton->click();
    dlg->locationsView->setColumnWidth(0, 123);
    dlg->okCancelButton[1]->click();
    EXPECT_EQ(iniWithoutColumnWidths(), before);
    EXPECT_EQ(readIni(QStringLiteral("Settings"), QStringLiteral("LVCol1")),
              QString::number(qRound64(pixelsToTwipsX(123))));
    EXPECT_FALSE(readIni(QStringLiteral("Settings"), QStringLiteral("LVCol2")).isEmpty());
    EXPECT_EQ(wordListCatalogue()->size(), 3);
}

TEST_F(PreferencesTest, AFailedWriteIsToldAndTheDialogKeepsTheValues)
{
    start(threeLists());
    open();
    dlg->initDelayEdit->setText(QStringLiteral("4"));
    driver.answer(QMessageBox::Ok);
    {
        // Writes fail while full exists. OK then shows the "could not be saved" message and keeps
        // the dialog open with its values, and the file keeps 0.5. Once the block ends, a second
        // OK writes 4.
        DiskFull full;
        dlg->okCancelButton[0]->click();
    }
    ASSERT_FALSE(driver.texts.isEmpty());
    EXPECT_TRUE(driver.texts.last().startsWith(QStringLiteral("The preferences could not be saved:")));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->initDelayEdit->text(), QStringLiteral("4"));
    EXPECT_EQ(readIni(QStringLiteral("Settings"), QStringLiteral("InitialPlaybackDelay")), QStringLiteral("0.5"));
    dlg->okCancelButton[0]->click();
    EXPECT_EQ(readIni(QStringLiteral("Settings"), QStringLiteral("InitialPlaybackDelay")), QStringLiteral("4"));
}

TEST_F(PreferencesTest, TheSoundFolderChosenIsInUseAtOnceAndStoredOnOK)
{
    start(threeLists());
    QDir().mkpath(dir.path(QStringLiteral("MySounds")));
    open();
    // Browse for sounds opens a FilePathDialog, answered here by typing the folder and pressing
    // its OK. The folder is in use at once, with a trailing slash added, but it is written to
    // Paths only on OK.
    driver.then([&](QWidget *w) {
        auto *f = qobject_cast<FilePathDialog *>(w);
        ASSERT_TRUE(f);
        f->dirEdit->setText(dir.path(QStringLiteral("MySounds")));
        f->okCancelButton[0]->click();
    });
    dlg->browseButton[0]->click();
    EXPECT_EQ(appContext().soundFolder, dir.path(QStringLiteral("MySounds/")));
    EXPECT_EQ(dlg->sndsLocEdit->text(), dir.path(QStringLiteral("MySounds/")));
    dlg->okCancelButton[0]->click();
    EXPECT_EQ(readIni(QStringLiteral("Paths"), QStringLiteral("Sounds")), dir.path(QStringLiteral("MySounds/")));
}

TEST_F(PreferencesTest, TheAnalysisProgramIsKeptAsChosen)
{
    start(threeLists());
    open();
    QString asked;
    // Stub for the program chooser. Its title names the current path, and the path it returns is
    // kept verbatim, case included, both in the settings file and in appContext.
    dlg->chooseProgram = [&](const QString &, const QString &title) {
        asked = title;
        return QStringLiteral("/opt/Ondrel/Ondrel-Server");
    };
    dlg->browseButton[1]->click();
    EXPECT_EQ(asked, QStringLiteral("Ondrel Server Location (Current: /opt/ondrel/ondrel)"));
    EXPECT_EQ(dlg->ondsLocEdit->text(), QStringLiteral("/opt/Ondrel/Ondrel-Server"));
    dlg->okCancelButton[0]->click();
    EXPECT_EQ(readIni(QStringLiteral("Paths"), QStringLiteral("OND")), QStringLiteral("/opt/Ondrel/Ondrel-Server"));
    EXPECT_EQ(appContext().analysisProgram, QStringLiteral("/opt/Ondrel/Ondrel-Server"));
}

TEST_F(PreferencesTest, LeavingTheSpeedBoxChecksIt)
{
    start(threeLists());
    open();
    // The dialog is made the active window so the focus change below delivers a real focus-out.
    // Leaving the speed box holding 400 shows the range message once, then puts focus back in the
    // box with its text selected.
    dlg->activateWindow();
    QApplication::setActiveWindow(dlg.get());
    dlg->srSpeedEdit->setFocus();
    dlg->srSpeedEdit->setText(QStringLiteral("400"));
    driver.answer(QMessageBox::Ok);
    dlg->rptCountEdit->setFocus();
    ASSERT_TRUE(driver.waitUntilIdle());
    ASSERT_EQ(driver.texts.size(), 1);
    EXPECT_EQ(driver.texts[0], QStringLiteral("The minimum and maximum values\nfor this field are 10 and 333."));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg->focusWidget() == dlg->srSpeedEdit; }, 60000)) << "back in the box";
    EXPECT_EQ(dlg->srSpeedEdit->selectedText(), QStringLiteral("400"));
}

TEST_F(PreferencesTest, QuilletsOwnAnalysisProgramIsOfferedWhenNoneIsSet)
{
    // With OND empty, an executable quillet-analysis in the program folder is offered. The owner's
    // execute permission is set so the file counts as a program.
    start("[Paths]\nOND=\n");
    dir.write(QStringLiteral("quillet-analysis"), "#!/bin/sh\n");
    QFile::setPermissions(dir.path(QStringLiteral("quillet-analysis")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    open();
    EXPECT_EQ(dlg->ondsLocEdit->text(), dir.path(QStringLiteral("quillet-analysis")));
}

TEST_F(PreferencesTest, FileMenuOpensIt)
{
    start(threeLists());
    ASSERT_TRUE(frame->preferencesAction->isEnabled());
    // The handler runs on the dialog the File menu action opens. It checks the three rows and
    // presses Cancel, and idle() shows it ran.
    driver.then([](QWidget *w) {
        auto *p = qobject_cast<PreferencesDialog *>(w);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->model->rowCount(), 3);
        p->okCancelButton[1]->click();
    });
    frame->preferencesAction->trigger();
    EXPECT_TRUE(driver.idle());
}

} // namespace

// Six word lists are all in sight at once, and a title cut short by its
// column shows whole when the pointer rests on it.
TEST_F(PreferencesTest, TheListShowsSixRowsAndCutTitlesWhole)
{
    // Defined after the unnamed namespace closes. PreferencesTest is still usable here, since that
    // namespace's names are visible in the rest of the file.
    const QString longTitle = QStringLiteral("English Consonant Contrasts of the Northern Dialects");
    // A list's title in the dialog is the one its file gives.
    dir.write(QStringLiteral("lists/long.xml"), listXml(longTitle.toUtf8().constData()));
    // The long title is both the settings key and the file's ID. Five more rows share tones.xml to
    // make six in all.
    QByteArray ini = "[WordListPaths]\n" + longTitle.toUtf8() + "=lists/long.xml\n";
    for (int i = 2; i <= 6; ++i)
        ini += "List " + QByteArray::number(i) + "=lists/tones.xml\n";
    start(ini);
    open();
    QTreeView *v = dlg->locationsView;
    ASSERT_EQ(dlg->model->rowCount(), 6);
    // Each row's rect must lie wholly inside the viewport, with no scrolling needed.
    for (int row = 0; row < 6; ++row) {
        const QRect r = v->visualRect(dlg->model->index(row, 0));
        EXPECT_TRUE(v->viewport()->rect().contains(r)) << "row " << row << " is out of sight";
    }
    // Nothing below the list runs off the dialog.
    for (QWidget *w : {static_cast<QWidget *>(dlg->ondsLocEdit), static_cast<QWidget *>(dlg->okCancelButton[0])})
        EXPECT_LE(w->mapTo(dlg.get(), QPoint(0, w->height())).y(), dlg->height()) << w->objectName().toStdString();

    QModelIndex cut;
    for (int row = 0; row < 6; ++row)
        if (dlg->model->index(row, 0).data().toString() == longTitle)
            cut = dlg->model->index(row, 0);
    ASSERT_TRUE(cut.isValid()) << "the long title is not listed: " << titles().join(QLatin1Char('|')).toStdString();
    // If the title fitted its column, the tooltip check below would prove nothing.
    ASSERT_GT(v->fontMetrics().horizontalAdvance(longTitle), v->visualRect(cut).width()) << "the title fits: no test";
    const QPoint at = v->visualRect(cut).center();
    // A ToolTip help event sent straight to the viewport at the cell's centre, with its global
    // position, as a resting pointer would produce.
    QHelpEvent tip(QEvent::ToolTip, at, v->viewport()->mapToGlobal(at));
    QApplication::sendEvent(v->viewport(), &tip);
    EXPECT_EQ(QToolTip::text(), longTitle);
    const QPoint shortAt = v->visualRect(dlg->model->index(cut.row() == 0 ? 1 : 0, 0)).center();
    QHelpEvent noTip(QEvent::ToolTip, shortAt, v->viewport()->mapToGlobal(shortAt));
    QApplication::sendEvent(v->viewport(), &noTip);
    // A title shown whole must not come back as a tooltip.
    EXPECT_NE(QToolTip::text(), QStringLiteral("Tones")) << "a title shown whole needs no tooltip";
}
