// Practice's memory model and scheduler on small hand-made histories: the
// published formulas give the published numbers, a due sound comes before a
// new one, a confused pair is drilled, a new learner meets common, distinct
// sounds first, and drills play both orders and keep the right answer.
#include "listening/DiscriminationDrill.h"
#include "listening/IntroductionOrder.h"
#include "listening/MemoryModel.h"
#include "listening/PracticeLedger.h"
#include "listening/PracticeScheduler.h"
#include "listening/PracticeSession.h"
#include "listening/PracticeStore.h"
#include "listening/TestHistory.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Milliseconds in a day.
constexpr qint64 kDay = 86400000;
constexpr qint64 kStart = 1760000000000; // a Thursday in October 2025

// Builds one chart answer timed at atMs. Its run starts at the same moment, and it counts as right
// only when the given symbol equals the asked one.
TestAnswerRecord chartAnswer(const QString &item, const QString &given, qint64 atMs,
                             const QString &group = QStringLiteral("FricCon"))
{
    TestAnswerRecord r;
    r.time = QDateTime::fromMSecsSinceEpoch(atMs, Qt::UTC);
    r.runStarted = r.time;
    r.kind = TestAnswerRecord::kChart;
    r.source = group;
    r.item = item;
    r.answer = given;
    r.correct = item == given;
    return r;
}

// Right twice in a row at a moment: learnt, due later.
void learn(PracticeLedger &ledger, const QString &item, qint64 atMs, const QString &group = QStringLiteral("FricCon"))
{
    ledger.add(chartAnswer(item, item, atMs, group));
    ledger.add(chartAnswer(item, item, atMs + 1000, group));
}

// Wraps each symbol as a sound item of the Con chart, in the given order.
QVector<PracticeItem> consonants(const QStringList &symbols)
{
    QVector<PracticeItem> pool;
    for (const QString &s : symbols)
        pool.append(PracticeItem::sound(QStringLiteral("Con"), s));
    return pool;
}

TEST(MemoryModel, FollowsThePublishedFormulas)
{
    // A first review rated Good from an empty state sets the starting stability and difficulty.
    const MemoryState first = MemoryModel::review({}, MemoryModel::Good, kStart);
    EXPECT_DOUBLE_EQ(first.stability, 3.173);
    EXPECT_NEAR(first.difficulty, 7.1949 - std::exp(0.5345 * 2) + 1, 1e-12);
    // By definition, recall after exactly one stability's time is 90 %, and the 90 % interval
    // equals the stability. Ten days on, recall is (1 + 0.2346 × 3.152)^-0.5, or about 0.758.
    EXPECT_NEAR(MemoryModel::retrievabilityAfter(first.stability, first.stability), 0.9, 1e-12);
    EXPECT_NEAR(MemoryModel::intervalDays(first.stability), first.stability, 1e-9);
    EXPECT_NEAR(MemoryModel::retrievability(first, kStart + 10 * kDay), std::pow(1 + 19.0 / 81 * 10 / 3.173, -0.5), 1e-12);

    // Reviewed when recall has fallen to 90 %: values worked out by hand from the formulas.
    const qint64 at = MemoryModel::dueMs(first);
    EXPECT_NEAR(MemoryModel::review(first, MemoryModel::Good, at).stability, 11.13126, 1e-4);
    const MemoryState lapsed = MemoryModel::review(first, MemoryModel::Again, at);
    EXPECT_NEAR(lapsed.stability, 1.06688, 1e-4);
    EXPECT_NEAR(lapsed.difficulty, 6.79693, 1e-4);
    // The same day: right multiplies stability by e^(w17 w18), wrong by e^(w17 (w18 - 2)).
    EXPECT_NEAR(MemoryModel::review(first, MemoryModel::Good, kStart + 60000).stability, 4.46686, 1e-4);
    EXPECT_NEAR(MemoryModel::review(first, MemoryModel::Again, kStart + 60000).stability, 1.58976, 1e-4);
    // Both reviews count toward reviews; only the Again counts as a lapse.
    EXPECT_EQ(lapsed.lapses, 1);
    EXPECT_EQ(lapsed.reviews, 2);
    // A state with no answers gives zero recall, not one.
    EXPECT_EQ(MemoryModel::retrievability({}, kStart), 0.0) << "never answered";
}

