/*
 * Implements the behaviour the chart windows share, steered by the Setup each window passes to the
 * constructor. The constructor loads the chart description once per process into a static cache
 * and connects the canvas's mouse signals to the selection and play handlers. load then reads the
 * cells' symbols from the settings file and greys cells whose sample file is missing. A press
 * records the cell and button in selectCell. The click that follows either answers a running test,
 * plays at once, or asks the frame for a timer so that a double click can play the in-context
 * sample instead. m_currIndex is the selection used by playing, key navigation and the tests.
 */
#include "charts/ui/ChartWindow.h"

#include "foundation/ApplicationContext.h"
#include "foundation/SettingsFile.h"
#include "audio/WaveDevice.h"
#include "charts/ChartSymbols.h"
#include "charts/ui/ChartOutput.h"
#include "charts/ChartTest.h"

#include <QHash>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>

// Empty by default, in which case play falls through to playWaveFile.
std::function<void(const QString &)> ChartWindow::playHook;

namespace {

// The delay requested when the NewUserAdvice setting is "2".
constexpr int kNewUserTimerMs = 2000;
// The pause requested after a right test answer.
constexpr int kAnswerPauseMs = 2000;

} // namespace

ChartWindow::ChartWindow(Setup setup, QWidget *parent) : QWidget(parent), m_setup(std::move(setup))
{
    setObjectName(m_setup.name);
    setWindowTitle(m_setup.caption);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_DeleteOnClose, false); // the sub-window owns and deletes us

    m_canvas = new ChartCanvas(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_canvas->inScrollArea());

    // The descriptions are built in, so each is read once per run.
    static QHash<QString, ChartDescription> descriptions;
    // The cache is keyed by description name. A failed load is not cached, so each later window
    // retries and warns again.
    auto it = descriptions.constFind(m_setup.description);
    if (it == descriptions.constEnd()) {
        QString error;
        if (const std::optional<ChartDescription> desc = ChartDescription::load(m_setup.description, &error))
            it = descriptions.insert(m_setup.description, *desc);
        else
            qWarning("%s: %s", qPrintable(m_setup.description), qPrintable(error));
    }
    // Without a description the canvas may have no cells, and load() refuses when cellCount is 0.
    if (it != descriptions.constEnd())
        m_canvas->setDescription(*it);

    // The lambda drops the modifiers; selection uses only the button.
    connect(m_canvas, &ChartCanvas::cellPressed, this,
            [this](int i, Qt::MouseButton b, Qt::KeyboardModifiers) { cellPressed(i, b); });
    connect(m_canvas, &ChartCanvas::cellClicked, this, &ChartWindow::cellClicked);
    connect(m_canvas, &ChartCanvas::cellDoubleClicked, this, &ChartWindow::cellDoubleClicked);
    connect(m_canvas, &ChartCanvas::mouseOverCell, this, &ChartWindow::mouseOverCell);
}

ChartWindow::~ChartWindow() = default;

bool ChartWindow::inTest() const { return m_setup.testBoard && m_test && m_test->running(); }

bool ChartWindow::load()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // loadWidth and loadHeight are in twips and apply together when loadWidth is positive. A
    // maximised window keeps its size.
    if (m_setup.loadWidth > 0 && !isMaximized())
        resize(twipsToPixelsX(m_setup.loadWidth), twipsToPixelsY(m_setup.loadHeight));

    // Reset before the read so that readChartSymbols, which takes it by reference, sets the stored
    // index.
    m_currIndex = -1;
    // The && short-circuits, so a chart with no cells never reads the settings file.
    const bool ok = m_canvas->cellCount() > 0
        && readChartSymbols(appContext().settingsFile, m_setup.section, m_canvas->cells(), m_currIndex, m_setup.sendCellsToBack);
    // The cursor is restored before the message box so the box doesn't show the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!ok) {
        QMessageBox::information(QApplication::activeWindow(), QStringLiteral("Quillet"), m_setup.failureMessage);
        return false;
    }
    greyCellsWithoutSample();
    // The stored index is selected as a left press; selectCell ignores it when it is out of range,
    // for example still -1.
    if (m_setup.selectByPressOnLoad)
        selectCell(m_currIndex, 1);
    else if (!inTest())
        m_canvas->setCellColours(m_currIndex, SymbolLabel::Colours::Selected);
    m_canvas->update();
    return true;
}

