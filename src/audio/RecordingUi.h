#pragma once
// What recording and comparison need from the window layer: the toolbar's
// two-state buttons, the beep, the active child window, and a way to show a
// changed button set or menu lock. The frame implements it; tests put a fake in.
#include <QString>

class QuilletChild;

class RecordingUi {
public:
    virtual ~RecordingUi() = default;
    virtual bool isButtonDown(const QString &key) const = 0;
    virtual void setButtonDown(const QString &key, bool down) = 0; // raises no click
    virtual void beep() = 0;
    virtual QuilletChild *activeChild() const = 0;
    // Recording::buttonSet() or Recording::locksMenus() changed.
    virtual void recordingStateChanged() = 0;
};
