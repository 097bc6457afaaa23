#pragma once
// The child-window protocol. The frame calls the operations on the active
// child window (each does nothing by default, so a window that lacks one
// ignores the call), and pulls what it shows from the child's queries: its
// toolbar buttons, its frame menus, whether it prints, its kind. A child
// never touches the frame; when its state changes it emits a signal of its
// Signals() object and the frame reads the queries again.
#include <QFlags>
#include <QMetaMethod>
#include <QObject>
#include <QString>

class QWidget;

// What a child asks of the frame.
class QuilletChildSignals : public QObject {
    Q_OBJECT
public:
    // Asks the frame to close the window; false when no frame listens (a
    // window on its own), which then closes itself.
    bool RequestClose()
    {
        if (!isSignalConnected(QMetaMethod::fromSignal(&QuilletChildSignals::CloseRequested)))
            return false;
        emit CloseRequested();
        return true;
    }

signals:
    // The answers of the queries below changed: the frame reads them again.
    void StateChanged();
    void StatusTextChanged(const QString &sText);
    // Arms the frame's one-shot play timer (Timer1); a negative time disarms it.
    void PlayTimerRequested(int iMs);
    // Restarts the test cycle's timer (Timer2) with this interval.
    void TestTimerRequested(int iMs);
    void CloseRequested();
    // Hands the list file to the speech analysis program.
    void OndrelRequested();
    void StopTestRequested();
};

class QuilletChild {
public:
    // Every child of the frame is a borderless window without system buttons;
    // the kind tells the frame what else it is.
    enum class Kind { MainMenu, IpaChart, StaticChart, Diagram, WordList, Other };

    // The frame menus a child shows while it is active.
    enum class Menu {
        None = 0,
        PrintAndExport = 1, // File > Export as Bitmap, File > Print
        Playback = 2,       // File > Playback, Slowed Playback
        Edit = 4,           // the Edit menu
        NoTest = 8,         // the Test menu greyed
    };
    Q_DECLARE_FLAGS(Menus, Menu)

    virtual ~QuilletChild() = default;

    // The window's class name: MainMenu, ConsonantChartWindow, WordListWindow, ...
    virtual QString Name() const = 0;
    // The widget that is this child (the MDI sub-window's content).
    virtual QWidget *Widget() = 0;
    virtual Kind WindowKind() const { return Kind::Other; }

    // Queries the frame applies on activation and after StateChanged.
    // The toolbar button set shown ("PlayOnly;Exit;"); empty hides the toolbar.
    virtual QString TBarButtons() const { return QString(); }
    // The buttons enabled among those shown; by default all of them.
    virtual QString TBarEnabledButtons() const { return TBarButtons(); }
    virtual bool ShowsStatusBar() const { return true; }
    // Shown after the program's title in the frame's caption while this
    // child is active ("Quillet - [text]"); empty keeps the plain title.
    virtual QString CaptionInFrame() const { return QString(); }
    virtual Menus FrameMenus() const { return Menu::None; }
    bool Printable() const { return FrameMenus().testFlag(Menu::PrintAndExport); }
    // Menus are put up after Activate() rather than before it.
    virtual bool MenusAfterActivation() const { return false; }
    // Word list edit mode: the indicator shows, the Edit items are enabled
    // and the File, Test and Window menus are not.
    virtual bool EditModeOn() const { return false; }

    virtual void Play(int /*iButton*/) {}
    virtual void PlaySlow() {}
    virtual void ShowPitchPlot() {}
    // The learner's recording or playback ended: by default the frame shows
    // this window's buttons again.
    virtual void UpdateAfterRecordAndPlayback() { emit Signals()->StateChanged(); }
    virtual void QuilletPrint(bool /*bToPrinter*/, bool /*bColorBackground*/) {}
    // File > Export Chart...: saves the chart as PDF, SVG or PNG.
    virtual void ExportChart() {}
    virtual void EditMode() {}
    virtual void EditFonts() {}
    virtual void EditTitle() {}
    virtual void EditSoundPath() {}
    virtual void AddNewCategory(int /*Index*/) {}
    virtual void DeleteCategory() {}
    // Undo and redo of the edits; an empty text: nothing to undo or redo.
    virtual QString UndoText() const { return QString(); }
    virtual QString RedoText() const { return QString(); }
    virtual void EditUndo() {}
    virtual void EditRedo() {}
    virtual void Initialize(const QString & /*FormTag*/) {}
    virtual void TestPlay() {}
    virtual void UpdateFormForTest() {}
    virtual void UpdateFormAfterTest() {}

    // Properties read through ActiveSoundFile and the test control.
    virtual int CurrIndex() const { return -1; }
    virtual QString WavNamePart1() const { return QString(); }
    virtual QString SoundFile() const { return QString(); }
    // The catalogue index a word list window was opened with ("" otherwise).
    virtual QString FormTag() const { return QString(); }

    // Activation and deactivation inside the frame (Form_Activate/Deactivate):
    // what the window does for itself once the frame has shown its state.
    virtual void Activate() {}
    virtual void Deactivate() {}

    QuilletChildSignals *Signals() const { return &m_signals; }

private:
    mutable QuilletChildSignals m_signals;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(QuilletChild::Menus)
