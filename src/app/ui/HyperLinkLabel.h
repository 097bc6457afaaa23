#pragma once
// A text link: underlined and blue while the pointer is over it, greyed and
// inert when disabled.
#include <QLabel>

class HyperLinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit HyperLinkLabel(const QString &text, QWidget *parent = nullptr);
    bool IsHot() const { return m_hot; }

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void Restyle();
    bool m_hot = false;
};
