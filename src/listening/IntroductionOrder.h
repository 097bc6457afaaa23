#pragma once
// The order in which a new learner meets the sounds: common sounds first, and
// among those each next one unlike the sounds already met, so that the first
// few are easy to tell apart and near neighbours (ʃ and ʂ, i and ɪ) come
// later, each once its easier partner is known.
//
// Commonness: how many of the world's languages have the sound, after the
// large phoneme inventory surveys (m, k, i, a, u, j, p, w, n, t, s, ... lead).
// The rule, step by step: of the sounds not yet met, take the most common one
// whose feature distance (PhoneticFeatures) to every sound already met is at
// least kDistinct; when none is that far from all, take the one farthest from
// its nearest met sound (the more common on a tie).
#include <QStringList>

class IntroductionOrder {
public:
    static constexpr int kDistinct = 25;

    // The symbols in the order to introduce them.
    static QStringList order(const QStringList &symbols);
    // Lower is more common; symbols the table does not know come last.
    static int commonness(const QString &symbol);
};
