#pragma once
// A spinner beside a number box: two small arrow buttons that step a whole
// number within its range. The box and the spinner are kept in step by the
// dialog that owns both.
#include <QWidget>

class QToolButton;

class UpDownButtons : public QWidget {
    Q_OBJECT
public:
    UpDownButtons(int iMin, int iMax, int iStep, QWidget *parent = nullptr);

    int Value() const { return m_value; }
    // Clamped to the range; raises ValueChanged only when bNotify.
    void SetValue(int iValue, bool bNotify = false);
    void StepUp() { SetValue(m_value + m_step, true); }
    void StepDown() { SetValue(m_value - m_step, true); }
    int Minimum() const { return m_min; }
    int Maximum() const { return m_max; }

    QToolButton *Up = nullptr;
    QToolButton *Down = nullptr;

signals:
    void ValueChanged(int iValue);

private:
    int m_min, m_max, m_step;
    int m_value;
};
