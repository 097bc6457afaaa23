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
    bool requestClose()
    {
        if (!isSignalConnected(QMetaMethod::fromSignal(&QuilletChildSignals::closeRequested)))
            return false;
        emit closeRequested();
        return true;
    }

signals:
    // The answers of the queries below changed: the frame reads them again.
    void stateChanged();
    void statusTextChanged(const QString &text);
    // Arms the frame's one-shot play timer (playTimer); a negative time disarms it.
    void playTimerRequested(int ms);
    // Restarts the test cycle's timer (testTimer) with this interval.
    void testTimerRequested(int ms);
    void closeRequested();
    // Hands the list file to the speech analysis program.
    void ondrelRequested();
    void stopTestRequested();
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
    virtual QString name() const = 0;
    // The widget that is this child (the MDI sub-window's content).
    virtual QWidget *widget() = 0;
    virtual Kind windowKind() const { return Kind::Other; }

    // Queries the frame applies on activation and after stateChanged.
    // The toolbar button set shown ("PlayOnly;Exit;"); empty hides the toolbar.
    virtual QString toolbarButtons() const { return QString(); }
    // The buttons enabled among those shown; by default all of them.
    virtual QString toolbarEnabledButtons() const { return toolbarButtons(); }
    virtual bool showsStatusBar() const { return true; }
    // Shown after the program's title in the frame's caption while this
    // child is active ("Quillet - [text]"); empty keeps the plain title.
    virtual QString captionInFrame() const { return QString(); }
    virtual Menus frameMenus() const { return Menu::None; }
    bool printable() const { return frameMenus().testFlag(Menu::PrintAndExport); }
    // Menus are put up after Activate() rather than before it.
    virtual bool menusAfterActivation() const { return false; }
    // Word list edit mode: the indicator shows, the Edit items are enabled
    // and the File, Test and Window menus are not.
    virtual bool editModeOn() const { return false; }

    virtual void play(int /*button*/) {}
    virtual void playSlow() {}
    virtual void showPitchPlot() {}
    // The learner's recording or playback ended: by default the frame shows
    // this window's buttons again.
    virtual void updateAfterRecordAndPlayback() { emit childSignals()->stateChanged(); }
    virtual void quilletPrint(bool /*toPrinter*/, bool /*colorBackground*/) {}
    // File > Export Chart...: saves the chart as PDF, SVG or PNG.
    virtual void exportChart() {}
    virtual void editMode() {}
    virtual void editFonts() {}
    virtual void editTitle() {}
    virtual void editSoundPath() {}
    virtual void addNewCategory(int /*Index*/) {}
    virtual void deleteCategory() {}
    // Undo and redo of the edits; an empty text: nothing to undo or redo.
    virtual QString undoText() const { return QString(); }
    virtual QString redoText() const { return QString(); }
    virtual void editUndo() {}
    virtual void editRedo() {}
    virtual void initialize(const QString & /*formTag*/) {}
    virtual void testPlay() {}
    virtual void updateFormForTest() {}
    virtual void updateFormAfterTest() {}

    // Properties read through activeSoundFile and the test control.
    virtual int currIndex() const { return -1; }
    virtual QString wavNamePart1() const { return QString(); }
    virtual QString soundFile() const { return QString(); }
    // The catalogue index a word list window was opened with ("" otherwise).
    virtual QString formTag() const { return QString(); }

    // Activation and deactivation inside the frame (Form_Activate/Deactivate):
    // what the window does for itself once the frame has shown its state.
    virtual void activate() {}
    virtual void deactivate() {}

    QuilletChildSignals *childSignals() const { return &m_signals; }

private:
    mutable QuilletChildSignals m_signals;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(QuilletChild::Menus)
