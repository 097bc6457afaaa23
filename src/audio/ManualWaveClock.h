#pragma once
// A time base that only moves when told to. Calls fall due inside Advance, in
// time order, with the clock standing at each call's own time while it runs.
#include "audio/WaveClock.h"
#include <QPointer>
#include <QObject>
#include <vector>

class ManualWaveClock : public WaveClock {
public:
    qint64 NowMs() const override { return m_now; }
    void CallAt(qint64 atMs, QObject *context, std::function<void()> fn) override;

    // Moves the clock forward by ms (0 runs what is already due).
    void Advance(qint64 ms);
    // Moves the clock to atMs when that is later than now.
    void AdvanceTo(qint64 atMs);
    int PendingCalls() const { return int(m_pending.size()); }

private:
    struct Pending {
        qint64 at;
        quint64 seq;
        QPointer<QObject> context;
        std::function<void()> fn;
    };
    qint64 m_now = 0;
    quint64 m_seq = 0;
    std::vector<Pending> m_pending;
};
