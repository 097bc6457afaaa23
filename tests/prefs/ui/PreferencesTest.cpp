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

QByteArray ListXml(const char *id)
{
    return QByteArray("<?xml version='1.0'?>\n<IPAWordListDef ID=\"") + id +
           "\"><GeneralInfo><SoundPath/><GraphicPath/></GeneralInfo><Categories><Category>A</Category>"
           "</Categories></IPAWordListDef>\n";
}

QString LineBreakMessage(const QString &shown)
{
    return QStringLiteral("The name of the chosen file holds a line break, which the settings file cannot keep:\n") +
           shown + QStringLiteral("\nRename the file, or choose another.");
}

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

class PreferencesTest : public ::testing::Test {
protected:
    void Start(const QByteArray &ini)
    {
        dir.write(QStringLiteral("Quillet.ini"), ini);
        dir.write(QStringLiteral("lists/vowels.xml"), ListXml("Vowels"));
        dir.write(QStringLiteral("lists/consonants.xml"), ListXml("Consonants"));
        dir.write(QStringLiteral("lists/tones.xml"), ListXml("Tones"));
        dir.write(QStringLiteral("lists/notalist.xml"), "<?xml version='1.0'?><Other/>");
        frame = std::make_unique<MainWindow>();
        frame->TempFolderOverride = dir.path(QStringLiteral("tmp"));
        ASSERT_TRUE(frame->Startup());
    }
    void TearDown() override
    {
        dlg.reset();
        if (frame)
            frame->close();
        frame.reset();
        gaWordLists.reset();
    }
    PreferencesDialog *Open()
    {
        dlg = std::make_unique<PreferencesDialog>(frame.get());
        dlg->ChooseWordListFile = [this](const QString &folder, const QString &title) {
            askedFolder = folder;
            askedTitle = title;
            return std::exchange(nextFile, QString());
        };
        dlg->show();
        QCoreApplication::processEvents();
        return dlg.get();
    }
    QStringList Titles() const
    {
        QStringList l;
        for (const WordListEntry &e : dlg->Model->Rows())
            l << e.title;
        return l;
    }
    QStringList MenuLinks() const
    {
        QStringList l;
        for (int i = 4; i <= 8; ++i)
            if (frame->MenuWindow()->lnkChart[i]->isVisibleTo(frame->MenuWindow()))
                l << frame->MenuWindow()->lnkChart[i]->text();
        return l;
    }
    QByteArray IniWithoutColumnWidths() const
    {
        QByteArray out;
        for (const QByteArray &line : ReadAll(gsIniFile).split('\n'))
            if (!line.startsWith("LVCol"))
                out += line + '\n';
        return out;
    }

    static QByteArray ThreeLists()
    {
        return "[Paths]\nOND=/opt/ondrel/ondrel\n[Settings]\nInitialPlaybackDelay=0.5\nRepeatCount=1\n"
               "DelayBetweenRepeatedPlaybacks=1\nSlowedReplaySpeed=60\n[WordListPaths]\n"
               "Vowels=lists/vowels.xml\nConsonants=lists/consonants.xml\nTones=lists/tones.xml\n";
    }

    TempProgramFolder dir;
    std::unique_ptr<MainWindow> frame;
    std::unique_ptr<PreferencesDialog> dlg;
    QString nextFile, askedFolder, askedTitle;
    ModalDriver driver;
};

TEST_F(PreferencesTest, ShowsTheSettingsWithTheirDefaults)
{
    Start("[Settings]\nInitialPlaybackDelay=abc\nLVCol1=1500\n[WordListPaths]\nVowels=lists/vowels.xml\n"
          "Nothing=none\nBlank= NONE \nTones=lists/tones.xml\n");
    Open();
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Quillet Preferences"));
    EXPECT_EQ(dlg->txtInitDelay->text(), QStringLiteral("0")) << "not a number";
    EXPECT_EQ(dlg->txtRptCount->text(), QStringLiteral("0")) << "absent";
    EXPECT_EQ(dlg->txtRptDelay->text(), QStringLiteral("0"));
    EXPECT_EQ(dlg->txtSRSpeed->text(), QStringLiteral("50"));
    EXPECT_EQ(dlg->updnSRSpeed->Value(), 50);
    EXPECT_EQ(Titles(), QStringList({"Vowels", "Tones"})) << "rows of none left out";
    EXPECT_EQ(dlg->SelectedRow(), 0);
    EXPECT_TRUE(dlg->cmdBrowseWL->isEnabled());
    EXPECT_TRUE(dlg->cmdRemove->isEnabled());
    EXPECT_EQ(dlg->lvWLLocations->columnWidth(0), TwipsToPixelsX(1500));
    EXPECT_EQ(dlg->lvWLLocations->columnWidth(1), dlg->lvWLLocations->width() - TwipsToPixelsX(1500) - 6);
    // No sound folder stored: the default in use, greyed, and an empty box.
    EXPECT_EQ(dlg->txtSndsLoc->text(), QString());
    EXPECT_EQ(dlg->txtSndsLoc->placeholderText(), gsSoundPath + QStringLiteral(" (default)"));
}

