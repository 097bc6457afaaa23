// The word list window: opening, categories, rows, styles, selection,
// widths, the splitter and the toolbar sets.
#include "WordListWindowFixture.h"
#include "support/FullDisk.h"
#include "wordlists/WordListDocument.h"

#include <QAction>
#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {
// Takes the height of every column's font, hidden columns included. A row is this height per line
// plus 3.
int tallestText(WordListWindow *w)
{
    int tallest = 0;
    for (int c = 0; c < kWordGridColumnCount; ++c)
        tallest = std::max(tallest, QFontMetrics(w->grid->model->columnFont(c)).height());
    return tallest;
}
QStringList treeNames(WordListWindow *w)
{
    QStringList l;
    for (int i = 0; i < w->categoryTree->topLevelItemCount(); ++i)
        l << w->categoryTree->topLevelItem(i)->text(0);
    return l;
}
} // namespace

TEST_F(WordListWindowTest, OpensOnFirstCategoryAndSwitches)
{
    ASSERT_TRUE(open());
    EXPECT_EQ(win->formTag(), QStringLiteral("0"));
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Sample Word List"));
    EXPECT_EQ(treeNames(win), QStringList({"Vowels", "Tones", "Empty"}));
    EXPECT_EQ(win->grid->caption(), QStringLiteral("Vowels"));
    WordGridModel *m = win->grid->model;
    ASSERT_EQ(m->rowCount(), 4);
    EXPECT_EQ(m->cell(1, gcPhonetic), QStringLiteral("pɛt"));
    EXPECT_EQ(m->cell(1, gcWavFile), QStringLiteral("pet.wav")); // lower-cased
    EXPECT_EQ(m->cell(1, gcGloss), QStringLiteral("pet"));
    for (int c : {gcOrtho, gcWavFile, gcGraphicFile, gcEditWavButton})
        EXPECT_TRUE(win->grid->columnHidden(c)) << c;
    // The four columns checked above are hidden, which leaves three in sight.
    EXPECT_EQ(win->grid->visibleColumnCount(), 3);
    EXPECT_EQ(win->grid->rowHeight(), tallestText(win) + 3);
    // The list's phonetic font size reaches both phonetic style sets.
    EXPECT_EQ(m->styleSet("IPA").font.pointSize(), 14);
    EXPECT_EQ(m->styleSet("IPAAudio").font.pointSize(), 14);
    // The list asks for an italic gloss but gives no font name, so the built-in gloss font keeps
    // its own style and size.
    EXPECT_TRUE(m->styleSet("Gloss").font.italic() == false); // no gloss font named: built-in font
    EXPECT_EQ(m->styleSet("Gloss").font.pointSize(), 12);

    showCategory("Tones");
    EXPECT_EQ(win->grid->caption(), QStringLiteral("Tones"));
    ASSERT_EQ(m->rowCount(), 2);
    // The stored cell joins pitch and phonetic with CR LF. The display role shows only LF, so the
    // row takes two lines of height.
    EXPECT_EQ(m->cell(0, gcPhonetic), QStringLiteral("˥˩\r\nma"));
    EXPECT_EQ(m->data(m->index(0, gcPhonetic), Qt::DisplayRole).toString(), QStringLiteral("˥˩\nma"));
    EXPECT_EQ(win->grid->rowHeight(), 2 * tallestText(win) + 3);
    EXPECT_EQ(win->getGridData("Phonetic"), QString()); // no current row yet

    showCategory("Empty");
    EXPECT_EQ(m->rowCount(), 0);
    EXPECT_EQ(win->grid->caption(), QStringLiteral("Empty"));

    // The main menu finds the open window again instead of opening another.
    EXPECT_EQ(dynamic_cast<WordListWindow *>(frame->openWordListWindow(0)), win.data());
}

TEST_F(WordListWindowTest, OpensOnPitchCategoryWithTwoLineRows)
{
    auto cats = standardCategories();
    // With Tones first, the window must size its rows for two lines from the moment it opens.
    std::swap(cats[0], cats[1]);
    writeList(makeWordList(QStringLiteral("Sounds"), cats));
    ASSERT_TRUE(open());
    EXPECT_EQ(win->grid->caption(), QStringLiteral("Tones"));
    EXPECT_EQ(win->grid->rowHeight(), 2 * tallestText(win) + 3);
}