QString ChartWindow::toolbarEnabledButtons() const
{
    // The button set is a list of names each ending in ";", so the name and its semicolon are
    // removed together.
    QString set = m_setup.buttonSet;
    if (m_inContextMissing)
        set.remove(QStringLiteral("PlayInterVocalic;"));
    return set;
}

bool ChartWindow::sampleExists(int index) const
{
    // Button 0 names the plain sample of the cell.
    return fileExists(withTrailingSlash(appContext().soundFolder) + sampleFileName(m_setup.wavNamePart1, index, 0));
}

void ChartWindow::greyCellsWithoutSample()
{
    // present is indexed by cell. Each cell's hasSample follows its file, whether the file is
    // there or not.
    const QVector<bool> present = samplesPresent(appContext().soundFolder, m_setup.wavNamePart1, m_canvas->cellCount());
    for (int i = 0; i < m_canvas->cellCount(); ++i)
        m_canvas->cells()[i].hasSample = present[i];
    m_canvas->update();
}

void ChartWindow::activate()
{
    greyCellsWithoutSample(); // samples may have been added meanwhile
    newUserAdvice();
    setFocus();
}

void ChartWindow::deactivate()
{
    // The next activation shows the whole button set again.
    m_inContextMissing = false;
    setStatus(QString());
}

void ChartWindow::setStatus(const QString &text) { emit childSignals()->statusTextChanged(text); }

void ChartWindow::closeEvent(QCloseEvent *e)
{
    // Closing runs deactivate, so the full button set returns and the status clears.
    deactivate();
    QWidget::closeEvent(e);
}

void ChartWindow::newUserAdvice()
{
    // "1" shows the advice once and writes "0" so it is not shown again. "2" asks for the play
    // timer. Any other value does nothing.
    const QString advice = readIni(QStringLiteral("Settings"), QStringLiteral("NewUserAdvice"));
    if (advice == QLatin1String("1")) {
        QMessageBox::information(window(), QStringLiteral("Quillet"),
                                 QStringLiteral("Quillet can play audio samples for the IPA symbols.\n"
                                                "Use the mouse pointer to select and payback an audio sample."));
        writeSettings({{QStringLiteral("Settings"), QStringLiteral("NewUserAdvice"), QStringLiteral("0")}});
    } else if (advice == QLatin1String("2")) {
        emit childSignals()->playTimerRequested(kNewUserTimerMs);
    }
}

void ChartWindow::play(int button)
{
    // A set tag means a play is already running, so a nested play returns at once.
    if (programWaveDevice() && !programWaveDevice()->tag.isEmpty())
        return;
    if (button == 1 && !m_setup.clickPlaysAtOnce) {
        // A pending single-click play must not follow the in-context one.
        emit childSignals()->playTimerRequested(-1);
    }
    if (programWaveDevice()) {
        // The tag stays set for the whole play and is cleared after it, which is what makes the
        // check above refuse re-entry.
        programWaveDevice()->tag.set();
        programWaveDevice()->wait = true;
    }
    // The button picks the sample: 0 is the plain one and 1 is the in-context one that double
    // clicks and Shift+Enter ask for.
    const QString file = sampleFileName(m_setup.wavNamePart1, m_currIndex, button);
    if (playHook)
        playHook(file);
    else
        playWaveFile(file);
    if (programWaveDevice())
        programWaveDevice()->tag.clear();
}

void ChartWindow::updateAfterRecordAndPlayback()
{
    // After recording, the in-context button is assumed present until the next check.
    m_inContextMissing = false;
    emit childSignals()->stateChanged();
}

void ChartWindow::selectCell(int index, int button)
{
    // Out-of-range indexes are ignored, so no colours or state change.
    if (index < 0 || index >= m_canvas->cellCount())
        return;
    if (!inTest()) {
        // The old cell goes back to normal before the new one is marked, so only one cell shows as
        // selected.
        m_canvas->setCellColours(m_currIndex, SymbolLabel::Colours::Normal);
        m_canvas->setCellColours(index, SymbolLabel::Colours::Selected);
    }
    m_currIndex = int16_t(index);
    m_lastButton = button;
}