TEST_F(PreferencesTest, BrowseTakesExistingAndNewListsAndRefusesTheRest)
{
    Start(ThreeLists());
    Open();
    using P = Preferences;
    dlg->lvWLLocations->selectionModel()->clear();
    EXPECT_EQ(dlg->BrowseWordListFile(), P::Nothing) << "no row selected";

    struct Case {
        const char *name;
        QString chosen;
        int code;
        QString title, message;
    };
    const QString other = dir.path(QStringLiteral("lists/other.xml"));
    dir.write(QStringLiteral("lists/other.xml"), ListXml("Other List"));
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
         P::Invalid, "Other List", LineBreakMessage(dir.path(QStringLiteral("lists/two\u21B5lines.xml")))},
        {"a new file whose name holds a line break", dir.path(QStringLiteral("lists/new\rlist.xml")), P::Invalid,
         "Other List", LineBreakMessage(dir.path(QStringLiteral("lists/new\u21B5list.xml")))},
        {"a new file", dir.path(QStringLiteral("lists/Brand New.xml")), P::Created, "Other List", QString()},
    };
    dir.write(QStringLiteral("lists/two\nlines.xml"), ListXml("Two Lines"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dlg->lvWLLocations->setCurrentIndex(dlg->Model->index(0, 0));
        const QString before = dlg->Model->Rows()[0].path;
        const QString titleBefore = Titles()[0];
        nextFile = c.chosen;
        if (!c.message.isEmpty())
            driver.Answer(QMessageBox::Ok);
        const int code = dlg->BrowseWordListFile();
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(askedTitle, QStringLiteral("Word List Location For ") + titleBefore);
        EXPECT_EQ(Titles()[0], c.title);
        if (!c.message.isEmpty())
            EXPECT_EQ(driver.texts.last(), c.message);
        if (code == P::Existing || code == P::Created)
            EXPECT_EQ(dlg->Model->Rows()[0].path, c.chosen) << "kept as chosen";
        else
            EXPECT_EQ(dlg->Model->Rows()[0].path, before);
    }
    EXPECT_EQ(askedFolder, dir.path(QStringLiteral("lists/")));
    // The new list: one category, the title of the row, the program's phonetic font.
    WordListDocument made;
    ASSERT_TRUE(made.Load(dir.path(QStringLiteral("lists/Brand New.xml"))));
    EXPECT_TRUE(made.IsFileValidWL());
    EXPECT_EQ(made.CategoryNames(), QStringList{"New Category"});
    EXPECT_EQ(made.ID(), QStringLiteral("Other List"));
    EXPECT_EQ(made.PhoneticFontName(), ProgramPhoneticFontName());
    EXPECT_EQ(made.PhoneticFontSize(), 12);
    EXPECT_FALSE(QFile::exists(dir.path(QStringLiteral("lists/new\rlist.xml")))) << "no list made under a refused name";
    EXPECT_TRUE(driver.unexpected.isEmpty());
}

