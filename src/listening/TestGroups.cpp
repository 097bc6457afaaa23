/*
 * One static table of rows holds each group's key, dialog caption and cells. The key-to-cells
 * hash, the ordered key list and the captions are all derived from it, each built once on first
 * call.
 */
#include "listening/TestGroups.h"


namespace {

struct GroupRow {
    const char *key;
    const char *caption;
    QVector<int16_t> cells;
};

// Inclusive at both ends, leaving out `skip`; for example, `range(0, 83, 71)` gives 83 cells, 0 to
// 70 and 72 to 83.
QVector<int16_t> range(int from, int to, int skip = -1)
{
    QVector<int16_t> v;
    for (int i = from; i <= to; ++i)
        if (i != skip)
            v.append(int16_t(i));
    return v;
}

const QVector<GroupRow> &rows()
{
    // Cell 71 (the alveolar-fricative ejective) has no sound and is in no group.
    static const QVector<GroupRow> rowsItem = {
        {"AllCon", "All &Consonants", range(0, 83, 71)},
        {"PlosCon", "&Plosives", range(0, 12)},
        {"NTFCon", "&Nasals, Trills, Flaps", range(13, 24)},
        {"FricCon", "&Fricatives", range(25, 48)},
        {"ApprCon", "&Approximants", range(49, 57)},
        {"NonPulCon", "Non P&ulmonic", range(58, 70)},
        {"OtherCon", "Other &Symbols", range(72, 83)},
        {"AllVow", "All &Vowels", range(0, 27)},
        {"FrontVow", "Fro&nt", {0, 1, 6, 7, 9, 10, 16, 17, 22, 24, 25}},
        {"CentVow", "C&entral", {2, 3, 11, 12, 15, 18, 19, 23}},
        {"BackVow", "&Back", {4, 5, 8, 13, 14, 20, 21, 26, 27}},
    };
    return rowsItem;
}

} // namespace

const QHash<QString, QVector<int16_t>> &testGroups()
{
    // Built by a lambda the first time, then shared; a duplicate key would keep only the last
    // row's cells.
    static const QHash<QString, QVector<int16_t>> groups = [] {
        QHash<QString, QVector<int16_t>> g;
        for (const GroupRow &r : rows())
            g.insert(QString::fromLatin1(r.key), r.cells);
        return g;
    }();
    return groups;
}

const QStringList &testGroupNames()
{
    static const QStringList names = [] {
        QStringList n;
        for (const GroupRow &r : rows())
            n.append(QString::fromLatin1(r.key));
        return n;
    }();
    return names;
}

QString testGroupCaption(int i)
{
    // An index outside the table gives a null QString rather than failing.
    return i >= 0 && i < rows().size() ? QString::fromUtf8(rows()[i].caption) : QString();
}

// The last three characters, for example "PlosCon" gives "Con"; a key shorter than three
// characters comes back whole.
QString testGroupChart(const QString &group) { return group.right(3); }
