#pragma once
// A timer on the program's one clock (the frame's playTimer and testTimer): single
// shot or repeating, restarted by start(), silenced by stop().
#include <QObject>

class ClockTimer : public QObject {
    Q_OBJECT
public:
    explicit ClockTimer(QObject *parent = nullptr) : QObject(parent) {}

    void setInterval(int ms) { m_interval = ms; }
    int interval() const { return m_interval; }
    void setSingleShot(bool single) { m_single = single; }
    bool isSingleShot() const { return m_single; }
    bool isActive() const { return m_active; }

    void start();
    void start(int ms)
    {
        setInterval(ms);
        start();
    }
    void stop();

signals:
    void timeout();

private:
    void schedule();

    int m_interval = 0;
    bool m_single = false;
    bool m_active = false;
    quint64 m_generation = 0; // a call armed before the last start or stop is stale
};