TEST_F(PreferencesTest, AddFindsAFreeTitleAndStartsEditingANewList)
{
    Start("[WordListPaths]\nNew Title=lists/vowels.xml\nnew title 1=lists/tones.xml\n");
    Open();
    // Refused files take the new row away again.
    nextFile = dir.path(QStringLiteral("lists/vowels.xml"));
    driver.Answer(QMessageBox::Ok);
    dlg->cmdAdd->click();
    EXPECT_EQ(Titles(), QStringList({"Vowels", "Tones"})) << "titles come from the files";

    nextFile = dir.path(QStringLiteral("lists/fresh.xml"));
    dlg->Model->MutableRows()[0].title = QStringLiteral("New Title");
    dlg->Model->MutableRows()[1].title = QStringLiteral("new title 1");
    dlg->cmdAdd->click();
    ASSERT_EQ(Titles().size(), 3);
    EXPECT_EQ(Titles()[2], QStringLiteral("New Title 2"));
    EXPECT_TRUE(QFile::exists(dir.path(QStringLiteral("lists/fresh.xml"))));
    QWidget *editor = dlg->lvWLLocations->indexWidget(dlg->Model->index(2, 0));
    ASSERT_TRUE(editor) << "the new row's title is being edited";
    auto *line = qobject_cast<QLineEdit *>(editor);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->selectedText(), QStringLiteral("New Title 2"));

    // Typing names the list in its file at once.
    line->setText(QStringLiteral("Fresh Words"));
    QTest::keyClick(line, Qt::Key_Return);
    QCoreApplication::processEvents(); // the view commits once the key is handled
    EXPECT_EQ(Titles()[2], QStringLiteral("Fresh Words"));
    WordListDocument d;
    d.Load(dir.path(QStringLiteral("lists/fresh.xml")));
    EXPECT_EQ(d.ID(), QStringLiteral("Fresh Words"));

    dlg->lvWLLocations->setCurrentIndex(dlg->Model->index(1, 0));
    dlg->cmdRemove->click();
    EXPECT_EQ(Titles(), QStringList({"New Title", "Fresh Words"}));
    EXPECT_EQ(dlg->SelectedRow(), 0);
    EXPECT_TRUE(QFile::exists(dir.path(QStringLiteral("lists/tones.xml")))) << "files are not touched";
}

TEST_F(PreferencesTest, EscapeEndsATitleEditNotTheDialogAndABadFileRefusesTheTitle)
{
    Start(ThreeLists() + "Gone=lists/gone.xml\n");
    Open();
    dlg->lvWLLocations->setFocus();
    dlg->lvWLLocations->setCurrentIndex(dlg->Model->index(0, 0));
    QTest::keyClick(dlg->lvWLLocations, Qt::Key_F2);
    auto *line = qobject_cast<QLineEdit *>(dlg->lvWLLocations->indexWidget(dlg->Model->index(0, 0)));
    ASSERT_TRUE(line);
    line->setText(QStringLiteral("Not this"));
    QTest::keyClick(line, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), 0);
    EXPECT_EQ(Titles()[0], QStringLiteral("Vowels"));

    // The row whose file is missing keeps its title.
    driver.Answer(QMessageBox::Ok);
    EXPECT_FALSE(dlg->Model->setData(dlg->Model->index(3, 0), QStringLiteral("Back")));
    EXPECT_EQ(driver.texts.last(), QStringLiteral("Invalid word list file: ") + dir.path(QStringLiteral("lists/gone.xml")));
    EXPECT_EQ(Titles()[3], QStringLiteral("Gone"));
}

