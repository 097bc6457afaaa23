#pragma once
// A drill on two sounds the learner confuses, played from their samples:
//   AX  ("same or different?"): two sounds, the same one twice or the two;
//   ABX ("which one was X?"):   the two sounds as A and B, then X, one of them.
// Each kind comes in four variants that between them play the pair in both
// orders (AX: a b, b a, a a, b b; ABX: a b a, a b b, b a a, b a b).
#include <QString>
#include <QStringList>

#include "listening/PracticeItem.h"

struct DiscriminationDrill {
    enum class Mode { SameDifferent, WhichWasX };
    static inline const QString kSame = QStringLiteral("same");
    static inline const QString kDifferent = QStringLiteral("different");
    static inline const QString kA = QStringLiteral("A");
    static inline const QString kB = QStringLiteral("B");

    PracticeItem pair;
    Mode mode = Mode::SameDifferent;
    QStringList played; // the symbols in the order they play
    QString right;      // the right answer: kSame, kDifferent, kA or kB

    // The n-th drill on a pair: AX and ABX by turns, and over eight drills every variant once.
    static DiscriminationDrill make(const PracticeItem &pair, int n);
    // The answers the drill offers.
    QStringList answers() const;
    QString modeName() const { return mode == Mode::SameDifferent ? QStringLiteral("AX") : QStringLiteral("ABX"); }
    // What the learner is asked.
    QString question() const;
};
