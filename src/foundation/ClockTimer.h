#pragma once
// A timer on the program's one clock (the frame's Timer1 and Timer2): single
// shot or repeating, restarted by start(), silenced by stop().
#include <QObject>

class ClockTimer : public QObject {
    Q_OBJECT
public:
    explicit ClockTimer(QObject *parent = nullptr) : QObject(parent) {}

    void setInterval(int iMs) { m_interval = iMs; }
    int interval() const { return m_interval; }
    void setSingleShot(bool bSingle) { m_single = bSingle; }
    bool isSingleShot() const { return m_single; }
    bool isActive() const { return m_active; }

    void start();
    void start(int iMs)
    {
        setInterval(iMs);
        start();
    }
    void stop();

signals:
    void timeout();

private:
    void Schedule();

    int m_interval = 0;
    bool m_single = false;
    bool m_active = false;
    quint64 m_generation = 0; // a call armed before the last start or stop is stale
};
