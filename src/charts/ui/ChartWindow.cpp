#include "charts/ui/ChartWindow.h"

#include "foundation/ApplicationContext.h"
#include "foundation/SettingsFile.h"
#include "audio/WaveDevice.h"
#include "charts/ChartSymbols.h"
#include "charts/ui/ChartOutput.h"
#include "listening/ChartTestLayout.h"
#include "listening/TestSession.h"

#include <QHash>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>

std::function<void(const QString &)> ChartWindow::PlayHook;

namespace {

constexpr int kNewUserTimerMs = 2000;
constexpr int kAnswerPauseMs = 2000;

} // namespace

ChartWindow::ChartWindow(Setup setup, QWidget *parent) : QWidget(parent), m_setup(std::move(setup))
{
    setObjectName(m_setup.Name);
    setWindowTitle(m_setup.Caption);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_DeleteOnClose, false); // the sub-window owns and deletes us

    m_canvas = new ChartCanvas(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_canvas->InScrollArea());

    // The descriptions are built in, so each is read once per run.
    static QHash<QString, ChartDescription> descriptions;
    auto it = descriptions.constFind(m_setup.Description);
    if (it == descriptions.constEnd()) {
        QString error;
        if (const std::optional<ChartDescription> desc = ChartDescription::Load(m_setup.Description, &error))
            it = descriptions.insert(m_setup.Description, *desc);
        else
            qWarning("%s: %s", qPrintable(m_setup.Description), qPrintable(error));
    }
    if (it != descriptions.constEnd())
        m_canvas->SetDescription(*it);

    connect(m_canvas, &ChartCanvas::CellPressed, this,
            [this](int i, Qt::MouseButton b, Qt::KeyboardModifiers) { CellPressed(i, b); });
    connect(m_canvas, &ChartCanvas::CellClicked, this, &ChartWindow::CellClicked);
    connect(m_canvas, &ChartCanvas::CellDoubleClicked, this, &ChartWindow::CellDoubleClicked);
    connect(m_canvas, &ChartCanvas::MouseOverCell, this, &ChartWindow::MouseOverCell);
}

ChartWindow::~ChartWindow() = default;

bool ChartWindow::InTest() const { return m_setup.TestBoard && gbTestMode; }

bool ChartWindow::Load()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_setup.LoadWidth > 0 && !isMaximized())
        resize(TwipsToPixelsX(m_setup.LoadWidth), TwipsToPixelsY(m_setup.LoadHeight));

    m_iCurrIndex = -1;
    const bool ok = m_canvas->CellCount() > 0
        && ReadChartSymbols(gsIniFile, m_setup.Section, m_canvas->Cells(), m_iCurrIndex, m_setup.SendCellsToBack);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        QMessageBox::information(QApplication::activeWindow(), QStringLiteral("Quillet"), m_setup.FailureMessage);
        return false;
    }
    GreyCellsWithoutSample();
    if (m_setup.SelectByPressOnLoad)
        SelectCell(m_iCurrIndex, 1);
    else if (!InTest())
        m_canvas->SetCellColours(m_iCurrIndex, SymbolLabel::Colours::Selected);
    m_canvas->update();
    return true;
}

QString ChartWindow::TBarEnabledButtons() const
{
    QString set = m_setup.ButtonSet;
    if (m_bInContextMissing)
        set.remove(QStringLiteral("PlayInterVocalic;"));
    return set;
}

bool ChartWindow::SampleExists(int iIndex) const
{
    return FileExists(WithTrailingSlash(gsSoundPath) + SampleFileName(m_setup.WavNamePart1, iIndex, 0));
}

void ChartWindow::GreyCellsWithoutSample()
{
    for (int i = 0; i < m_canvas->CellCount(); ++i)
        m_canvas->Cells()[i].HasSample = SampleExists(i);
    m_canvas->update();
}

void ChartWindow::Activate()
{
    GreyCellsWithoutSample(); // samples may have been added meanwhile
    NewUserAdvice();
    setFocus();
}

void ChartWindow::Deactivate()
{
    // The next activation shows the whole button set again.
    m_bInContextMissing = false;
    SetStatus(QString());
}

void ChartWindow::SetStatus(const QString &sText) { emit Signals()->StatusTextChanged(sText); }