TEST_F(WordListWindowTest, UnreadableListOrIndexGivesEmptyWindow)
{
    struct Case {
        QByteArray xml;
        int index;
        QString title;
    } cases[] = {
        {"<IPAWordListDef><broken", 0, "Sample Word List"},
        {makeWordList("Sounds", {}), 0, "Sample Word List"},
        {makeWordList("Sounds", standardCategories()), 5, " Word List"},
    };
    for (const Case &c : cases) {
        writeList(c.xml);
        ASSERT_TRUE(open(c.index));
        EXPECT_EQ(win->windowTitle(), c.title);
        EXPECT_EQ(win->categoryTree->topLevelItemCount(), 0);
        EXPECT_EQ(win->grid->model->rowCount(), 0);
        closeWindow();
    }
}

TEST_F(WordListWindowTest, PhoneticCellsGreyWhenSoundIsMissing)
{
    struct Case {
        QString soundPath; // as written in the list
        QString expectedFolder;
        int playable;
    } cases[] = {
        {"Sounds", dir.path("lists/Sounds/"), 3},          // relative: beside the list file
        {dir.path("lists/sounds"), dir.path("lists/sounds/"), 3}, // other letter case, no slash
        {dir.path("lists/NoSuchFolder"), dir.path("lists/NoSuchFolder/"), 0},
        {"", dir.path("lists/"), 0}, // none: the list file's own folder
    };
    for (const Case &c : cases) {
        writeList(makeWordList(c.soundPath, standardCategories()));
        ASSERT_TRUE(open());
        // The folder found is the folder the list names, taken beside the list file when the path
        // is relative, and it always ends in a slash.
        EXPECT_EQ(win->m_soundPath, c.expectedFolder);
        EXPECT_EQ(win->playableWordCount(), c.playable) << c.soundPath.toStdString();
        WordGridModel *m = win->grid->model;
        const QColor grey = m->styleSet("IPA").fore;
        const QColor normal = m->styleSet("IPAAudio").fore;
        // If the two style sets shared a colour, the checks below could not tell grey from normal.
        ASSERT_NE(grey, normal);
        // Rows come from Vowels, the first category. Of its four words, pit, pet and putt have
        // files on disk.
        for (int r = 0; r < m->rowCount(); ++r) {
            const bool playable = c.playable > 0 && r != 2; // pat.wav is missing
            EXPECT_EQ(m->data(m->index(r, gcPhonetic), Qt::ForegroundRole).value<QColor>(), playable ? normal : grey)
                << r;
            EXPECT_EQ(m->data(m->index(r, gcPhonetic), Qt::BackgroundRole).value<QColor>(),
                      m->styleSet(playable ? "IPAAudio" : "IPA").back);
            // Other columns keep their own style set.
            EXPECT_EQ(m->data(m->index(r, gcGloss), Qt::ForegroundRole).value<QColor>(), m->styleSet("Gloss").fore);
        }
        closeWindow();
    }
}

TEST_F(WordListWindowTest, RowSelectorsSelectOnlyWordsWithSound)
{
    ASSERT_TRUE(open());
    WordGrid *g = win->grid;
    clickSelector(0);
    EXPECT_EQ(g->selectedRows(), QList<int>({0}));
    clickSelector(3, Qt::ControlModifier);
    EXPECT_EQ(g->selectedRows(), QList<int>({0, 3}));
    // pat has no sound: the row becomes current, the selection stays.
    clickSelector(2, Qt::ControlModifier);
    EXPECT_EQ(g->currentRow(), 2);
    EXPECT_EQ(g->selectedRows(), QList<int>({0, 3}));
    // A plain click on pat leaves the selection alone as well.
    clickSelector(2);
    EXPECT_EQ(g->selectedRows(), QList<int>({0, 3}));
    // Shift extends from the anchor, leaving out pat, which has no sound.
    clickSelector(1);
    // The anchor is row 1. Extending to row 3 covers rows 1 to 3 but skips pat in row 2.
    clickSelector(3, Qt::ShiftModifier);
    EXPECT_EQ(g->selectedRows(), QList<int>({1, 3}));
    clickSelector(3);
    // Here the anchor is row 3 and the range runs back to row 0, which gives rows 0, 1 and 3.
    clickSelector(0, Qt::ShiftModifier);
    EXPECT_EQ(g->selectedRows(), QList<int>({0, 1, 3}));
    // Shift onto pat itself changes nothing.
    clickSelector(2, Qt::ShiftModifier);
    EXPECT_EQ(g->selectedRows(), QList<int>({0, 1, 3}));
    // Dragging over the selectors leaves it out too.
    clickSelector(0);
    QHeaderView *v = g->view->verticalHeader();
    const auto y = [&](int row) { return v->sectionViewportPosition(row) + v->sectionSize(row) / 2; };
    QTest::mousePress(v->viewport(), Qt::LeftButton, {}, QPoint(v->width() / 2, y(0)));
    for (int row = 1; row <= 3; ++row) {
        // Move events carry no button of their own, but they report the left button as held, as in
        // a real drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(v->width() / 2, y(row)), v->viewport()->mapToGlobal(QPointF(v->width() / 2, y(row))),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(v->viewport(), &move);
    }
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, QPoint(v->width() / 2, y(3)));
    QCoreApplication::processEvents();
    EXPECT_EQ(g->selectedRows(), QList<int>({0, 1, 3}));
    // A plain press on a cell clears it; Ctrl keeps it.
    clickSelector(1);
    clickSelector(3, Qt::ShiftModifier);
    // The Ctrl click on a cell makes row 1 current and keeps both selected rows.
    clickCell(1, Qt::ControlModifier);
    EXPECT_EQ(g->selectedRows(), QList<int>({1, 3}));
    clickCell(1);
    EXPECT_TRUE(g->selectedRows().isEmpty());
}