TEST_F(PreferencesTest, NumberBoxesAndSpinners)
{
    Start(ThreeLists());
    Open();
    // Whole numbers only in the times box: a decimal is undone, and the
    // message says what the box takes.
    driver.Answer(QMessageBox::Ok);
    dlg->txtRptCount->setText(QStringLiteral("2.5"));
    EXPECT_EQ(dlg->txtRptCount->text(), QStringLiteral("1"));
    EXPECT_EQ(driver.texts.last(), QStringLiteral("\"2.5\" cannot be used here. Type a whole number of times, such as 2."));
    driver.Answer(QMessageBox::Ok);
    dlg->txtRptCount->setText(QStringLiteral("x"));
    EXPECT_EQ(dlg->txtRptCount->text(), QStringLiteral("1"));
    dlg->txtRptCount->setText(QString());
    EXPECT_EQ(dlg->txtRptCount->text(), QStringLiteral("0")) << "empty reads 0";
    dlg->updnPlaybackTimes->Up->click();
    EXPECT_EQ(dlg->txtRptCount->text(), QStringLiteral("1"));

    // Delays take tenths, and their spinners follow.
    dlg->txtInitDelay->setText(QStringLiteral("2.5"));
    EXPECT_EQ(dlg->txtInitDelay->text(), QStringLiteral("2.5"));
    EXPECT_EQ(dlg->updnDelay[0]->Value(), 25);
    dlg->txtRptDelay->setText(QStringLiteral("0.2"));
    for (int i = 0; i < 5; ++i)
        dlg->updnDelay[1]->Down->click();
    EXPECT_EQ(dlg->txtRptDelay->text(), QStringLiteral("0"));
    dlg->updnDelay[1]->Up->click();
    EXPECT_EQ(dlg->txtRptDelay->text(), QStringLiteral("0.1"));
    dlg->txtRptDelay->setText(QStringLiteral("99"));
    EXPECT_EQ(dlg->updnDelay[1]->Value(), 300) << "the spinner stops at 30 seconds";

    // The speed: steps of 5 within 10 to 333; outside it OK says so and stays.
    dlg->updnSRSpeed->Up->click();
    EXPECT_EQ(dlg->txtSRSpeed->text(), QStringLiteral("65"));
    dlg->txtSRSpeed->setText(QStringLiteral("5"));
    driver.Answer(QMessageBox::Ok);
    dlg->cmdOKCancel[0]->click();
    EXPECT_EQ(driver.texts.last(), QStringLiteral("The minimum and maximum values\nfor this field are 10 and 333."));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(ReadIni(QStringLiteral("Settings"), QStringLiteral("SlowedReplaySpeed")), QStringLiteral("60"));
    EXPECT_TRUE(driver.unexpected.isEmpty());
}

TEST_F(PreferencesTest, PastedTextThatIsNoPlainNumberIsRefusedWithAMessage)
{
    Start(ThreeLists());
    Open();
    const struct {
        QLineEdit *box;
        const char *kept, *takes;
    } boxes[] = {
        {dlg->txtInitDelay, "0.5", "a number of seconds, such as 1.5"},
        {dlg->txtRptDelay, "1", "a number of seconds, such as 1.5"},
        {dlg->txtRptCount, "1", "a whole number of times, such as 2"},
        {dlg->txtSRSpeed, "60", "a speed from 10 to 333 (per cent)"},
    };
    // Words the number reader takes, signs, exponents, and numbers past
    // what the 16-bit settings hold.
    const char *pasted[] = {"nan", "inf", "-3", "1e5", "0x10", " 2", "99999999999999999999", "40000"};
    const auto spinnerOf = [this](QLineEdit *box) {
        return box == dlg->txtRptCount ? dlg->updnPlaybackTimes->Value()
               : box == dlg->txtSRSpeed ? dlg->updnSRSpeed->Value()
               : box == dlg->txtInitDelay ? dlg->updnDelay[0]->Value()
                                          : dlg->updnDelay[1]->Value();
    };
    for (const auto &b : boxes) {
        const int spinner = spinnerOf(b.box);
        for (const char *text : pasted) {
            SCOPED_TRACE(b.box->objectName().toStdString() + " <- '" + text + "'");
            b.box->setFocus();
            b.box->selectAll();
            QApplication::clipboard()->setText(QString::fromLatin1(text));
            driver.Answer(QMessageBox::Ok);
            QTest::keyClick(b.box, Qt::Key_V, Qt::ControlModifier);
            ASSERT_TRUE(driver.Idle()) << "a message was shown";
            EXPECT_EQ(driver.texts.last(), QStringLiteral("\"%1\" cannot be used here. Type %2.")
                                               .arg(QString::fromLatin1(text), QString::fromLatin1(b.takes)));
            EXPECT_EQ(b.box->text(), QString::fromLatin1(b.kept));
        }
        EXPECT_EQ(spinnerOf(b.box), spinner) << b.box->objectName().toStdString();
    }
    dlg->cmdOKCancel[0]->click();
    EXPECT_FALSE(dlg->isVisible());
    for (const auto &[key, value] : {std::pair{"InitialPlaybackDelay", "0.5"}, std::pair{"RepeatCount", "1"},
                                     std::pair{"DelayBetweenRepeatedPlaybacks", "1"},
                                     std::pair{"SlowedReplaySpeed", "60"}})
        EXPECT_EQ(ReadIni(QStringLiteral("Settings"), QString::fromLatin1(key)), QString::fromLatin1(value)) << key;
    EXPECT_TRUE(driver.unexpected.isEmpty()) << driver.unexpected.join(QLatin1Char('|')).toStdString();
}