void ChartWindow::closeEvent(QCloseEvent *e)
{
    Deactivate();
    QWidget::closeEvent(e);
}

void ChartWindow::NewUserAdvice()
{
    const QString advice = ReadIni(QStringLiteral("Settings"), QStringLiteral("NewUserAdvice"));
    if (advice == QLatin1String("1")) {
        QMessageBox::information(window(), QStringLiteral("Quillet"),
                                 QStringLiteral("Quillet can play audio samples for the IPA symbols.\n"
                                                "Use the mouse pointer to select and payback an audio sample."));
        WriteSettings({{QStringLiteral("Settings"), QStringLiteral("NewUserAdvice"), QStringLiteral("0")}});
    } else if (advice == QLatin1String("2")) {
        emit Signals()->PlayTimerRequested(kNewUserTimerMs);
    }
}

void ChartWindow::Play(int iButton)
{
    if (gWaveDevice && !gWaveDevice->Tag.isEmpty())
        return;
    if (iButton == 1 && !m_setup.ClickPlaysAtOnce) {
        // A pending single-click play must not follow the in-context one.
        emit Signals()->PlayTimerRequested(-1);
    }
    if (gWaveDevice) {
        gWaveDevice->Tag.Set();
        gWaveDevice->Wait = true;
    }
    const QString file = SampleFileName(m_setup.WavNamePart1, m_iCurrIndex, iButton);
    if (PlayHook)
        PlayHook(file);
    else
        PlayWaveFile(file);
    if (gWaveDevice)
        gWaveDevice->Tag.clear();
}

void ChartWindow::UpdateAfterRecordAndPlayback()
{
    m_bInContextMissing = false;
    emit Signals()->StateChanged();
}

void ChartWindow::SelectCell(int iIndex, int iButton)
{
    if (iIndex < 0 || iIndex >= m_canvas->CellCount())
        return;
    if (!InTest()) {
        m_canvas->SetCellColours(m_iCurrIndex, SymbolLabel::Colours::Normal);
        m_canvas->SetCellColours(iIndex, SymbolLabel::Colours::Selected);
    }
    m_iCurrIndex = int16_t(iIndex);
    m_iLastButton = iButton;
}

void ChartWindow::CellPressed(int iIndex, Qt::MouseButton button)
{
    int vbButton = 0;
    switch (button) {
    case Qt::LeftButton: vbButton = 1; break;
    case Qt::RightButton: vbButton = 2; break;
    case Qt::MiddleButton: vbButton = 4; break;
    default: break;
    }
    SelectCell(iIndex, vbButton);
}

void ChartWindow::CellClicked(int iIndex)
{
    if (m_setup.InContextCheck)
        CheckInContextButton();
    if (m_iLastButton != 1)
        return;
    if (!InTest())
        SetStatus(ShowSymbolStatus(m_canvas->Cell(iIndex).Tag)
                  + (SampleExists(iIndex) ? QString() : QStringLiteral(": there is no sound sample of this symbol yet.")));
    if (InTest()) {
        TestAnswer(iIndex);
    } else if (m_setup.ClickPlaysAtOnce) {
        Play(0);
    } else {
        // A single click plays once the double-click time has passed.
        emit Signals()->PlayTimerRequested(QApplication::doubleClickInterval());
    }
}

void ChartWindow::CellDoubleClicked(int)
{
    if (!m_setup.ClickPlaysAtOnce && m_iLastButton == 1)
        Play(1);
}

void ChartWindow::CheckInContextButton()
{
    m_bInContextMissing = !FileExists(ActiveSoundFileOf(this));
    emit Signals()->StateChanged();
}

void ChartWindow::TestAnswer(int iIndex)
{
    if (!gbTestItemPending)
        return; // nothing has been played yet: there is nothing to answer
    ChartItem *smile = m_canvas->Item(QStringLiteral("lblSmile"));
    ChartItem *frown = m_canvas->Item(QStringLiteral("lblFrown"));
    const int item = giTestItem;
    if (iIndex == item) {
        for (ChartItem *mark : {smile, frown})
            if (mark)
                mark->Visible = false;
        m_canvas->ShowMarkOver(QStringLiteral("lblSmile"), iIndex);
        RecordTestAnswer(1, iIndex);
        emit Signals()->TestTimerRequested(kAnswerPauseMs);
    } else {
        if (smile && smile->Visible)
            return; // already answered right
        m_canvas->ShowMarkOver(QStringLiteral("lblFrown"), iIndex);
        RecordTestAnswer(0, iIndex);
    }
}

