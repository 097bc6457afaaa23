#pragma once
// The wave device's busy tag: set while a play sequence or a recording owns
// the device, clear otherwise. Every sound operation checks it first. Its
// text is "Busy" or empty, as the windows and tests read it.
#include <QString>

class BusyTag {
public:
    void set() { m_busy = true; }
    void clear() { m_busy = false; }
    bool isEmpty() const { return !m_busy; }
    QString text() const { return m_busy ? QStringLiteral("Busy") : QString(); }
    operator QString() const { return text(); }

private:
    bool m_busy = false;
};