TEST_F(PreferencesTest, HandEditedValuesThatAreNoPlainNumbersShowAsZero)
{
    Start("[Settings]\nInitialPlaybackDelay=nan\nRepeatCount=-3\nDelayBetweenRepeatedPlaybacks=1e5\n");
    Open();
    EXPECT_EQ(dlg->txtInitDelay->text(), QStringLiteral("0"));
    EXPECT_EQ(dlg->txtRptCount->text(), QStringLiteral("0"));
    EXPECT_EQ(dlg->txtRptDelay->text(), QStringLiteral("0"));
    EXPECT_EQ(dlg->updnDelay[0]->Value(), 0);
    EXPECT_EQ(dlg->updnDelay[1]->Value(), 0);
    EXPECT_TRUE(driver.unexpected.isEmpty());
}

TEST_F(PreferencesTest, AListFileWhoseNameHoldsALineBreakIsNotAdded)
{
    Start(ThreeLists());
    dir.write(QStringLiteral("lists/two\nlines.xml"), ListXml("Two Lines"));
    Open();
    nextFile = dir.path(QStringLiteral("lists/two\nlines.xml"));
    driver.Answer(QMessageBox::Ok);
    dlg->cmdAdd->click();
    EXPECT_EQ(driver.texts.last(), LineBreakMessage(dir.path(QStringLiteral("lists/two\u21B5lines.xml"))));
    EXPECT_EQ(Titles(), QStringList({"Vowels", "Consonants", "Tones"})) << "the new row is taken away again";
    dlg->cmdOKCancel[0]->click();
    EXPECT_EQ(MenuLinks(), QStringList({"Vowels", "Consonants", "Tones"}));
    const auto rows = ReadIniSection(gsIniFile, QStringLiteral("WordListPaths"));
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->size(), 3);
    EXPECT_TRUE(driver.unexpected.isEmpty());
}

TEST_F(PreferencesTest, OKWritesWhatChangedAndTheMainMenuFollows)
{
    Start(ThreeLists());
    EXPECT_EQ(MenuLinks(), QStringList({"Vowels", "Consonants", "Tones"}));
    Open();
    dlg->txtInitDelay->setText(QStringLiteral("2.5"));
    dlg->txtSRSpeed->setText(QStringLiteral("62.5"));
    dlg->lvWLLocations->setCurrentIndex(dlg->Model->index(1, 0));
    dlg->cmdRemove->click();
    const QByteArray before = ReadAll(gsIniFile);
    dlg->cmdOKCancel[0]->click();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(ReadIni(QStringLiteral("Settings"), QStringLiteral("InitialPlaybackDelay")), QStringLiteral("2.5"));
    EXPECT_EQ(ReadIni(QStringLiteral("Settings"), QStringLiteral("SlowedReplaySpeed")), QStringLiteral("62"));
    EXPECT_EQ(giSlowedReplaySpeed, 62) << "halves to even";
    EXPECT_EQ(ReadIni(QStringLiteral("Paths"), QStringLiteral("OND")), QStringLiteral("/opt/ondrel/ondrel"));
    EXPECT_EQ(ReadIni(QStringLiteral("Paths"), QStringLiteral("Sounds")), QString()) << "the default stays unstored";
    EXPECT_EQ(MenuLinks(), QStringList({"Vowels", "Tones"}));
    ASSERT_TRUE(gaWordLists);
    EXPECT_EQ(gaWordLists->size(), 2);
    EXPECT_TRUE(before.contains("RepeatCount=1"));

    // Nothing changed: nothing written but the column widths.
    const QByteArray unchanged = IniWithoutColumnWidths();
    Open();
    dlg->cmdOKCancel[0]->click();
    EXPECT_EQ(IniWithoutColumnWidths(), unchanged);

    // No lists: the section and the links go.
    Open();
    while (dlg->Model->rowCount() > 0)
        dlg->cmdRemove->click();
    EXPECT_FALSE(dlg->cmdRemove->isEnabled());
    EXPECT_FALSE(dlg->cmdBrowseWL->isEnabled());
    dlg->cmdOKCancel[0]->click();
    EXPECT_FALSE(ReadIniSection(gsIniFile, QStringLiteral("WordListPaths")).has_value());
    EXPECT_FALSE(gaWordLists.has_value());
    EXPECT_TRUE(MenuLinks().isEmpty());
}