void ChartWindow::cellPressed(int index, Qt::MouseButton button)
{
    // Button codes: left 1, right 2, middle 4, anything else 0. Only 1 goes on to play in
    // cellClicked.
    int vbButton = 0;
    switch (button) {
    case Qt::LeftButton: vbButton = 1; break;
    case Qt::RightButton: vbButton = 2; break;
    case Qt::MiddleButton: vbButton = 4; break;
    default: break;
    }
    selectCell(index, vbButton);
}

void ChartWindow::cellClicked(int index)
{
    // The in-context check runs for every button, before the left-button filter.
    if (m_setup.inContextCheck)
        checkInContextButton();
    if (m_lastButton != 1)
        return;
    if (!inTest())
        setStatus(showSymbolStatus(m_canvas->cell(index).tag)
                  + (sampleExists(index) ? QString() : QStringLiteral(": there is no sound sample of this symbol yet.")));
    if (inTest()) {
        testAnswer(index);
    } else if (m_setup.clickPlaysAtOnce) {
        play(0);
    } else {
        // A single click plays once the double-click time has passed.
        emit childSignals()->playTimerRequested(QApplication::doubleClickInterval());
    }
}

void ChartWindow::cellDoubleClicked(int)
{
    // A double click plays the in-context sample only on windows that use the click timer.
    if (!m_setup.clickPlaysAtOnce && m_lastButton == 1)
        play(1);
}

void ChartWindow::checkInContextButton()
{
    // The check looks at the active sound file, not this cell's index, and tells the frame to
    // refresh its buttons.
    m_inContextMissing = !fileExists(activeSoundFileOf(this));
    emit childSignals()->stateChanged();
}

void ChartWindow::testAnswer(int index)
{
    if (!m_test || !m_test->itemPending())
        return; // nothing has been played yet: there is nothing to answer
    // Either mark may be missing from the chart; both are checked for null.
    ChartItem *smile = m_canvas->item(QStringLiteral("lblSmile"));
    ChartItem *frown = m_canvas->item(QStringLiteral("lblFrown"));
    const int item = m_test->itemAsked();
    // On a right answer both marks are hidden before the smile is placed over the cell. The answer
    // is recorded as 1 and the pause before the next item is requested.
    if (index == item) {
        for (ChartItem *mark : {smile, frown})
            if (mark)
                mark->visible = false;
        m_canvas->showMarkOver(QStringLiteral("lblSmile"), index);
        m_test->answer(1, index);
        emit childSignals()->testTimerRequested(kAnswerPauseMs);
    } else {
        // Once the smile shows, further wrong clicks are ignored until the next item.
        if (smile && smile->visible)
            return; // already answered right
        m_canvas->showMarkOver(QStringLiteral("lblFrown"), index);
        m_test->answer(0, index);
    }
}

void ChartWindow::updateFormForTest()
{
    if (!m_setup.testBoard || !m_test)
        return;
    // The selection colour is removed before the test lays the chart out.
    m_canvas->setCellColours(m_currIndex, SymbolLabel::Colours::Normal);
    m_test->layOut(m_canvas->model(), m_setup.wavNamePart1);
    m_canvas->update();
}

void ChartWindow::updateFormAfterTest()
{
    if (!m_setup.testBoard)
        return;
    if (m_test)
        m_test->restore(m_canvas->model(), m_setup.wavNamePart1);
    // After a test the selection restarts at cell 0.
    m_currIndex = 0;
    m_canvas->update();
    emit childSignals()->stateChanged();
}

void ChartWindow::mouseOverCell(int index)
{
    // A negative index means the pointer has left the cells.
    if (index >= 0) {
        if (!inTest())
            setStatus(showSymbolStatus(m_canvas->cell(index).tag));
        return;
    }
    setStatus(inTest() ? QStringLiteral("Select correct character") : QString());
    // On test boards the canvas cursor is reset when the pointer leaves the cells.
    if (m_setup.testBoard)
        m_canvas->unsetCursor();
}

