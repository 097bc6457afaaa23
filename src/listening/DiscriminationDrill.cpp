/*
 * Builds one drill from a pair and a running count: even counts give same-or-different drills and
 * odd counts which-was-X, while (n / 2) % 4 picks the variant.
 */
#include "listening/DiscriminationDrill.h"

DiscriminationDrill DiscriminationDrill::make(const PracticeItem &pair, int n)
{
    DiscriminationDrill d;
    d.pair = pair;
    const QString a = pair.first(), b = pair.second();
    const int variant = (n / 2) % 4;
    if (n % 2 == 0) {
        d.mode = Mode::SameDifferent;
        static const int order[4][2] = {{0, 1}, {1, 0}, {0, 0}, {1, 1}};
        for (int i : order[variant])
            d.played << (i == 0 ? a : b);
        // n = 4 gives variant 2, which plays a a, so the answer is same.
        d.right = d.played[0] == d.played[1] ? kSame : kDifferent;
    } else {
        d.mode = Mode::WhichWasX;
        static const int order[4][3] = {{0, 1, 0}, {0, 1, 1}, {1, 0, 0}, {1, 0, 1}};
        for (int i : order[variant])
            d.played << (i == 0 ? a : b);
        // X is the third sound: n = 3 gives variant 1, a b b, so the answer is B.
        d.right = d.played[2] == d.played[0] ? kA : kB;
    }
    return d;
}

QStringList DiscriminationDrill::answers() const
{
    return mode == Mode::SameDifferent ? QStringList{kSame, kDifferent} : QStringList{kA, kB};
}

QString DiscriminationDrill::question() const
{
    return mode == Mode::SameDifferent ? QStringLiteral("Were the two sounds the same or different?")
                                       : QStringLiteral("Was the third sound (X) the same as A or as B?");
}
