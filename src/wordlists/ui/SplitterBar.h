#pragma once
// The plain bar between the category tree and the word grid (and the darker
// one that follows the mouse while it is dragged).
#include <QColor>
#include <QWidget>

class SplitterBar : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Splitter, DragBar };
    explicit SplitterBar(Kind kind, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    Kind m_kind;
};