TEST_F(PreferencesTest, CancelWritesNothingButTheColumnWidths)
{
    Start(ThreeLists());
    Open();
    const QByteArray before = IniWithoutColumnWidths();
    dlg->txtInitDelay->setText(QStringLiteral("3"));
    dlg->cmdRemove->click();
    dlg->lvWLLocations->setColumnWidth(0, 123);
    dlg->cmdOKCancel[1]->click();
    EXPECT_EQ(IniWithoutColumnWidths(), before);
    EXPECT_EQ(ReadIni(QStringLiteral("Settings"), QStringLiteral("LVCol1")),
              QString::number(qRound64(PixelsToTwipsX(123))));
    EXPECT_FALSE(ReadIni(QStringLiteral("Settings"), QStringLiteral("LVCol2")).isEmpty());
    EXPECT_EQ(gaWordLists->size(), 3);
}

TEST_F(PreferencesTest, AFailedWriteIsToldAndTheDialogKeepsTheValues)
{
    Start(ThreeLists());
    Open();
    dlg->txtInitDelay->setText(QStringLiteral("4"));
    driver.Answer(QMessageBox::Ok);
    {
        DiskFull full;
        dlg->cmdOKCancel[0]->click();
    }
    ASSERT_FALSE(driver.texts.isEmpty());
    EXPECT_TRUE(driver.texts.last().startsWith(QStringLiteral("The preferences could not be saved:")));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->txtInitDelay->text(), QStringLiteral("4"));
    EXPECT_EQ(ReadIni(QStringLiteral("Settings"), QStringLiteral("InitialPlaybackDelay")), QStringLiteral("0.5"));
    dlg->cmdOKCancel[0]->click();
    EXPECT_EQ(ReadIni(QStringLiteral("Settings"), QStringLiteral("InitialPlaybackDelay")), QStringLiteral("4"));
}

TEST_F(PreferencesTest, TheSoundFolderChosenIsInUseAtOnceAndStoredOnOK)
{
    Start(ThreeLists());
    QDir().mkpath(dir.path(QStringLiteral("MySounds")));
    Open();
    driver.Then([&](QWidget *w) {
        auto *f = qobject_cast<FilePathDialog *>(w);
        ASSERT_TRUE(f);
        f->txtDir->setText(dir.path(QStringLiteral("MySounds")));
        f->cmdOKCancel[0]->click();
    });
    dlg->cmdBrowse[0]->click();
    EXPECT_EQ(gsSoundPath, dir.path(QStringLiteral("MySounds/")));
    EXPECT_EQ(dlg->txtSndsLoc->text(), dir.path(QStringLiteral("MySounds/")));
    dlg->cmdOKCancel[0]->click();
    EXPECT_EQ(ReadIni(QStringLiteral("Paths"), QStringLiteral("Sounds")), dir.path(QStringLiteral("MySounds/")));
}

TEST_F(PreferencesTest, TheAnalysisProgramIsKeptAsChosen)
{
    Start(ThreeLists());
    Open();
    QString asked;
    dlg->ChooseProgram = [&](const QString &, const QString &title) {
        asked = title;
        return QStringLiteral("/opt/Ondrel/Ondrel-Server");
    };
    dlg->cmdBrowse[1]->click();
    EXPECT_EQ(asked, QStringLiteral("Ondrel Server Location (Current: /opt/ondrel/ondrel)"));
    EXPECT_EQ(dlg->txtONDSLoc->text(), QStringLiteral("/opt/Ondrel/Ondrel-Server"));
    dlg->cmdOKCancel[0]->click();
    EXPECT_EQ(ReadIni(QStringLiteral("Paths"), QStringLiteral("OND")), QStringLiteral("/opt/Ondrel/Ondrel-Server"));
    EXPECT_EQ(gsOndrelPath, QStringLiteral("/opt/Ondrel/Ondrel-Server"));
}