TEST(PracticeLedger, DerivesMemoryConfusionsAndDaysFromTheAnswers)
{
    PracticeLedger ledger;
    ledger.add(chartAnswer(QStringLiteral("ʃ"), QStringLiteral("ʂ"), kStart));
    TestAnswerRecord second = chartAnswer(QStringLiteral("ʃ"), QStringLiteral("ʃ"), kStart + 500);
    second.attempt = 2; // the same play, clicked again
    ledger.add(second);
    // The reverse confusion comes from AllCon, not FricCon, yet the same Con chart still gathers
    // it.
    ledger.add(chartAnswer(QStringLiteral("ʂ"), QStringLiteral("ʃ"), kStart + kDay, QStringLiteral("AllCon")));
    ledger.add(chartAnswer(QStringLiteral("s"), QStringLiteral("s"), kStart + kDay));

    const PracticeRecord *sh = ledger.find(PracticeItem::sound(QStringLiteral("Con"), QStringLiteral("ʃ")));
    ASSERT_TRUE(sh);
    EXPECT_EQ(sh->asked, 1) << "a later try at the same play is no new review";
    EXPECT_EQ(sh->right, 0);
    EXPECT_EQ(sh->memory.lapses, 1);
    // ʃ taken for ʂ and ʂ taken for ʃ both count for the one pair, whichever order the symbols are
    // given in.
    EXPECT_EQ(ledger.confusions(QStringLiteral("Con"), QStringLiteral("ʂ"), QStringLiteral("ʃ")), 2)
        << "both ways, from any group of the chart";
    // The retry on the first day is not counted, so day one has one answer and day two has two.
    const QMap<QDate, DayTally> days = ledger.daily(PracticeItem::Kind::Identify, QStringLiteral("Con"));
    ASSERT_EQ(days.size(), 2);
    EXPECT_EQ(days.first().asked, 1);
    EXPECT_EQ(days.first().right, 0);
    EXPECT_EQ(days.last().asked, 2);
    EXPECT_EQ(days.last().right, 1);
}

TEST(PracticeScheduler, AsksTheDueSoundBeforeKnownAndNewOnes)
{
    PracticeLedger ledger;
    const qint64 now = kStart + 30 * kDay;
    // Thirty days on, s's recall is far below 90 %, so it is due. f was learnt a minute ago, so it
    // is not due, and x has never been asked.
    learn(ledger, QStringLiteral("s"), kStart);   // a month old: recall far below 90 %
    learn(ledger, QStringLiteral("f"), now - 60000); // just learnt
    PracticeScheduler scheduler(ledger, consonants({QStringLiteral("f"), QStringLiteral("x"), QStringLiteral("s")}));
    const PracticeScheduler::Choice first = scheduler.next(now);
    EXPECT_EQ(first.item.item, QStringLiteral("s"));
    EXPECT_EQ(first.reason, PracticeScheduler::Reason::Due);
    // Nothing is added to the ledger between the two calls, yet the second moves on to the new x
    // instead of repeating s.
    const PracticeScheduler::Choice second = scheduler.next(now);
    EXPECT_EQ(second.item.item, QStringLiteral("x"));
    EXPECT_EQ(second.reason, PracticeScheduler::Reason::New);

    // Two due: the one missed more often goes first, even when a little fresher.
    PracticeLedger two;
    learn(two, QStringLiteral("s"), kStart);
    two.add(chartAnswer(QStringLiteral("f"), QStringLiteral("v"), kStart + kDay));
    learn(two, QStringLiteral("f"), kStart + kDay + 2000);
    EXPECT_EQ(PracticeScheduler(two, consonants({QStringLiteral("s"), QStringLiteral("f")})).next(now).item.item,
              QStringLiteral("f"));
}

TEST(PracticeScheduler, DrillsTheMostConfusedPairAndBringsAMissBackSoon)
{
    PracticeLedger ledger;
    const qint64 now = kStart + kDay;
    const QStringList pool = {QStringLiteral("s"), QStringLiteral("ʃ"), QStringLiteral("ʂ"), QStringLiteral("f")};
    // All four sounds are learnt first. Then ʃ is taken for ʂ three times and s for f once, and ʃ
    // and s are learnt again afterwards.
    for (const QString &s : pool)
        learn(ledger, s, kStart);
    for (int i = 0; i < 3; ++i)
        ledger.add(chartAnswer(QStringLiteral("ʃ"), QStringLiteral("ʂ"), now - 10000 + i));
    ledger.add(chartAnswer(QStringLiteral("s"), QStringLiteral("f"), now - 5000));
    learn(ledger, QStringLiteral("ʃ"), now - 4000);
    learn(ledger, QStringLiteral("s"), now - 3000);
    PracticeScheduler scheduler(ledger, consonants(pool));
    const PracticeScheduler::Choice c = scheduler.next(now);
    EXPECT_EQ(c.reason, PracticeScheduler::Reason::Confused);
    // The pair is named as ʂ and ʃ; the drill test shows a pair equals itself with the symbols
    // swapped.
    EXPECT_EQ(c.item, PracticeItem::pair(QStringLiteral("Con"), QStringLiteral("ʂ"), QStringLiteral("ʃ")))
        << "three confusions, s/f only one";

    // A sound missed in the session comes back after two others.
    ledger.add(chartAnswer(QStringLiteral("f"), QStringLiteral("s"), now));
    const PracticeScheduler::Choice missed = scheduler.next(now + 1000);
    EXPECT_EQ(missed.item.item, QStringLiteral("f"));
    EXPECT_EQ(missed.reason, PracticeScheduler::Reason::Learning);
    ledger.add(chartAnswer(QStringLiteral("f"), QStringLiteral("s"), now + 2000));
    EXPECT_NE(scheduler.next(now + 3000).item.item, QStringLiteral("f"));
    EXPECT_NE(scheduler.next(now + 4000).item.item, QStringLiteral("f"));
    EXPECT_EQ(scheduler.next(now + 5000).item.item, QStringLiteral("f"));
}