int ChartWindow::step(int delta) const
{
    const int n = m_canvas->cellCount();
    // With no cells the current index is returned unchanged.
    if (n == 0)
        return m_currIndex;
    int candidate = m_currIndex;
    do {
        // The double modulo keeps negative steps in range. For example, with n 10, candidate 0 and
        // delta -1, -1 % 10 is -1, plus 10 is 9, and 9 % 10 is 9. Disabled cells are skipped, and
        // the loop stops when it comes back to the current cell.
        candidate = ((candidate + delta) % n + n) % n;
    } while (candidate != m_currIndex && !m_canvas->cells()[candidate].enabled);
    return candidate;
}

void ChartWindow::keyPressEvent(QKeyEvent *e)
{
    // True when Shift, Ctrl or Alt is held; other modifiers don't count.
    const bool modifiers = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = e->key();
    const bool escape = key == Qt::Key_Escape;

    // Key down.
    [&] {
        if (inTest())
            return;
        if (m_setup.modifiersIgnoreKeys && modifiers)
            return;
        int candidate = m_currIndex;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const bool inContext = m_setup.shiftEnterInContext && (e->modifiers() & Qt::ShiftModifier);
            // The guard detects whether the window was destroyed while play ran, so nothing below
            // touches it.
            QPointer<ChartWindow> guard(this);
            play(inContext ? 1 : 0);
            // Enter leaves candidate unchanged, so it re-selects the current cell without moving.
            if (!guard || (m_setup.modifiersStopAfterEnter && modifiers))
                return;
        } else {
            if (m_setup.modifiersStopAfterEnter && modifiers)
                return;
            if (key == Qt::Key_Down || key == Qt::Key_Right)
                candidate = step(1);
            else if (key == Qt::Key_Up || key == Qt::Key_Left)
                candidate = step(-1);
        }
        // Only an enabled cell in range is selected. Moving also updates the status and scrolls.
        if (candidate >= 0 && candidate < m_canvas->cellCount() && m_canvas->cells()[candidate].enabled) {
            const bool moved = candidate != m_currIndex;
            selectCell(candidate, 1);
            if (moved) {
                // What the pointer would show, and in sight when the window scrolls.
                mouseOverCell(candidate);
                m_canvas->scrollToCell(candidate);
            }
        }
    }();

    // Key press: Escape stops a running test, otherwise closes the window.
    if (escape) {
        // Escape stops a running test, otherwise it closes the window.
        if (inTest()) {
            emit childSignals()->stopTestRequested();
        } else {
            closeWindow();
        }
    }
    // Every key is accepted, so none reach the parent widget.
    e->accept();
}

void ChartWindow::closeWindow()
{
    // The frame gets the first chance to close the window; the window closes itself only when
    // requestClose returns false.
    if (!childSignals()->requestClose())
        close();
}

QImage ChartWindow::exportImage(bool colorBackground, double factor) const
{
    // colorBackground is inverted into ofModel's whiteBackground flag.
    return ChartExport::image(ChartExport::ofModel(m_canvas->model(), m_canvas->palette(), !colorBackground),
                              exportArea(), factor);
}

QRect ChartWindow::exportArea() const { return ChartExport::drawingArea(m_canvas->model()); }

void ChartWindow::quilletPrint(bool toPrinter, bool colorBackground)
{
    // The copy drawn leaves the selection out; the window keeps it.
    if (toPrinter) {
        // Printing always uses the white background, whatever colorBackground says.
        ChartOutput::print(this, ChartExport::ofModel(m_canvas->model(), m_canvas->palette(), true), exportArea(),
                           m_setup.printTitle);
    } else {
        // The clipboard gets the image at factor 1 and honours colorBackground.
        ChartOutput::toClipboard(exportImage(colorBackground));
    }
}

void ChartWindow::exportChart()
{
    // Export always draws on a white background, like printing.
    ChartOutput::exportToFile(this, ChartExport::ofModel(m_canvas->model(), m_canvas->palette(), true),
                              exportArea(), m_setup.printTitle);
}