TEST_F(WordListWindowTest, ToolbarFollowsWhetherCurrentWordHasSound)
{
    ASSERT_TRUE(open());
    auto enabled = [&](const char *key) { return frame->button(QString::fromLatin1(key))->isEnabled(); };
    auto visible = [&](const char *key) { return frame->button(QString::fromLatin1(key))->isVisible(); };
    EXPECT_TRUE(visible("PlaySlow"));
    EXPECT_TRUE(visible("Pitch"));
    EXPECT_FALSE(visible("PlayInterVocalic"));
    EXPECT_TRUE(frame->playbackAction[0]->isVisible());
    clickCell(0);
    clickCell(2); // pat: no sound
    EXPECT_FALSE(enabled("PlayOnly"));
    EXPECT_FALSE(enabled("PlaySlow"));
    EXPECT_FALSE(enabled("Pitch"));
    EXPECT_TRUE(enabled("Exit"));
    clickCell(3);
    EXPECT_TRUE(enabled("PlayOnly"));
    EXPECT_TRUE(enabled("PlaySlow"));
    EXPECT_TRUE(enabled("Pitch"));
    // The learner's recording goes when the word changes.
    dir.write("tmp/~ipa-wav.tmp", "RIFF");
    clickCell(0);
    EXPECT_FALSE(QFile::exists(dir.path("tmp/~ipa-wav.tmp")));
}

TEST_F(WordListWindowTest, ColumnWidthsAndSplitterAreSavedAndRestored)
{
    ASSERT_TRUE(open());
    WordGrid *g = win->grid;
    // Automatic widths: Phonetic within its bounds, Gloss and Dialect share the rest.
    EXPECT_GE(g->columnWidth(gcPhonetic), win->minPhoneticWidth());
    EXPECT_LE(g->columnWidth(gcPhonetic), win->maxPhoneticWidth());
    EXPECT_EQ(g->columnWidth(gcGloss), g->columnWidth(gcDialect));
    // The lower bound for the phonetic width is half the upper bound.
    EXPECT_NEAR(win->minPhoneticWidth() / win->maxPhoneticWidth(), 0.5, 0.01);
    EXPECT_TRUE(readIni("Settings", "ColWidths0").isEmpty());

    g->view->horizontalHeader()->resizeSection(gcGloss, 123);
    const double gloss = g->columnWidth(gcGloss);
    // Widths are kept in twips, so 123 pixels become 123 times twipsPerPixelX.
    EXPECT_EQ(gloss, 123 * appContext().twipsPerPixelX);
    closeWindow();
    EXPECT_FALSE(win);
    for (int c = 0; c < kWordGridColumnCount; ++c)
        EXPECT_FALSE(readIni("Settings", QStringLiteral("ColWidths%1").arg(c)).isEmpty()) << c;
    EXPECT_EQ(readIni("Settings", "ColWidths2"), QString::number(qRound(gloss)));
    // With no saved position, the splitter opens at 200 pixels and is saved in twips.
    EXPECT_EQ(readIni("WordList", "SplitterLeft"), QString::number(200 * appContext().twipsPerPixelX));

    writeIni("Settings", "ColWidths0", "2400");
    writeIni("WordList", "SplitterLeft", "1500");
    ASSERT_TRUE(open());
    EXPECT_EQ(win->grid->columnWidth(gcPhonetic), 2400);
    // The saved 2400 twips go back to pixels for the view.
    EXPECT_EQ(win->grid->view->columnWidth(gcPhonetic), 2400 / appContext().twipsPerPixelX);
    EXPECT_EQ(win->grid->columnWidth(gcGloss), gloss);
    // At 15 twips per pixel (6000 twips is 400 pixels below), 1500 twips gives 100 pixels.
    EXPECT_EQ(win->splitterView->x(), 100);
    // Saved widths switch the automatic sizing off, on resize and category change too.
    win->resize(win->width() - 50, win->height());
    showCategory("Tones");
    EXPECT_EQ(win->grid->columnWidth(gcPhonetic), 2400);
}