TEST(PracticeScheduler, ANewLearnerMeetsCommonDistinctSoundsFirst)
{
    // Plosives by commonness: k p t b g d ...; t is near p (place only), b
    // and g differ from p and k by voicing alone, d differs in two features.
    const QStringList plosives = PracticeSession::chartSymbols(QStringLiteral("Con")).mid(0, 13);
    ASSERT_EQ(plosives.value(0), QStringLiteral("p"));
    const QStringList order = IntroductionOrder::order(plosives);
    ASSERT_EQ(order.size(), plosives.size());
    EXPECT_EQ(order.mid(0, 3), (QStringList{QStringLiteral("k"), QStringLiteral("p"), QStringLiteral("d")}));

    // The group's sounds come out already in introduction order.
    const QVector<PracticeSound> sounds = PracticeSession::sounds({QStringLiteral("PlosCon")});
    ASSERT_EQ(sounds.size(), plosives.size());
    for (int i = 0; i < sounds.size(); ++i)
        EXPECT_EQ(sounds[i].symbol, order[i]);

    // The learner answers everything right: new sounds come in that order,
    // each back once more after two others until it is learnt.
    PracticeLedger ledger;
    QVector<PracticeItem> pool;
    for (const PracticeSound &s : sounds)
        pool.append(PracticeItem::sound(s.chart, s.symbol));
    PracticeScheduler scheduler(ledger, pool);
    QStringList asked, reasons;
    // Six turns, each answered right half a second after it is asked; the first four are new
    // sounds in order, and the fifth is the first sound again.
    for (int i = 0; i < 6; ++i) {
        const PracticeScheduler::Choice c = scheduler.next(kStart + i * 1000);
        asked << c.item.item;
        ledger.add(chartAnswer(c.item.item, c.item.item, kStart + i * 1000 + 500, QStringLiteral("PlosCon")));
    }
    EXPECT_EQ(asked.mid(0, 4), order.mid(0, 4));
    EXPECT_EQ(asked[4], order[0]) << "the first sound again once it has rested";
}

TEST(DiscriminationDrill, PlaysBothOrdersAndKnowsTheRightAnswer)
{
    const PracticeItem pair = PracticeItem::pair(QStringLiteral("Vow"), QStringLiteral("ɪ"), QStringLiteral("i"));
    // A pair is the same item whichever order its two symbols are given in.
    EXPECT_EQ(pair, PracticeItem::pair(QStringLiteral("Vow"), QStringLiteral("i"), QStringLiteral("ɪ")));
    QSet<QString> seen;
    // Eight drill numbers cover all eight drills: four AX and four ABX. In AX the right answer is
    // same or different; in ABX it is A when the third sound matches the first, otherwise B.
    for (int n = 0; n < 8; ++n) {
        const DiscriminationDrill d = DiscriminationDrill::make(pair, n);
        seen << d.modeName() + QLatin1Char(' ') + d.played.join(QLatin1Char(' '));
        ASSERT_EQ(d.played.size(), d.mode == DiscriminationDrill::Mode::SameDifferent ? 2 : 3);
        if (d.mode == DiscriminationDrill::Mode::SameDifferent)
            EXPECT_EQ(d.right, d.played[0] == d.played[1] ? QStringLiteral("same") : QStringLiteral("different"));
        else
            EXPECT_EQ(d.right, d.played[2] == d.played[0] ? QStringLiteral("A") : QStringLiteral("B"));
        EXPECT_TRUE(d.answers().contains(d.right));
    }
    const QSet<QString> expected = {"AX i ɪ", "AX ɪ i", "AX i i", "AX ɪ ɪ", "ABX i ɪ i", "ABX i ɪ ɪ", "ABX ɪ i i", "ABX ɪ i ɪ"};
    EXPECT_EQ(seen, expected);
}

