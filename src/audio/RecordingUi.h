#pragma once
// What recording and comparison need from the window layer: the toolbar's
// two-state buttons, the beep, the active child window, and a way to show a
// changed button set or menu lock. The frame implements it; tests put a fake in.
#include <QString>

class QuilletChild;

class RecordingUi {
public:
    virtual ~RecordingUi() = default;
    virtual bool IsButtonDown(const QString &sKey) const = 0;
    virtual void SetButtonDown(const QString &sKey, bool bDown) = 0; // raises no click
    virtual void Beep() = 0;
    virtual QuilletChild *ActiveChild() const = 0;
    // Recording::ButtonSet() or Recording::LocksMenus() changed.
    virtual void RecordingStateChanged() = 0;
};
