#pragma once
// How well the learner remembers one practice item, by the FSRS-5 memory
// model (Free Spaced Repetition Scheduler, open-spaced-repetition project):
// its published formulas with their published default weights w0..w18.
//
//   retrievability R(t, S) = (1 + 19/81 * t / S) ^ -0.5   (R = 0.9 at t = S)
//   first answer:  S = w[g-1],  D0(g) = w4 - e^(w5 (g - 1)) + 1
//   difficulty:    D' = w7 D0(4) + (1 - w7) (D - w6 (g - 3) (10 - D) / 9),  D in [1, 10]
//   the same day (under a day since the last answer):
//                  S' = S e^(w17 (g - 3 + w18))
//   a later day, remembered:
//                  S' = S (1 + e^w8 (11 - D) S^-w9 (e^(w10 (1 - R)) - 1) (w15 if hard) (w16 if easy))
//   a later day, forgotten:
//                  S' = min(S, w11 D^-w12 ((S + 1)^w13 - 1) e^(w14 (1 - R)))
//
// t and S are in days; g is the grade (1 again, 2 hard, 3 good, 4 easy). A
// listening answer is "good" when right, "again" when wrong or missed.
#include <QtGlobal>

struct MemoryState {
    double stability = 0;  // days until recall falls to 90 %; 0 before the first answer
    double difficulty = 0; // 1 (easy) to 10
    qint64 lastMs = 0;     // when it was last answered (ms since the epoch)
    int reviews = 0;
    int lapses = 0; // answers graded "again"

    bool seen() const { return reviews > 0; }
};

class MemoryModel {
public:
    enum Grade { Again = 1, Hard = 2, Good = 3, Easy = 4 };
    static constexpr double kDesiredRetention = 0.9;
    static constexpr double kMsPerDay = 86400000.0;

    // The chance of recall at a moment; 0 for an item never answered.
    static double retrievability(const MemoryState &s, qint64 nowMs);
    static double retrievabilityAfter(double days, double stability);
    // Days after the last answer at which recall falls to the retention.
    static double intervalDays(double stability, double retention = kDesiredRetention);
    // When recall falls to the desired retention; 0 for an item never answered.
    static qint64 dueMs(const MemoryState &s);
    // The state after an answer of this grade at a moment.
    static MemoryState review(const MemoryState &s, Grade grade, qint64 atMs);
};