TEST_F(PreferencesTest, LeavingTheSpeedBoxChecksIt)
{
    Start(ThreeLists());
    Open();
    dlg->activateWindow();
    QApplication::setActiveWindow(dlg.get());
    dlg->txtSRSpeed->setFocus();
    dlg->txtSRSpeed->setText(QStringLiteral("400"));
    driver.Answer(QMessageBox::Ok);
    dlg->txtRptCount->setFocus();
    ASSERT_TRUE(driver.WaitUntilIdle());
    ASSERT_EQ(driver.texts.size(), 1);
    EXPECT_EQ(driver.texts[0], QStringLiteral("The minimum and maximum values\nfor this field are 10 and 333."));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg->focusWidget() == dlg->txtSRSpeed; }, 60000)) << "back in the box";
    EXPECT_EQ(dlg->txtSRSpeed->selectedText(), QStringLiteral("400"));
}

TEST_F(PreferencesTest, QuilletsOwnAnalysisProgramIsOfferedWhenNoneIsSet)
{
    Start("[Paths]\nOND=\n");
    dir.write(QStringLiteral("quillet-analysis"), "#!/bin/sh\n");
    QFile::setPermissions(dir.path(QStringLiteral("quillet-analysis")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Open();
    EXPECT_EQ(dlg->txtONDSLoc->text(), dir.path(QStringLiteral("quillet-analysis")));
}

TEST_F(PreferencesTest, FileMenuOpensIt)
{
    Start(ThreeLists());
    ASSERT_TRUE(frame->mnuPreferences->isEnabled());
    driver.Then([](QWidget *w) {
        auto *p = qobject_cast<PreferencesDialog *>(w);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->Model->rowCount(), 3);
        p->cmdOKCancel[1]->click();
    });
    frame->mnuPreferences->trigger();
    EXPECT_TRUE(driver.Idle());
}

} // namespace

// Six word lists are all in sight at once, and a title cut short by its
// column shows whole when the pointer rests on it.
TEST_F(PreferencesTest, TheListShowsSixRowsAndCutTitlesWhole)
{
    const QString longTitle = QStringLiteral("English Consonant Contrasts of the Northern Dialects");
    // A list's title in the dialog is the one its file gives.
    dir.write(QStringLiteral("lists/long.xml"), ListXml(longTitle.toUtf8().constData()));
    QByteArray ini = "[WordListPaths]\n" + longTitle.toUtf8() + "=lists/long.xml\n";
    for (int i = 2; i <= 6; ++i)
        ini += "List " + QByteArray::number(i) + "=lists/tones.xml\n";
    Start(ini);
    Open();
    QTreeView *v = dlg->lvWLLocations;
    ASSERT_EQ(dlg->Model->rowCount(), 6);
    for (int row = 0; row < 6; ++row) {
        const QRect r = v->visualRect(dlg->Model->index(row, 0));
        EXPECT_TRUE(v->viewport()->rect().contains(r)) << "row " << row << " is out of sight";
    }
    // Nothing below the list runs off the dialog.
    for (QWidget *w : {static_cast<QWidget *>(dlg->txtONDSLoc), static_cast<QWidget *>(dlg->cmdOKCancel[0])})
        EXPECT_LE(w->mapTo(dlg.get(), QPoint(0, w->height())).y(), dlg->height()) << w->objectName().toStdString();

    QModelIndex cut;
    for (int row = 0; row < 6; ++row)
        if (dlg->Model->index(row, 0).data().toString() == longTitle)
            cut = dlg->Model->index(row, 0);
    ASSERT_TRUE(cut.isValid()) << "the long title is not listed: " << Titles().join(QLatin1Char('|')).toStdString();
    ASSERT_GT(v->fontMetrics().horizontalAdvance(longTitle), v->visualRect(cut).width()) << "the title fits: no test";
    const QPoint at = v->visualRect(cut).center();
    QHelpEvent tip(QEvent::ToolTip, at, v->viewport()->mapToGlobal(at));
    QApplication::sendEvent(v->viewport(), &tip);
    EXPECT_EQ(QToolTip::text(), longTitle);
    const QPoint shortAt = v->visualRect(dlg->Model->index(cut.row() == 0 ? 1 : 0, 0)).center();
    QHelpEvent noTip(QEvent::ToolTip, shortAt, v->viewport()->mapToGlobal(shortAt));
    QApplication::sendEvent(v->viewport(), &noTip);
    EXPECT_NE(QToolTip::text(), QStringLiteral("Tones")) << "a title shown whole needs no tooltip";
}
