#pragma once
// The learner's transcription under the correct one, symbol by symbol, in
// two rows of boxes coloured by what happened to each symbol: the same,
// different, missing from what was typed, or typed in excess; a line of text
// below counts them. Long words wrap onto further pairs of rows.
#include <QColor>
#include <QFont>
#include <QVector>
#include <QWidget>
#include <optional>

#include "listening/TranscriptionAlignment.h"

class TranscriptionComparisonView : public QWidget {
    Q_OBJECT
public:
    explicit TranscriptionComparisonView(QWidget *parent = nullptr);

    void setAlignment(const TranscriptionAlignment &alignment);
    void clear();
    bool hasAlignment() const { return m_alignment.has_value(); }
    void setSymbolFont(const QFont &font);

    // The sentence under the boxes ("2 of 4 symbols differ: ...").
    QString summary() const;
    static QColor colour(AlignedSymbol::Kind kind);

    // The height needed at a width: one pair of rows at least, so the
    // controls below do not move when a comparison appears.
    int neededHeight(int width) const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return neededHeight(width); }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    struct SummaryParts {
        QString lead; // "2 differences:"
        QVector<std::pair<AlignedSymbol::Kind, QString>> chips;
    };
    SummaryParts parts() const;
    struct Cell {
        QRect correct, typed;
        AlignedSymbol symbol;
    };
    QVector<Cell> computeLayout(int width, int *piBands) const;
    int labelWidth() const;
    int rowHeight() const;

    std::optional<TranscriptionAlignment> m_alignment;
    QFont m_symbolFont;
};
