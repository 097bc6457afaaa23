#pragma once
// The child-window protocol: the operations the frame calls by name on the
// active child window. Every operation does nothing by default, so a window
// that lacks one simply ignores the call.
#include <QString>

class QWidget;

class QuilletChild {
public:
    virtual ~QuilletChild() = default;

    // The window's class name: frmMenu, frmDispCon, frmWordList, ...
    virtual QString Name() const = 0;
    // The widget that is this child (the MDI sub-window's content).
    virtual QWidget *Widget() = 0;

    virtual void Play(int /*iButton*/) {}
    virtual void PlaySlow() {}
    virtual void ShowPitchPlot() {}
    virtual void UpdateAfterRecordAndPlayback() {}
    virtual void QuilletPrint(bool /*bToPrinter*/, bool /*bColorBackground*/) {}
    virtual void EditMode() {}
    virtual void EditFonts() {}
    virtual void EditTitle() {}
    virtual void EditSoundPath() {}
    virtual void AddNewCategory(int /*Index*/) {}
    virtual void DeleteCategory() {}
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

    // Activation and deactivation inside the frame (Form_Activate/Deactivate).
    virtual void Activate() {}
    virtual void Deactivate() {}
};
