// The four chart windows in a frame: opening, selection, mouse, keyboard,
// playing, advice for new users, the diacritics in-context check and the
// consonant chart as a test answer board.
#include "ChartWindowFixture.h"
#include "listening/TestSession.h"

#include "foundation/ApplicationContext.h"
#include "charts/ChartSymbols.h"

#include <QAction>
#include <QDateTime>
#include <QDir>

#include <functional>
#include <optional>

TEST_F(ChartWindowFixture, OpensWithCellZeroSelectedItsToolbarAndMenus)
{
    struct Case {
        const char *name;
        const char *caption;
        const char *part;
        bool inContext;
        bool test;
    };
    const Case cases[] = {
        {"frmDispCon", "IPA Consonants", "Con", true, true},
        {"frmDispVow", "IPA Vowels", "Vow", false, true},
        {"frmDispDia", "IPA Diacritics", "Dia", true, false},
        {"frmDispSSeg", "IPA Suprasegmentals", "Sseg", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ChartWindow *w = open(QString::fromLatin1(c.name));
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(w->currIndex(), 0);
        EXPECT_EQ(w->wavNamePart1(), QString::fromLatin1(c.part));
        EXPECT_EQ(w->canvas()->cell(0).colourState, SymbolLabel::Colours::Selected);
        EXPECT_EQ(frame->activeChild(), w);
        EXPECT_TRUE(frame->button(QStringLiteral("PlayOnly"))->isVisible());
        EXPECT_EQ(frame->button(QStringLiteral("PlayInterVocalic"))->isVisible(), c.inContext);
        EXPECT_EQ(frame->button(QStringLiteral("Test"))->isVisible(), c.test);
        EXPECT_FALSE(frame->button(QStringLiteral("PlaySlow"))->isVisible());
        EXPECT_TRUE(frame->exportBitmapAction->isVisible());
        EXPECT_TRUE(frame->printAction[0]->isVisible());
        // A chart is opened once: opening it again brings the same window forward.
        EXPECT_EQ(open(QString::fromLatin1(c.name)), w);
        // Escape closes it, and its menu entries go with it.
        key(w, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(isOpen(QString::fromLatin1(c.name)));
        EXPECT_FALSE(frame->exportBitmapAction->isVisible());
        EXPECT_FALSE(frame->printAction[0]->isVisible());
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ChartWindowFixture, UnreadableSectionShowsItsMessageAndOpensNothing)
{
    struct Case {
        const char *name;
        const char *section;
        const char *message;
    };
    const Case cases[] = {
        {"frmDispCon", "Consonants", "Error reading consonant information from the settings file."},
        {"frmDispVow", "Vowels", "Error reading vowel information from the settings file."},
        {"frmDispDia", "Diacritics", "Error reading diacritic information from the settings file."},
        {"frmDispSSeg", "SupraSeg", "Error reading suprasegmental information from the settings file."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        writeIni(QString::fromLatin1(c.section), std::nullopt, std::nullopt);
        EXPECT_EQ(open(QString::fromLatin1(c.name)), nullptr);
        EXPECT_FALSE(isOpen(QString::fromLatin1(c.name)));
        EXPECT_EQ(messages, QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(ChartWindowFixture, ConsonantSectionWithOneLineTooManyFails)
{
    std::optional<IniTable> rows = readIniSection(appContext().settingsFile, QStringLiteral("Consonants"));
    ASSERT_TRUE(rows);
    rows->append({QStringLiteral("Con85"), QStringLiteral("112;extra;line")});
    writeIniSection(appContext().settingsFile, QStringLiteral("Consonants"), *rows);
    EXPECT_EQ(open(QStringLiteral("frmDispCon")), nullptr);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Error reading consonant information from the settings file.")});
}

TEST_F(ChartWindowFixture, PressSelectsAndRightClickPlaysNothing)
{
    ChartWindow *w = open(QStringLiteral("frmDispCon"));
    ASSERT_TRUE(w);
    click(w, 33, Qt::RightButton);
    EXPECT_EQ(w->currIndex(), 33);
    EXPECT_EQ(w->lastButton(), 2);
    EXPECT_EQ(w->canvas()->cell(33).colourState, SymbolLabel::Colours::Selected);
    EXPECT_EQ(w->canvas()->cell(0).colourState, SymbolLabel::Colours::Normal);
    EXPECT_FALSE(frame->timer1->isActive());
    // The disabled ejective cannot be picked with the mouse.
    click(w, 71);
    EXPECT_EQ(w->currIndex(), 33);
    QApplication::processEvents();
    EXPECT_TRUE(played.isEmpty());
}

TEST_F(ChartWindowFixture, SingleClickWaitsForTheDoubleClickTimeDoubleClickPlaysInContext)
{
    for (const char *name : {"frmDispCon", "frmDispDia"}) {
        SCOPED_TRACE(name);
        played.clear();
        ChartWindow *w = open(QString::fromLatin1(name));
        ASSERT_TRUE(w);
        click(w, 7);
        EXPECT_EQ(w->currIndex(), 7);
        EXPECT_TRUE(played.isEmpty());
        ASSERT_TRUE(frame->timer1->isActive());
        EXPECT_EQ(frame->timer1->interval(), QApplication::doubleClickInterval());
        // The timer's tick plays the sample alone.
        clock.advance(QApplication::doubleClickInterval());
        EXPECT_EQ(played, QStringList{sampleFileName(w->wavNamePart1(), 7, 0)});
        played.clear();
        doubleClick(w, 9);
        EXPECT_EQ(played, QStringList{sampleFileName(w->wavNamePart1(), 9, 1)});
        EXPECT_FALSE(frame->timer1->isActive()); // no single-click play follows
        key(w, Qt::Key_Escape);
        QApplication::processEvents();
    }
}

TEST_F(ChartWindowFixture, VowelAndSuprasegmentalClicksPlayAtOnceAndOnlyOnce)
{
    const struct {
        const char *name;
        const char *file;
    } cases[] = {{"frmDispVow", "Vow-12W.wav"}, {"frmDispSSeg", "Sseg-12A.wav"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        played.clear();
        ChartWindow *w = open(QString::fromLatin1(c.name));
        ASSERT_TRUE(w);
        click(w, 12);
        EXPECT_EQ(played, QStringList{QString::fromLatin1(c.file)});
        EXPECT_FALSE(frame->timer1->isActive());
        played.clear();
        doubleClick(w, 12);
        EXPECT_EQ(played, QStringList{QString::fromLatin1(c.file)});
        // Both toolbar play buttons give the cell's one sample.
        played.clear();
        w->play(0);
        w->play(1);
        EXPECT_EQ(played, QStringList({QString::fromLatin1(c.file), QString::fromLatin1(c.file)}));
        key(w, Qt::Key_Escape);
        QApplication::processEvents();
    }
}

TEST_F(ChartWindowFixture, ArrowsWrapAndSkipDisabledCells)
{
    struct Case {
        const char *name;
        int from;
        int key;
        Qt::KeyboardModifiers mods;
        int to;
    };
    const Case cases[] = {
        {"frmDispCon", 70, Qt::Key_Right, {}, 72}, {"frmDispCon", 72, Qt::Key_Left, {}, 70},
        {"frmDispCon", 70, Qt::Key_Down, {}, 72},  {"frmDispCon", 72, Qt::Key_Up, {}, 70},
        // The labiodental flap, the newest cell, comes last in the arrows' order.
        {"frmDispCon", 83, Qt::Key_Right, {}, 84}, {"frmDispCon", 84, Qt::Key_Right, {}, 0},
        {"frmDispCon", 0, Qt::Key_Left, {}, 84},
        {"frmDispCon", 5, Qt::Key_Right, Qt::ShiftModifier, 6}, {"frmDispCon", 5, Qt::Key_A, {}, 5},
        {"frmDispVow", 27, Qt::Key_Right, {}, 0},  {"frmDispVow", 0, Qt::Key_Up, {}, 27},
        {"frmDispVow", 3, Qt::Key_Right, Qt::ShiftModifier, 3}, {"frmDispVow", 3, Qt::Key_Down, Qt::ControlModifier, 3},
        {"frmDispDia", 45, Qt::Key_Right, {}, 0},  {"frmDispDia", 0, Qt::Key_Left, {}, 45},
        {"frmDispDia", 4, Qt::Key_Down, Qt::ShiftModifier, 4},
        {"frmDispSSeg", 0, Qt::Key_Left, {}, 14}, {"frmDispSSeg", 14, Qt::Key_Down, {}, 0},
        {"frmDispSSeg", 4, Qt::Key_Down, Qt::AltModifier, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(c.from));
        ChartWindow *w = open(QString::fromLatin1(c.name));
        ASSERT_TRUE(w);
        w->selectCell(c.from, 1);
        key(w, c.key, c.mods);
        EXPECT_EQ(w->currIndex(), c.to);
        EXPECT_EQ(w->canvas()->cell(c.to).colourState, SymbolLabel::Colours::Selected);
        EXPECT_EQ(w->lastButton(), 1);
    }
    EXPECT_TRUE(played.isEmpty());
}

TEST_F(ChartWindowFixture, EnterAndShiftEnterPlayWithoutMovingTheSelection)
{
    struct Case {
        const char *name;
        Qt::KeyboardModifiers mods;
        const char *file; // "" plays nothing
    };
    const Case cases[] = {
        {"frmDispCon", {}, "Con-05a.wav"},   {"frmDispCon", Qt::ShiftModifier, "Con-05b.wav"},
        {"frmDispVow", {}, "Vow-05W.wav"},   {"frmDispVow", Qt::ShiftModifier, ""},
        {"frmDispDia", {}, "Dia-05a.wav"},   {"frmDispDia", Qt::ShiftModifier, "Dia-05b.wav"},
        {"frmDispSSeg", {}, "Sseg-05A.wav"}, {"frmDispSSeg", Qt::ShiftModifier, "Sseg-05A.wav"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.file);
        played.clear();
        ChartWindow *w = open(QString::fromLatin1(c.name));
        ASSERT_TRUE(w);
        w->selectCell(5, 1);
        key(w, Qt::Key_Return, c.mods);
        EXPECT_EQ(played, *c.file ? QStringList{QString::fromLatin1(c.file)} : QStringList());
        EXPECT_EQ(w->currIndex(), 5);
    }
}

TEST_F(ChartWindowFixture, PlayRequestsAreDroppedWhileBusy)
{
    ChartWindow *w = open(QStringLiteral("frmDispCon"));
    ASSERT_TRUE(w);
    ASSERT_TRUE(programWaveDevice());
    w->selectCell(7, 1);
    w->play(1);
    EXPECT_EQ(played, QStringList{QStringLiteral("Con-07b.wav")});
    EXPECT_EQ(busyDuringPlay, QStringList{QStringLiteral("Busy")});
    EXPECT_TRUE(programWaveDevice()->tag.isEmpty());
    programWaveDevice()->tag.set();
    w->play(0);
    key(w, Qt::Key_Return);
    frame->toolbarClick(QStringLiteral("PlayOnly"));
    EXPECT_EQ(played.size(), 1);
    programWaveDevice()->tag.clear();
    frame->toolbarClick(QStringLiteral("PlayOnly"));
    EXPECT_EQ(played.last(), QStringLiteral("Con-07a.wav"));
}

TEST_F(ChartWindowFixture, NewUserAdviceOnceThenTimedPlay)
{
    writeIni(QStringLiteral("Settings"), QStringLiteral("NewUserAdvice"), QStringLiteral("1"));
    ChartWindow *w = open(QStringLiteral("frmDispVow"));
    ASSERT_TRUE(w);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Quillet can play audio samples for the IPA symbols.\n"
                                                   "Use the mouse pointer to select and payback an audio sample.")});
    EXPECT_EQ(readIni(QStringLiteral("Settings"), QStringLiteral("NewUserAdvice")), QStringLiteral("0"));
    key(w, Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_TRUE(open(QStringLiteral("frmDispCon")));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_FALSE(frame->timer1->isActive());

    // "2": the selected cell plays two seconds after each activation.
    writeIni(QStringLiteral("Settings"), QStringLiteral("NewUserAdvice"), QStringLiteral("2"));
    ChartWindow *dia = open(QStringLiteral("frmDispDia"));
    ASSERT_TRUE(dia);
    ASSERT_TRUE(frame->timer1->isActive());
    EXPECT_EQ(frame->timer1->interval(), 2000);
    clock.advance(1999);
    EXPECT_TRUE(played.isEmpty());
    clock.advance(1);
    EXPECT_EQ(played, QStringList{QStringLiteral("Dia-00a.wav")});
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(ChartWindowFixture, DiacriticClickChecksTheInContextSample)
{
    dir.write(QStringLiteral("Sounds/Dia-03b.wav"), "RIFF");
    ChartWindow *w = open(QStringLiteral("frmDispDia"));
    ASSERT_TRUE(w);
    QAction *inContext = frame->button(QStringLiteral("PlayInterVocalic"));
    EXPECT_TRUE(inContext->isEnabled()); // until the first click
    click(w, 5);
    EXPECT_FALSE(inContext->isEnabled());
    // Keyboard selection leaves the button as it is.
    key(w, Qt::Key_Left);
    key(w, Qt::Key_Left);
    EXPECT_EQ(w->currIndex(), 3);
    EXPECT_FALSE(inContext->isEnabled());
    click(w, 3);
    EXPECT_TRUE(inContext->isEnabled());
    // A right click checks too, but plays nothing.
    frame->timer1->stop();
    click(w, 5, Qt::RightButton);
    EXPECT_FALSE(inContext->isEnabled());
    EXPECT_FALSE(frame->timer1->isActive());
}

TEST_F(ChartWindowFixture, HoverShowsTheCellsStatusText)
{
    ChartWindow *w = open(QStringLiteral("frmDispCon"));
    ASSERT_TRUE(w);
    QTest::mouseMove(w->canvas(), cellCentre(w, 0));
    EXPECT_EQ(frame->statusText(), QStringLiteral("Voiceless bilabial plosive - (as in pie)"));
    QTest::mouseMove(w->canvas(), QPoint(w->canvas()->width() - 2, w->canvas()->height() - 2));
    EXPECT_EQ(frame->statusText(), QString());
    session().running = true;
    w->setTest(chartTest());
    QTest::mouseMove(w->canvas(), cellCentre(w, 1));
    EXPECT_EQ(frame->statusText(), QString());
    QTest::mouseMove(w->canvas(), QPoint(w->canvas()->width() - 3, w->canvas()->height() - 3));
    EXPECT_EQ(frame->statusText(), QStringLiteral("Select correct character"));
}

// A cell with no sample in the sound folder is drawn greyed, and clicking it
// says so in the status bar; a cell with its sample is drawn in full ink.
TEST_F(ChartWindowFixture, CellsWithoutASampleAreGreyedAndSaySoWhenClicked)
{
    const int withSample = 5, withoutSample = 57; // ʟ has none
    dir.write(QStringLiteral("Sounds/") + sampleFileName(QStringLiteral("Con"), withSample, 0), "RIFF");
    ChartWindow *w = open(QStringLiteral("frmDispCon"));
    ASSERT_TRUE(w);
    ASSERT_EQ(ChartModel::cellText(w->canvas()->cell(withoutSample)), QStringLiteral("ʟ"));
    // The darkest ink in a cell that is not selected.
    const auto darkest = [&](int i) {
        const QImage img = w->canvas()->grab().toImage();
        const QRect r = w->canvas()->cellRect(i).intersected(img.rect());
        int dark = 255;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                dark = std::min(dark, qGray(img.pixel(x, y)));
        return dark;
    };
    const int grey = qGray(w->canvas()->palette().color(QPalette::Disabled, QPalette::WindowText).rgb());
    ASSERT_LT(qGray(w->canvas()->palette().color(QPalette::ButtonText).rgb()) + 40, grey);
    EXPECT_LT(darkest(withSample), grey - 40) << "a cell with its sample is in full ink";
    EXPECT_GE(darkest(withoutSample), grey - 10) << "a cell without its sample is greyed";

    click(w, withoutSample);
    EXPECT_TRUE(frame->statusText().contains(QStringLiteral("no sound sample"))) << frame->statusText().toStdString();
    EXPECT_TRUE(frame->statusText().startsWith(showSymbolStatus(w->canvas()->cell(withoutSample).tag)));
    click(w, withSample);
    EXPECT_FALSE(frame->statusText().contains(QStringLiteral("no sound sample")));
}

TEST_F(ChartWindowFixture, MouseFindsTheCellsOfAChartDrawnLarger)
{
    ChartWindow *w = open(QStringLiteral("frmDispCon"));
    ASSERT_TRUE(w);
    ChartCanvas *canvas = w->canvas();
    const QSize design = canvas->sizeHint();
    // Room for the chart at about twice its design size beside the frame's
    // bars; then as tall but much wider, so that it stands in the middle.
    for (const QSize &room : {design * 2, QSize(design.width() * 3, design.height() * 2)}) {
        SCOPED_TRACE(room.width());
        frame->resize(room + QSize(20, 150));
        QApplication::processEvents();
        const double factor = canvas->mapping().Y * appContext().twipsPerPixelY;
        ASSERT_GE(factor, 1.8);
        const QRect chart = canvas->chartRect();
        EXPECT_LE(chart.width(), canvas->width());
        EXPECT_LE(chart.height(), canvas->height());
        EXPECT_LE(std::abs(chart.left() - (canvas->width() - chart.right() - 1)), 1); // centred across
        // A plain cell, a selected one, one in a frame and an auto-sized one,
        // hit in the middle and on their first and last pixels.
        for (int cell : {0, 33, 60, 83}) {
            SCOPED_TRACE(cell);
            const QRect r = canvas->cellRect(cell);
            EXPECT_GE(r.height(), 2 * twipsToPixelsY(canvas->cell(cell).height) - 1);
            click(w, cell);
            EXPECT_EQ(w->currIndex(), cell);
            EXPECT_EQ(canvas->cellAt(r.topLeft()), cell);
            EXPECT_EQ(canvas->cellAt(r.bottomRight()), cell);
        }
        // Where the last cell lies at design size is somewhere else now.
        const ChartPainter designSize(canvas->model(), ChartMapping::scaled(1, appContext().twipsPerPixelX, appContext().twipsPerPixelY), {});
        EXPECT_NE(canvas->cellAt(designSize.cellRect(83).center()), 83);
        // The disabled ejective stays out of reach.
        click(w, 71);
        EXPECT_EQ(w->currIndex(), 83);
        QTest::mouseMove(canvas, cellCentre(w, 33));
        EXPECT_EQ(frame->statusText(), QStringLiteral("Voiceless postalveolar fricative - (as in shy)"));
    }
}

TEST_F(ChartWindowFixture, TestClicksMarkTheAnswers)
{
    // Items 60, 61 and 62 are tested; 60 is being asked.
    session().items = {60, 61, 62};
    session().results = {QVector<int8_t>(3, 2), QVector<int8_t>(3, 2)};
    session().item = 60;
    session().itemCorrect = false;
    ChartWindow *w = open(QStringLiteral("frmDispCon"));
    ASSERT_TRUE(w);
    session().running = true;
    w->setTest(chartTest());
    ChartItem *smile = w->canvas()->item(QStringLiteral("lblSmile"));
    ChartItem *frown = w->canvas()->item(QStringLiteral("lblFrown"));
    ASSERT_TRUE(smile && frown);
    EXPECT_FALSE(smile->visible);
    EXPECT_FALSE(frown->visible);

    // Before the first item has played a click is not an answer.
    session().itemPending = false;
    click(w, 61);
    EXPECT_FALSE(frown->visible);
    EXPECT_EQ(session().results[0], QVector<int8_t>(3, 2));
    session().itemPending = true;

    // A wrong answer: the frown over the clicked cell, in its frame; no selection colours.
    click(w, 61);
    EXPECT_TRUE(frown->visible);
    EXPECT_EQ(frown->container, QStringLiteral("Frame1"));
    EXPECT_EQ(w->canvas()->itemRect(*frown), w->canvas()->cellRect(61));
    EXPECT_EQ(w->canvas()->cell(61).colourState, SymbolLabel::Colours::Normal);
    EXPECT_EQ(w->currIndex(), 61);
    // The right one: the smile replaces the frown and the test waits two seconds.
    click(w, 60);
    EXPECT_TRUE(smile->visible);
    EXPECT_FALSE(frown->visible);
    EXPECT_EQ(w->canvas()->itemRect(*smile), w->canvas()->cellRect(60));
    EXPECT_TRUE(frame->timer2->isActive());
    EXPECT_EQ(frame->timer2->interval(), 2000);
    // Once answered, a wrong click changes nothing.
    click(w, 62);
    EXPECT_FALSE(frown->visible);
    // The wrong click marked the item asked and the one confused with it;
    // the right answer after it set the flag but left the wrong mark.
    EXPECT_EQ(session().results[0], (QVector<int8_t>{0, 0, 2}));
    EXPECT_TRUE(session().itemCorrect);
    EXPECT_TRUE(played.isEmpty());
    EXPECT_FALSE(frame->timer1->isActive());

    // Keys are ignored during a test; Escape stops the test and keeps the window.
    bool stopped = false;
    frame->onStopTest = [&] { stopped = true; };
    key(w, Qt::Key_Right);
    key(w, Qt::Key_Return);
    EXPECT_EQ(w->currIndex(), 62);
    EXPECT_TRUE(played.isEmpty());
    key(w, Qt::Key_Escape);
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(isOpen(QStringLiteral("frmDispCon")));
    session().itemPending = false;
}

TEST_F(ChartWindowFixture, ClosingAChartWhileItPlaysIsSafe)
{
    ChartWindow *w = open(QStringLiteral("frmDispSSeg"));
    ASSERT_TRUE(w);
    // A play that lets events run, during which the chart is closed.
    ChartWindow::playHook = [this, w](const QString &file) {
        played << file;
        frame->closeChild(w);
        QApplication::processEvents();
    };
    key(w, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(played, QStringList{QStringLiteral("Sseg-00A.wav")});
    EXPECT_FALSE(isOpen(QStringLiteral("frmDispSSeg")));
    EXPECT_TRUE(programWaveDevice()->tag.isEmpty());
}

// The chart's symbols are kept from one opening to the next while the
// settings file stays as it is; however the file changes (rewritten by the
// program, edited in place to the same length, even with its old time put
// back), the next opening shows the new symbol.
TEST_F(ChartWindowFixture, ChangedSymbolsShowAtTheNextOpening)
{
    const QString file = appContext().settingsFile;
    const QString section = QStringLiteral("Consonants");
    const int cell = 3;
    const auto ageFile = [&] {
        // Settled: written long before it is read.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    };
    const auto rows = [&] { return *readIniSection(file, section); };
    // Each edit gives the cell another tag; the caption code stays a valid one.
    const auto flipCase = [](QString s) {
        for (QChar &c : s)
            c = c.isUpper() ? c.toLower() : c.toUpper();
        return s;
    };
    struct Case {
        const char *what;
        std::function<void(const QString &oldValue, const QString &newValue)> edit;
        bool keepTime;
    };
    const Case cases[] = {
        {"written by the program",
         [&](const QString &, const QString &newValue) {
             IniTable t = rows();
             t[cell].value = newValue;
             ASSERT_TRUE(writeIniSection(file, section, t));
         },
         false},
        {"edited in place to the same length, its time put back",
         [&](const QString &oldValue, const QString &newValue) {
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             QByteArray all = f.readAll();
             const QByteArray before = oldValue.toUtf8(), after = newValue.toUtf8();
             ASSERT_EQ(before.size(), after.size());
             ASSERT_EQ(all.count(before), 1);
             const QDateTime old = f.fileTime(QFileDevice::FileModificationTime);
             all.replace(before, after);
             f.seek(0);
             ASSERT_EQ(f.write(all), all.size());
             f.flush();
             ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
         },
         true},
        {"edited in place to another length",
         [&](const QString &oldValue, const QString &newValue) {
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::ReadOnly));
             QByteArray all = f.readAll();
             f.close();
             all.replace(oldValue.toUtf8(), newValue.toUtf8() + " (edited)");
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             ASSERT_EQ(f.write(all), all.size());
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(ageFile());
        ChartWindow *w = open(QStringLiteral("frmDispCon"));
        ASSERT_TRUE(w);
        const QString oldTag = w->canvas()->cell(cell).tag;
        key(w, Qt::Key_Escape);
        QApplication::processEvents();
        ASSERT_FALSE(isOpen(QStringLiteral("frmDispCon")));

        const QString oldValue = rows()[cell].value;
        const QString newValue = oldValue.left(oldValue.indexOf(QLatin1Char(';')) + 1)
            + flipCase(oldValue.mid(oldValue.indexOf(QLatin1Char(';')) + 1));
        ASSERT_NE(oldValue, newValue);
        ASSERT_NO_FATAL_FAILURE(c.edit(oldValue, newValue));
        w = open(QStringLiteral("frmDispCon"));
        ASSERT_TRUE(w);
        const QString tag = w->canvas()->cell(cell).tag;
        EXPECT_NE(tag.toStdString(), oldTag.toStdString());
        const QString inFile = rows()[cell].value;
        EXPECT_EQ(tag.toStdString(), inFile.mid(inFile.indexOf(QLatin1Char(';')) + 1).toStdString());
        key(w, Qt::Key_Escape);
        QApplication::processEvents();
    }
    EXPECT_TRUE(messages.isEmpty());
}

// Which cells have a sample is found as for any file: its name in any letter
// case, a folder of that name is no sample, and one added while the chart is
// open counts when the chart is next activated.
TEST_F(ChartWindowFixture, SamplesAreFoundInAnyLetterCaseAndWhenAdded)
{
    const QString con = QStringLiteral("Con");
    dir.write(QStringLiteral("Sounds/") + sampleFileName(con, 5, 0), "RIFF");
    dir.write(QStringLiteral("Sounds/") + sampleFileName(con, 6, 0).toUpper(), "RIFF");
    dir.write(QStringLiteral("Sounds/") + sampleFileName(con, 8, 0).toLower(), "RIFF");
    ASSERT_TRUE(QDir(dir.path(QStringLiteral("Sounds"))).mkpath(sampleFileName(con, 7, 0)));
    ChartWindow *w = open(QStringLiteral("frmDispCon"));
    ASSERT_TRUE(w);
    struct Case {
        int cell;
        bool has;
    };
    for (const Case &c : {Case{5, true}, Case{6, true}, Case{7, false}, Case{8, true}, Case{9, false}}) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(w->canvas()->cell(c.cell).hasSample, c.has);
        EXPECT_EQ(w->canvas()->cell(c.cell).hasSample,
                  fileExists(appContext().soundFolder + sampleFileName(con, c.cell, 0)));
    }
    dir.write(QStringLiteral("Sounds/") + sampleFileName(con, 9, 0), "RIFF");
    ChartWindow *other = open(QStringLiteral("frmDispVow"));
    ASSERT_TRUE(other);
    EXPECT_EQ(open(QStringLiteral("frmDispCon")), w);
    EXPECT_TRUE(w->canvas()->cell(9).hasSample);
}

// Text is shaped once and drawn scaled: at every size the frame is resized
// through, each symbol is drawn inside its own cell at that size's scale,
// and a click on the ink the user sees selects that symbol and plays its
// sample.
TEST_F(ChartWindowFixture, AfterEachResizeASymbolIsDrawnInItsCellAndAClickOnItPlaysIt)
{
    struct Case {
        const char *name;
        const char *part;
        int cell; // not the one selected on opening
    };
    for (const Case &c : {Case{"frmDispCon", "Con", 5}, Case{"frmDispDia", "Dia", 4}, Case{"frmDispDia", "Dia", 2}}) {
        SCOPED_TRACE(c.name);
        // In full ink: the cell has its sample.
        dir.write(QStringLiteral("Sounds/") + sampleFileName(QString::fromLatin1(c.part), c.cell, 0), "RIFF");
        ChartWindow *w = open(QString::fromLatin1(c.name));
        ASSERT_TRUE(w);
        ChartCanvas *canvas = w->canvas();
        const QSize design = canvas->sizeHint();
        // The ink's height over the cell's and its middle across the cell, as first seen.
        std::optional<double> inkPerCell, inkAcross;
        for (double grow : {1.0, 1.35, 1.8, 1.15, 1.6}) {
            SCOPED_TRACE(grow);
            frame->resize((QSizeF(design) * grow).toSize() + QSize(20, 150));
            QApplication::processEvents();
            // The ink inside the cell, clear of the lines round it.
            const QImage img = canvas->grab().toImage();
            const QRect cell = canvas->cellRect(c.cell);
            const QRect around = cell.adjusted(2, 2, -2, -2).intersected(img.rect());
            QRect ink;
            for (int y = around.top(); y <= around.bottom(); ++y)
                for (int x = around.left(); x <= around.right(); ++x)
                    if (qGray(img.pixel(x, y)) < 100)
                        ink |= QRect(x, y, 1, 1);
            ASSERT_FALSE(ink.isEmpty()) << "the symbol is drawn";
            // Where in its cell and how large, as at the first size.
            const double across = (ink.center().x() - cell.left() + 0.5) / cell.width();
            const double ratio = double(ink.height()) / cell.height();
            if (!inkPerCell)
                inkPerCell = ratio, inkAcross = across;
            EXPECT_NEAR(ratio, *inkPerCell, 0.15 * *inkPerCell) << "drawn at this size's scale";
            EXPECT_NEAR(across, *inkAcross, 0.12) << "at the same place in its cell";
            // What the user sees is what the mouse hits.
            played.clear();
            QTest::mouseClick(canvas, Qt::LeftButton, {}, ink.center());
            EXPECT_EQ(w->currIndex(), c.cell);
            key(w, Qt::Key_Return);
            EXPECT_EQ(played, QStringList{sampleFileName(QString::fromLatin1(c.part), c.cell, 0)});
            // Back to the first cell for the next size.
            QTest::mouseClick(canvas, Qt::LeftButton, {}, cellCentre(w, 0));
            ASSERT_EQ(w->currIndex(), 0);
        }
        key(w, Qt::Key_Escape);
        QApplication::processEvents();
    }
    EXPECT_TRUE(messages.isEmpty());
}