// Drills through a session on a real history file: the answers land in the
// history and what was played with the right answer beside them.
TEST(PracticeSession, DrillAnswersAreKeptWithWhatWasPlayed)
{
    QTemporaryDir dir;
    TestHistory history(dir.filePath(QStringLiteral("TestHistory.sqlite")));
    ASSERT_TRUE(history.isOpen());
    // The learner knows the front vowels but took i for ɪ three times.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Every non-empty vowel is answered right twice. Then ɪ is taken for i three times and
    // answered right twice, which makes the i/ɪ pair the confusion to drill.
    for (const QString &s : PracticeSession::chartSymbols(QStringLiteral("Vow")))
        if (!s.isEmpty()) {
            history.append(chartAnswer(s, s, now - 60000, QStringLiteral("AllVow")));
            history.append(chartAnswer(s, s, now - 59000, QStringLiteral("AllVow")));
        }
    for (int i = 0; i < 3; ++i)
        history.append(chartAnswer(QStringLiteral("ɪ"), QStringLiteral("i"), now - 50000 + i, QStringLiteral("AllVow")));
    for (int i = 0; i < 2; ++i)
        history.append(chartAnswer(QStringLiteral("ɪ"), QStringLiteral("ɪ"), now - 40000 + i, QStringLiteral("AllVow")));

    PracticeStore store(history);
    PracticeSession session(store, PracticeSession::sounds({QStringLiteral("FrontVow")}), 16);
    QStringList givenAnswers;
    int drillsAsked = 0;
    while (!session.finished()) {
        const PracticeSession::Question &q = session.next();
        ASSERT_TRUE(q.isValid());
        if (!q.isDrill()) {
            EXPECT_TRUE(session.answer(q.sound.symbol));
            continue;
        }
        // The first drill must come before any other question has been asked.
        if (drillsAsked == 0)
            EXPECT_EQ(session.asked(), 0) << "the confused pair first";
        EXPECT_EQ(q.choice.item.item, QStringLiteral("i|ɪ"));
        ASSERT_EQ(q.samples.size(), q.drill.played.size());
        // Each played symbol must map to its own sample: i to one file, ɪ to the other.
        for (int k = 0; k < q.samples.size(); ++k)
            EXPECT_EQ(q.samples[k], q.drill.played[k] == QStringLiteral("i") ? QStringLiteral("Vow-00W.wav")
                                                                             : QStringLiteral("Vow-06W.wav"));
        // Right, wrong, right, wrong...
        const bool right = drillsAsked % 2 == 0;
        // For a wrong answer, the XOR with 1 picks the other answer of the right one's pair of
        // places. With same and different at 0 and 1, a right answer of 0 gives 1.
        const QString given = right ? q.drill.right : q.drill.answers().at(q.drill.answers().indexOf(q.drill.right) ^ 1);
        EXPECT_EQ(session.answer(given), right);
        givenAnswers << given;
        ++drillsAsked;
    }
    ASSERT_GE(drillsAsked, 3) << "the pair comes back while it is being learnt";

    // The store and the history file must each hold one row per drill, in the order asked.
    const QVector<PracticeStore::DrillRow> rows = store.drills();
    ASSERT_EQ(rows.size(), drillsAsked);
    const QVector<TestAnswerRecord> drills = history.read(PracticeLedger::kDiscrimination);
    ASSERT_EQ(drills.size(), drillsAsked);
    QStringList modes;
    for (int i = 0; i < drillsAsked; ++i) {
        EXPECT_EQ(rows[i].pair, QStringLiteral("i|ɪ"));
        EXPECT_EQ(rows[i].given, givenAnswers[i]);
        EXPECT_EQ(rows[i].correct, i % 2 == 0);
        EXPECT_EQ(rows[i].correct, rows[i].given == rows[i].right);
        EXPECT_EQ(drills[i].source, QStringLiteral("FrontVow"));
        EXPECT_EQ(drills[i].correct, i % 2 == 0);
        modes << rows[i].mode + QLatin1Char(' ') + rows[i].played.join(QLatin1Char(' '));
    }
    const QStringList expected = {"AX i ɪ", "ABX i ɪ i", "AX ɪ i", "ABX i ɪ ɪ", "AX i i", "ABX ɪ i i"};
    // Only as many expected entries as drills were asked are compared.
    EXPECT_EQ(modes, expected.mid(0, modes.size())) << "AX and ABX by turns, the pair in both orders";
    // A new ledger from the file knows the drill as an item of its own.
    const PracticeLedger reloaded = store.load();
    const PracticeRecord *drilled = reloaded.find(PracticeItem::pair(QStringLiteral("Vow"), QStringLiteral("i"), QStringLiteral("ɪ")));
    ASSERT_TRUE(drilled);
    EXPECT_EQ(drilled->asked, drillsAsked);
    EXPECT_EQ(drilled->right, (drillsAsked + 1) / 2);
}

} // namespace
