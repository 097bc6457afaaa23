#pragma once
// A text link: underlined and blue while the pointer is over it or it has
// the keyboard focus (with a dotted frame then), greyed and inert when
// disabled. Enter and Space take it; the arrow keys ask for the next link.
// It draws its one line itself: a QLabel that takes the focus lays its text
// out as a rich-text document, a cost the main menu's links paid at start-up.
#include <QWidget>

class HyperLinkLabel : public QWidget {
    Q_OBJECT
public:
    explicit HyperLinkLabel(const QString &text, QWidget *parent = nullptr);
    bool isHot() const { return m_hot; }
    QString text() const { return m_text; }
    void setText(const QString &text);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void clicked();
    void arrowPressed(int step); // +1: down or right, -1: up or left

protected:
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void changeEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void restyle();
    QString m_text;
    bool m_hot = false;
};
