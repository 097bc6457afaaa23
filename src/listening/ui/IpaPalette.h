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

    void SetSymbols(const QStringList &symbols);
    QStringList Symbols() const { return m_symbols; }
    void SetSymbolFont(const QFont &font);
    QToolButton *Button(const QString &sSymbol) const;

    // The height the buttons need at a width.
    int HeightForWidth(int iWidth) const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int iWidth) const override { return HeightForWidth(iWidth); }

signals:
    void SymbolChosen(const QString &sSymbol);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QSize ButtonSize() const;
    void PlaceButtons();

    QStringList m_symbols;
    QList<QToolButton *> m_buttons;
    QFont m_font;
};
