#pragma once
// A spinner beside a number box: two small arrow buttons that step a whole
// number within its range. The box and the spinner are kept in step by the
// dialog that owns both.
#include <QWidget>

class QToolButton;

class UpDownButtons : public QWidget {
    Q_OBJECT
public:
    UpDownButtons(int min, int max, int step, QWidget *parent = nullptr);

    int value() const { return m_value; }
    // Clamped to the range; raises valueChanged only when notify.
    void setValue(int value, bool notify = false);
    void stepUp() { setValue(m_value + m_step, true); }
    void stepDown() { setValue(m_value - m_step, true); }
    int minimum() const { return m_min; }
    int maximum() const { return m_max; }

    QToolButton *up = nullptr;
    QToolButton *down = nullptr;

signals:
    void valueChanged(int value);

private:
    int m_min, m_max, m_step;
    int m_value;
};