// Columns never sized by the user or the automatic sizing (the hidden ones
// above all) keep their design widths and are saved with them, never as 0.
TEST_F(WordListWindowTest, HiddenColumnsKeepTheirDesignWidths)
{
    ASSERT_TRUE(open());
    // Indexed by column constant. Zeros stand for the columns that are sized automatically.
    const double design[kWordGridColumnCount] = {0, 3200, 0, 0, 3201, 3200, 609};
    for (int c : {gcOrtho, gcWavFile, gcGraphicFile, gcEditWavButton})
        EXPECT_EQ(win->grid->columnWidth(c), design[c]) << c;
    closeWindow();
    for (int c : {gcOrtho, gcWavFile, gcGraphicFile, gcEditWavButton})
        EXPECT_EQ(readIni("Settings", QStringLiteral("ColWidths%1").arg(c)), QString::number(design[c])) << c;
    // A settings file from before, with 0 saved: the design widths stand.
    for (int c : {gcWavFile, gcEditWavButton})
        writeIni("Settings", QStringLiteral("ColWidths%1").arg(c), "0");
    ASSERT_TRUE(open());
    win->grid->setColumnHidden(gcWavFile, false);
    win->grid->setColumnHidden(gcEditWavButton, false);
    // A saved 0 is ignored, so the unhidden columns take their design widths converted to whole
    // pixels.
    EXPECT_EQ(win->grid->view->columnWidth(gcWavFile), qRound(3201.0 / appContext().twipsPerPixelX));
    EXPECT_EQ(win->grid->view->columnWidth(gcEditWavButton), qRound(609.0 / appContext().twipsPerPixelX));
}

