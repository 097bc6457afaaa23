#pragma once
// A small on-screen keyboard of phonetic symbols: one button per symbol, in
// rows that wrap to the width given. A diacritic shows on a dotted circle.
#include <QFont>
#include <QStringList>
#include <QWidget>

class QToolButton;

class IpaPalette : public QWidget {
    Q_OBJECT
public:
    explicit IpaPalette(QWidget *parent = nullptr);

    void setSymbols(const QStringList &symbols);
    QStringList symbols() const { return m_symbols; }
    void setSymbolFont(const QFont &font);
    QToolButton *button(const QString &symbol) const;

    // The height the buttons need at a width.
    int neededHeight(int width) const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return neededHeight(width); }

signals:
    void symbolChosen(const QString &symbol);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QSize buttonSize() const;
    void placeButtons();

    QStringList m_symbols;
    QList<QToolButton *> m_buttons;
    QFont m_font;
};
