// The four chart windows in a frame: opening, selection, mouse, keyboard,
// playing, advice for new users, the diacritics in-context check and the
// consonant chart as a test answer board.
#include "ChartWindowFixture.h"
#include "listening/TestSession.h"

#include "foundation/ApplicationContext.h"
#include "charts/ChartSymbols.h"

#include <QAction>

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
        ChartWindow *w = Open(QString::fromLatin1(c.name));
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(w->CurrIndex(), 0);
        EXPECT_EQ(w->WavNamePart1(), QString::fromLatin1(c.part));
        EXPECT_EQ(w->Canvas()->Cell(0).ColourState, SymbolLabel::Colours::Selected);
        EXPECT_EQ(frame->ActiveChild(), w);
        EXPECT_TRUE(frame->Button(QStringLiteral("PlayOnly"))->isVisible());
        EXPECT_EQ(frame->Button(QStringLiteral("PlayInterVocalic"))->isVisible(), c.inContext);
        EXPECT_EQ(frame->Button(QStringLiteral("Test"))->isVisible(), c.test);
        EXPECT_FALSE(frame->Button(QStringLiteral("PlaySlow"))->isVisible());
        EXPECT_TRUE(frame->mnuExportBitmap->isVisible());
        EXPECT_TRUE(frame->mnuPrint[0]->isVisible());
        // A chart is opened once: opening it again brings the same window forward.
        EXPECT_EQ(Open(QString::fromLatin1(c.name)), w);
        // Escape closes it, and its menu entries go with it.
        Key(w, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(IsOpen(QString::fromLatin1(c.name)));
        EXPECT_FALSE(frame->mnuExportBitmap->isVisible());
        EXPECT_FALSE(frame->mnuPrint[0]->isVisible());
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
        WriteIni(QString::fromLatin1(c.section), std::nullopt, std::nullopt);
        EXPECT_EQ(Open(QString::fromLatin1(c.name)), nullptr);
        EXPECT_FALSE(IsOpen(QString::fromLatin1(c.name)));
        EXPECT_EQ(messages, QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(ChartWindowFixture, ConsonantSectionWithOneLineTooManyFails)
{
    std::optional<IniTable> rows = ReadIniSection(gsIniFile, QStringLiteral("Consonants"));
    ASSERT_TRUE(rows);
    rows->append({QStringLiteral("Con84"), QStringLiteral("112;extra;line")});
    WriteIniSection(gsIniFile, QStringLiteral("Consonants"), *rows);
    EXPECT_EQ(Open(QStringLiteral("frmDispCon")), nullptr);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Error reading consonant information from the settings file.")});
}

TEST_F(ChartWindowFixture, PressSelectsAndRightClickPlaysNothing)
{
    ChartWindow *w = Open(QStringLiteral("frmDispCon"));
    ASSERT_TRUE(w);
    Click(w, 33, Qt::RightButton);
    EXPECT_EQ(w->CurrIndex(), 33);
    EXPECT_EQ(w->LastButton(), 2);
    EXPECT_EQ(w->Canvas()->Cell(33).ColourState, SymbolLabel::Colours::Selected);
    EXPECT_EQ(w->Canvas()->Cell(0).ColourState, SymbolLabel::Colours::Normal);
    EXPECT_FALSE(frame->Timer1->isActive());
    // The disabled ejective cannot be picked with the mouse.
    Click(w, 71);
    EXPECT_EQ(w->CurrIndex(), 33);
    QApplication::processEvents();
    EXPECT_TRUE(played.isEmpty());
}

TEST_F(ChartWindowFixture, SingleClickWaitsForTheDoubleClickTimeDoubleClickPlaysInContext)
{
    for (const char *name : {"frmDispCon", "frmDispDia"}) {
        SCOPED_TRACE(name);
        played.clear();
        ChartWindow *w = Open(QString::fromLatin1(name));
        ASSERT_TRUE(w);
        Click(w, 7);
        EXPECT_EQ(w->CurrIndex(), 7);
        EXPECT_TRUE(played.isEmpty());
        ASSERT_TRUE(frame->Timer1->isActive());
        EXPECT_EQ(frame->Timer1->interval(), QApplication::doubleClickInterval());
        // The timer's tick plays the sample alone.
        clock.Advance(QApplication::doubleClickInterval());
        EXPECT_EQ(played, QStringList{SampleFileName(w->WavNamePart1(), 7, 0)});
        played.clear();
        DoubleClick(w, 9);
        EXPECT_EQ(played, QStringList{SampleFileName(w->WavNamePart1(), 9, 1)});
        EXPECT_FALSE(frame->Timer1->isActive()); // no single-click play follows
        Key(w, Qt::Key_Escape);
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
        ChartWindow *w = Open(QString::fromLatin1(c.name));
        ASSERT_TRUE(w);
        Click(w, 12);
        EXPECT_EQ(played, QStringList{QString::fromLatin1(c.file)});
        EXPECT_FALSE(frame->Timer1->isActive());
        played.clear();
        DoubleClick(w, 12);
        EXPECT_EQ(played, QStringList{QString::fromLatin1(c.file)});
        // Both toolbar play buttons give the cell's one sample.
        played.clear();
        w->Play(0);
        w->Play(1);
        EXPECT_EQ(played, QStringList({QString::fromLatin1(c.file), QString::fromLatin1(c.file)}));
        Key(w, Qt::Key_Escape);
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
        {"frmDispCon", 83, Qt::Key_Right, {}, 0},  {"frmDispCon", 0, Qt::Key_Left, {}, 83},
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
        ChartWindow *w = Open(QString::fromLatin1(c.name));
        ASSERT_TRUE(w);
        w->SelectCell(c.from, 1);
        Key(w, c.key, c.mods);
        EXPECT_EQ(w->CurrIndex(), c.to);
        EXPECT_EQ(w->Canvas()->Cell(c.to).ColourState, SymbolLabel::Colours::Selected);
        EXPECT_EQ(w->LastButton(), 1);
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
        ChartWindow *w = Open(QString::fromLatin1(c.name));
        ASSERT_TRUE(w);
        w->SelectCell(5, 1);
        Key(w, Qt::Key_Return, c.mods);
        EXPECT_EQ(played, *c.file ? QStringList{QString::fromLatin1(c.file)} : QStringList());
        EXPECT_EQ(w->CurrIndex(), 5);
    }
}

TEST_F(ChartWindowFixture, PlayRequestsAreDroppedWhileBusy)
{
    ChartWindow *w = Open(QStringLiteral("frmDispCon"));
    ASSERT_TRUE(w);
    ASSERT_TRUE(gWaveDevice);
    w->SelectCell(7, 1);
    w->Play(1);
    EXPECT_EQ(played, QStringList{QStringLiteral("Con-07b.wav")});
    EXPECT_EQ(busyDuringPlay, QStringList{QStringLiteral("Busy")});
    EXPECT_TRUE(gWaveDevice->Tag.isEmpty());
    gWaveDevice->Tag.Set();
    w->Play(0);
    Key(w, Qt::Key_Return);
    frame->ToolbarClick(QStringLiteral("PlayOnly"));
    EXPECT_EQ(played.size(), 1);
    gWaveDevice->Tag.clear();
    frame->ToolbarClick(QStringLiteral("PlayOnly"));
    EXPECT_EQ(played.last(), QStringLiteral("Con-07a.wav"));
}

TEST_F(ChartWindowFixture, NewUserAdviceOnceThenTimedPlay)
{
    WriteIni(QStringLiteral("Settings"), QStringLiteral("NewUserAdvice"), QStringLiteral("1"));
    ChartWindow *w = Open(QStringLiteral("frmDispVow"));
    ASSERT_TRUE(w);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Quillet can play audio samples for the IPA symbols.\n"
                                                   "Use the mouse pointer to select and payback an audio sample.")});
    EXPECT_EQ(ReadIni(QStringLiteral("Settings"), QStringLiteral("NewUserAdvice")), QStringLiteral("0"));
    Key(w, Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_TRUE(Open(QStringLiteral("frmDispCon")));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_FALSE(frame->Timer1->isActive());

    // "2": the selected cell plays two seconds after each activation.
    WriteIni(QStringLiteral("Settings"), QStringLiteral("NewUserAdvice"), QStringLiteral("2"));
    ChartWindow *dia = Open(QStringLiteral("frmDispDia"));
    ASSERT_TRUE(dia);
    ASSERT_TRUE(frame->Timer1->isActive());
    EXPECT_EQ(frame->Timer1->interval(), 2000);
    clock.Advance(1999);
    EXPECT_TRUE(played.isEmpty());
    clock.Advance(1);
    EXPECT_EQ(played, QStringList{QStringLiteral("Dia-00a.wav")});
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(ChartWindowFixture, DiacriticClickChecksTheInContextSample)
{
    dir.write(QStringLiteral("Sounds/Dia-03b.wav"), "RIFF");
    ChartWindow *w = Open(QStringLiteral("frmDispDia"));
    ASSERT_TRUE(w);
    QAction *inContext = frame->Button(QStringLiteral("PlayInterVocalic"));
    EXPECT_TRUE(inContext->isEnabled()); // until the first click
    Click(w, 5);
    EXPECT_FALSE(inContext->isEnabled());
    // Keyboard selection leaves the button as it is.
    Key(w, Qt::Key_Left);
    Key(w, Qt::Key_Left);
    EXPECT_EQ(w->CurrIndex(), 3);
    EXPECT_FALSE(inContext->isEnabled());
    Click(w, 3);
    EXPECT_TRUE(inContext->isEnabled());
    // A right click checks too, but plays nothing.
    frame->Timer1->stop();
    Click(w, 5, Qt::RightButton);
    EXPECT_FALSE(inContext->isEnabled());
    EXPECT_FALSE(frame->Timer1->isActive());
}

TEST_F(ChartWindowFixture, HoverShowsTheCellsStatusText)
{
    ChartWindow *w = Open(QStringLiteral("frmDispCon"));
    ASSERT_TRUE(w);
    QTest::mouseMove(w->Canvas(), CellCentre(w, 0));
    EXPECT_EQ(frame->StatusText(), QStringLiteral("Voiceless bilabial plosive - (as in pie)"));
    QTest::mouseMove(w->Canvas(), QPoint(w->Canvas()->width() - 2, w->Canvas()->height() - 2));
    EXPECT_EQ(frame->StatusText(), QString());
    gbTestMode = true;
    QTest::mouseMove(w->Canvas(), CellCentre(w, 1));
    EXPECT_EQ(frame->StatusText(), QString());
    QTest::mouseMove(w->Canvas(), QPoint(w->Canvas()->width() - 3, w->Canvas()->height() - 3));
    EXPECT_EQ(frame->StatusText(), QStringLiteral("Select correct character"));
}

// A cell with no sample in the sound folder is drawn greyed, and clicking it
// says so in the status bar; a cell with its sample is drawn in full ink.
TEST_F(ChartWindowFixture, CellsWithoutASampleAreGreyedAndSaySoWhenClicked)
{
    const int withSample = 5, withoutSample = 57; // ʟ has none
    dir.write(QStringLiteral("Sounds/") + SampleFileName(QStringLiteral("Con"), withSample, 0), "RIFF");
    ChartWindow *w = Open(QStringLiteral("frmDispCon"));
    ASSERT_TRUE(w);
    ASSERT_EQ(ChartModel::CellText(w->Canvas()->Cell(withoutSample)), QStringLiteral("ʟ"));
    // The darkest ink in a cell that is not selected.
    const auto darkest = [&](int i) {
        const QImage img = w->Canvas()->grab().toImage();
        const QRect r = w->Canvas()->CellRect(i).intersected(img.rect());
        int dark = 255;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                dark = std::min(dark, qGray(img.pixel(x, y)));
        return dark;
    };
    const int grey = qGray(w->Canvas()->palette().color(QPalette::Disabled, QPalette::WindowText).rgb());
    ASSERT_LT(qGray(w->Canvas()->palette().color(QPalette::ButtonText).rgb()) + 40, grey);
    EXPECT_LT(darkest(withSample), grey - 40) << "a cell with its sample is in full ink";
    EXPECT_GE(darkest(withoutSample), grey - 10) << "a cell without its sample is greyed";

    Click(w, withoutSample);
    EXPECT_TRUE(frame->StatusText().contains(QStringLiteral("no sound sample"))) << frame->StatusText().toStdString();
    EXPECT_TRUE(frame->StatusText().startsWith(ShowSymbolStatus(w->Canvas()->Cell(withoutSample).Tag)));
    Click(w, withSample);
    EXPECT_FALSE(frame->StatusText().contains(QStringLiteral("no sound sample")));
}

TEST_F(ChartWindowFixture, MouseFindsTheCellsOfAChartDrawnLarger)
{
    ChartWindow *w = Open(QStringLiteral("frmDispCon"));
    ASSERT_TRUE(w);
    ChartCanvas *canvas = w->Canvas();
    const QSize design = canvas->sizeHint();
    // Room for the chart at about twice its design size beside the frame's
    // bars; then as tall but much wider, so that it stands in the middle.
    for (const QSize &room : {design * 2, QSize(design.width() * 3, design.height() * 2)}) {
        SCOPED_TRACE(room.width());
        frame->resize(room + QSize(20, 150));
        QApplication::processEvents();
        const double factor = canvas->Mapping().Y * giTwipsPerPixelY;
        ASSERT_GE(factor, 1.8);
        const QRect chart = canvas->ChartRect();
        EXPECT_LE(chart.width(), canvas->width());
        EXPECT_LE(chart.height(), canvas->height());
        EXPECT_LE(std::abs(chart.left() - (canvas->width() - chart.right() - 1)), 1); // centred across
        // A plain cell, a selected one, one in a frame and an auto-sized one,
        // hit in the middle and on their first and last pixels.
        for (int cell : {0, 33, 60, 83}) {
            SCOPED_TRACE(cell);
            const QRect r = canvas->CellRect(cell);
            EXPECT_GE(r.height(), 2 * TwipsToPixelsY(canvas->Cell(cell).Height) - 1);
            Click(w, cell);
            EXPECT_EQ(w->CurrIndex(), cell);
            EXPECT_EQ(canvas->CellAt(r.topLeft()), cell);
            EXPECT_EQ(canvas->CellAt(r.bottomRight()), cell);
        }
        // Where the last cell lies at design size is somewhere else now.
        const ChartPainter designSize(canvas->Model(), ChartMapping::Scaled(1, giTwipsPerPixelX, giTwipsPerPixelY), {});
        EXPECT_NE(canvas->CellAt(designSize.CellRect(83).center()), 83);
        // The disabled ejective stays out of reach.
        Click(w, 71);
        EXPECT_EQ(w->CurrIndex(), 83);
        QTest::mouseMove(canvas, CellCentre(w, 33));
        EXPECT_EQ(frame->StatusText(), QStringLiteral("Voiceless postalveolar fricative - (as in shy)"));
    }
}

TEST_F(ChartWindowFixture, TestClicksMarkTheAnswers)
{
    // Items 60, 61 and 62 are tested; 60 is being asked.
    gaTestItems = {60, 61, 62};
    gaTestResults = {QVector<int8_t>(3, 2), QVector<int8_t>(3, 2)};
    giTestItem = 60;
    gbTestItemCorrect = false;
    ChartWindow *w = Open(QStringLiteral("frmDispCon"));
    ASSERT_TRUE(w);
    gbTestMode = true;
    ChartItem *smile = w->Canvas()->Item(QStringLiteral("lblSmile"));
    ChartItem *frown = w->Canvas()->Item(QStringLiteral("lblFrown"));
    ASSERT_TRUE(smile && frown);
    EXPECT_FALSE(smile->Visible);
    EXPECT_FALSE(frown->Visible);

    // Before the first item has played a click is not an answer.
    gbTestItemPending = false;
    Click(w, 61);
    EXPECT_FALSE(frown->Visible);
    EXPECT_EQ(gaTestResults[0], QVector<int8_t>(3, 2));
    gbTestItemPending = true;

    // A wrong answer: the frown over the clicked cell, in its frame; no selection colours.
    Click(w, 61);
    EXPECT_TRUE(frown->Visible);
    EXPECT_EQ(frown->Container, QStringLiteral("Frame1"));
    EXPECT_EQ(w->Canvas()->ItemRect(*frown), w->Canvas()->CellRect(61));
    EXPECT_EQ(w->Canvas()->Cell(61).ColourState, SymbolLabel::Colours::Normal);
    EXPECT_EQ(w->CurrIndex(), 61);
    // The right one: the smile replaces the frown and the test waits two seconds.
    Click(w, 60);
    EXPECT_TRUE(smile->Visible);
    EXPECT_FALSE(frown->Visible);
    EXPECT_EQ(w->Canvas()->ItemRect(*smile), w->Canvas()->CellRect(60));
    EXPECT_TRUE(frame->Timer2->isActive());
    EXPECT_EQ(frame->Timer2->interval(), 2000);
    // Once answered, a wrong click changes nothing.
    Click(w, 62);
    EXPECT_FALSE(frown->Visible);
    // The wrong click marked the item asked and the one confused with it;
    // the right answer after it set the flag but left the wrong mark.
    EXPECT_EQ(gaTestResults[0], (QVector<int8_t>{0, 0, 2}));
    EXPECT_TRUE(gbTestItemCorrect);
    EXPECT_TRUE(played.isEmpty());
    EXPECT_FALSE(frame->Timer1->isActive());

    // Keys are ignored during a test; Escape stops the test and keeps the window.
    bool stopped = false;
    frame->OnStopTest = [&] { stopped = true; };
    Key(w, Qt::Key_Right);
    Key(w, Qt::Key_Return);
    EXPECT_EQ(w->CurrIndex(), 62);
    EXPECT_TRUE(played.isEmpty());
    Key(w, Qt::Key_Escape);
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(IsOpen(QStringLiteral("frmDispCon")));
    gbTestItemPending = false;
}

TEST_F(ChartWindowFixture, ClosingAChartWhileItPlaysIsSafe)
{
    ChartWindow *w = Open(QStringLiteral("frmDispSSeg"));
    ASSERT_TRUE(w);
    // A play that lets events run, during which the chart is closed.
    ChartWindow::PlayHook = [this, w](const QString &file) {
        played << file;
        frame->CloseChild(w);
        QApplication::processEvents();
    };
    Key(w, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(played, QStringList{QStringLiteral("Sseg-00A.wav")});
    EXPECT_FALSE(IsOpen(QStringLiteral("frmDispSSeg")));
    EXPECT_TRUE(gWaveDevice->Tag.isEmpty());
}