// Whatever position the settings file holds, the splitter opens inside the
// window with some grid beside it, and a narrower window pulls it in.
TEST_F(WordListWindowTest, SavedSplitterPositionIsKeptInsideTheWindow)
{
    const struct {
        const char *saved;
        bool farRight;
        int exactly; // -1: not checked
    } cases[] = {
        {"15000", true, -1},
        {"32212254600", true, -1}, // beyond int once in pixels
        {"1e999", false, 0},
        {"-300", false, 200},
        {"abc", false, 200},
        {"1500", false, 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.saved);
        writeIni("WordList", "SplitterLeft", c.saved);
        ASSERT_TRUE(open());
        const int left = win->splitterView->x();
        EXPECT_GE(left, 0);
        // The grid must stay at least 60 pixels wide beside the bar.
        EXPECT_GE(win->grid->width(), 60) << "the grid is in sight";
        EXPECT_LE(win->grid->geometry().right(), win->width());
        if (c.farRight)
            EXPECT_GT(left, win->width() / 2);
        if (c.exactly >= 0)
            EXPECT_EQ(left, c.exactly);
        closeWindow();
    }
    writeIni("WordList", "SplitterLeft", "6000"); // 400 pixels
    ASSERT_TRUE(open());
    ASSERT_EQ(win->splitterView->x(), 400);
    // At 300 pixels wide, 400 leaves no room for the grid, so the bar is pulled in. The place
    // asked for is kept and comes back at the old size.
    frame->resize(300, 400);
    QCoreApplication::processEvents();
    EXPECT_LT(win->splitterView->x(), 400);
    EXPECT_GE(win->grid->width(), 60);
    frame->resize(900, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(win->splitterView->x(), 400) << "the place asked for comes back with the room";
}

TEST_F(WordListWindowTest, SplitterDragMovesOnlyTheBarUntilReleased)
{
    ASSERT_TRUE(open());
    const int start = win->splitterView->x();
    const int treeWidth = win->categoryTree->width();
    // Turns an x in window coordinates into the target's own coordinates at height 50, and sends
    // the event straight to that widget.
    auto send = [&](QWidget *target, QEvent::Type type, int windowX) {
        const QPoint local = target->mapFrom(win, QPoint(windowX, 50));
        QMouseEvent e(type, QPointF(local), QPointF(target->mapToGlobal(local)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &e);
    };
    // The press lands 3 pixels into the bar. The drag bar then keeps that grab offset, so a move
    // to start + 83 puts its left edge at start + 80.
    send(win->splitterView, QEvent::MouseButtonPress, start + 3);
    EXPECT_TRUE(win->dragBarView->isVisible());
    EXPECT_FALSE(win->splitterView->isVisible());
    send(win->dragBarView, QEvent::MouseMove, start + 83);
    EXPECT_EQ(win->dragBarView->x(), start + 80);
    // Moving only draws the drag bar. The tree and grid are laid out again only on release.
    EXPECT_EQ(win->categoryTree->width(), treeWidth); // nothing laid out yet
    send(win->dragBarView, QEvent::MouseButtonRelease, start + 83);
    EXPECT_FALSE(win->dragBarView->isVisible());
    EXPECT_TRUE(win->splitterView->isVisible());
    EXPECT_EQ(win->splitterView->x(), start + 80);
    // The tree ends 4 pixels past the bar's left edge and the grid starts 9 past it: a bar at 280
    // gives a tree 284 wide and the grid at 289.
    EXPECT_EQ(win->categoryTree->width(), start + 80 + 4);
    EXPECT_EQ(win->grid->x(), start + 80 + 8 + 1);
    EXPECT_EQ(win->grid->x() + win->grid->width(), win->width());
    // Dragging far to the left keeps the bar inside the window.
    send(win->splitterView, QEvent::MouseButtonPress, start + 83);
    send(win->dragBarView, QEvent::MouseMove, -500);
    send(win->dragBarView, QEvent::MouseButtonRelease, -500);
    // A release far outside the window puts the bar at 0.
    EXPECT_EQ(win->splitterView->x(), 0);
}

TEST_F(WordListWindowTest, EscapeClosesAndActivationShowsMenus)
{
    ASSERT_TRUE(open());
    EXPECT_EQ(frame->statusText(), QStringLiteral("Click to select"));
    EXPECT_TRUE(frame->playbackAction[1]->isVisible());
    // The edit action is shown only when the program has write access.
    EXPECT_EQ(frame->editAction->isVisible(), appContext().writeAccess);
    QTest::keyClick(win->categoryTree, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Escape closes and deletes the window, and its playback action is hidden again.
    EXPECT_FALSE(win);
    EXPECT_FALSE(frame->playbackAction[1]->isVisible());
}

// Closing when the settings cannot be written: one status line, the old
// settings kept, the window closed all the same.
TEST_F(WordListWindowTest, FailedSaveOnCloseIsOneStatusLine)
{
    ASSERT_TRUE(open());
    const QByteArray before = fileBytes(appContext().settingsFile);
    QStringList shown;
    // Empty messages come from clearing the status bar and are not counted.
    QObject::connect(frame->panStatus, &QStatusBar::messageChanged, frame.get(), [&](const QString &s) {
        if (!s.isEmpty())
            shown << s;
    });
    {
        // With a size limit of 0 no bytes can be written. Asserting active() makes sure the
        // failure really happens inside this scope.
        FileSizeLimit limit(0);
        ASSERT_TRUE(limit.active());
        closeWindow();
    }
    EXPECT_FALSE(win);
    EXPECT_EQ(fileBytes(appContext().settingsFile), before);
    // Exactly one message is shown for the failed save, however many writes failed.
    ASSERT_EQ(shown.size(), 1) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown[0].contains(appContext().settingsFile));
    EXPECT_EQ(frame->statusText(), shown[0]);
}

TEST_F(WordListWindowTest, AListWithEntitiesSaysWhyAndShowsNothing)
{
    QStringList warnings;
    const auto saved = WordListDocument::showWarning;
    WordListDocument::showWarning = [&](const QString &s) { warnings << s; };
    writeList("<?xml version='1.0'?><!DOCTYPE IPAWordListDef [<!ENTITY x \"XX\">]>"
              "<IPAWordListDef ID=\"&x;\"><GeneralInfo/><Categories><Category>&x;</Category></Categories>"
              "</IPAWordListDef>");
    ASSERT_TRUE(open());
    // The warning hook is restored before the asserts, because a failed ASSERT returns early and
    // would leave later tests with this hook.
    WordListDocument::showWarning = saved;
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(dir.path("lists/sample.xml"))) << warnings[0].toStdString();
    // A list that defines entities is refused as a whole, and only the one warning naming the file
    // explains why.
    EXPECT_EQ(win->categoryTree->topLevelItemCount(), 0);
}