void ChartWindow::UpdateFormForTest()
{
    if (!m_setup.TestBoard)
        return;
    m_canvas->SetCellColours(m_iCurrIndex, SymbolLabel::Colours::Normal);
    UpdateChartForTest(m_canvas->Model(), m_setup.WavNamePart1);
    m_canvas->update();
}

void ChartWindow::UpdateFormAfterTest()
{
    if (!m_setup.TestBoard)
        return;
    UpdateChartAfterTest(m_canvas->Model(), m_setup.WavNamePart1);
    m_iCurrIndex = 0;
    m_canvas->update();
    emit Signals()->StateChanged();
}

void ChartWindow::MouseOverCell(int iIndex)
{
    if (iIndex >= 0) {
        if (!InTest())
            SetStatus(ShowSymbolStatus(m_canvas->Cell(iIndex).Tag));
        return;
    }
    SetStatus(InTest() ? QStringLiteral("Select correct character") : QString());
    if (m_setup.TestBoard)
        m_canvas->unsetCursor();
}

int ChartWindow::Step(int iDelta) const
{
    const int n = m_canvas->CellCount();
    if (n == 0)
        return m_iCurrIndex;
    int candidate = m_iCurrIndex;
    do {
        candidate = ((candidate + iDelta) % n + n) % n;
    } while (candidate != m_iCurrIndex && !m_canvas->Cells()[candidate].Enabled);
    return candidate;
}

void ChartWindow::keyPressEvent(QKeyEvent *e)
{
    const bool modifiers = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = e->key();
    const bool escape = key == Qt::Key_Escape;

    // Key down.
    [&] {
        if (InTest())
            return;
        if (m_setup.ModifiersIgnoreKeys && modifiers)
            return;
        int candidate = m_iCurrIndex;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const bool inContext = m_setup.ShiftEnterInContext && (e->modifiers() & Qt::ShiftModifier);
            QPointer<ChartWindow> guard(this);
            Play(inContext ? 1 : 0);
            if (!guard || (m_setup.ModifiersStopAfterEnter && modifiers))
                return;
        } else {
            if (m_setup.ModifiersStopAfterEnter && modifiers)
                return;
            if (key == Qt::Key_Down || key == Qt::Key_Right)
                candidate = Step(1);
            else if (key == Qt::Key_Up || key == Qt::Key_Left)
                candidate = Step(-1);
        }
        if (candidate >= 0 && candidate < m_canvas->CellCount() && m_canvas->Cells()[candidate].Enabled) {
            const bool moved = candidate != m_iCurrIndex;
            SelectCell(candidate, 1);
            if (moved) {
                // What the pointer would show, and in sight when the window scrolls.
                MouseOverCell(candidate);
                m_canvas->ScrollToCell(candidate);
            }
        }
    }();

    // Key press: Escape stops a running test, otherwise closes the window.
    if (escape) {
        if (InTest()) {
            emit Signals()->StopTestRequested();
        } else {
            CloseWindow();
        }
    }
    e->accept();
}

void ChartWindow::CloseWindow()
{
    if (!Signals()->RequestClose())
        close();
}

QImage ChartWindow::ExportImage(bool bColorBackground, double factor) const
{
    return ChartExport::Image(ChartExport::OfModel(m_canvas->Model(), m_canvas->palette(), !bColorBackground),
                              ExportArea(), factor);
}

QRect ChartWindow::ExportArea() const { return ChartExport::DrawingArea(m_canvas->Model()); }

void ChartWindow::QuilletPrint(bool bToPrinter, bool bColorBackground)
{
    // The copy drawn leaves the selection out; the window keeps it.
    if (bToPrinter) {
        ChartOutput::Print(this, ChartExport::OfModel(m_canvas->Model(), m_canvas->palette(), true), ExportArea(),
                           m_setup.PrintTitle);
    } else {
        ChartOutput::ToClipboard(ExportImage(bColorBackground));
    }
}

void ChartWindow::ExportChart()
{
    ChartOutput::ExportToFile(this, ChartExport::OfModel(m_canvas->Model(), m_canvas->palette(), true),
                              ExportArea(), m_setup.PrintTitle);
}
