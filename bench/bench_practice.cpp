// Practice against the random order of the chart test, on a simulated
// learner, and the time the scheduler takes to pick with 100,000 answers in
// the history.
//
// The simulated learner, per sound i of the set:
//   - a memory strength s_i in days (none before the sound is first heard)
//     and the time it was last practised;
//   - memory m_i(t) = exp(-(t - last_i) / s_i): it fades with time;
//   - neighbours N_i: the sounds of the set within feature distance 25
//     (PhoneticFeatures: voicing, place, manner), the ones it is confused with;
//   - chance of a right answer p_i = m_i + (1 - m_i) / (1 + |N_i|): recalled,
//     or guessed among the sound and its neighbours (a wrong guess is a
//     neighbour, which is what the learner's confusion table then shows).
// After each answer the right sound is shown (as the tests do), and:
//   - first hearing: s_i = 10 minutes;
//   - recalled: s_i grows by a factor 1 + g_i (0.2 + 3 (1 - m_i)): practice
//     pays most when the sound had begun to fade (spacing), and a sound with
//     many near neighbours is learnt more slowly, g_i = 2 / (1 + |N_i| / 2);
//   - not recalled: the feedback still teaches a little, 1 + 0.2 g_i;
//   - a drill on a pair (AX or ABX) works on both sounds at half that gain.
// Accuracy on the whole set = the mean of p_i at a moment (what a full test
// would score). Each item takes 10 s; three 20-item sessions a day (9:00,
// 13:00, 18:00). Random order: each item drawn uniformly from the set, as the
// chart test draws. "Reached": accuracy >= 90 % at the end of a session;
// "held": still >= 90 % a week later, at the start of that day's session,
// with one 20-item session a day in between.
#include "listening/IntroductionOrder.h"
#include "listening/PhoneticFeatures.h"
#include "listening/PracticeLedger.h"
#include "listening/PracticeScheduler.h"
#include "listening/PracticeSession.h"
#include "listening/PracticeStore.h"
#include "listening/TestHistory.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace {

constexpr double kMinute = 1.0 / 1440;
constexpr double kFirst = 10 * kMinute;
constexpr double kItemDays = 10.0 / 86400;
constexpr int kSession = 20;
constexpr qint64 kEpochMs = 1760000000000;
constexpr int kMaxItems = 6000;

struct Learner {
    struct Sound {
        double strength = 0;
        double last = 0;
        QVector<int> neighbours;
        double gain = 0;
    };
    QStringList symbols;
    QVector<Sound> sounds;

    Learner(const QStringList &set, const QStringList &known) : symbols(set), sounds(set.size())
    {
        for (int i = 0; i < set.size(); ++i) {
            if (known.contains(set[i]))
                sounds[i].strength = 365; // a sound of the learner's own language
            for (int j = 0; j < set.size(); ++j)
                if (i != j && PhoneticFeatures::distance(set[i], set[j]) <= 25)
                    sounds[i].neighbours << j;
            sounds[i].gain = 2.0 / (1 + 0.5 * sounds[i].neighbours.size());
        }
    }
    double memory(int i, double t) const
    {
        const Sound &s = sounds[i];
        return s.strength <= 0 ? 0 : std::exp(-(t - s.last) / s.strength);
    }
    double chance(int i, double t) const { return memory(i, t) + (1 - memory(i, t)) / (1 + sounds[i].neighbours.size()); }
    double accuracy(double t) const
    {
        double sum = 0;
        for (int i = 0; i < sounds.size(); ++i)
            sum += chance(i, t);
        return sum / sounds.size();
    }
    void learn(int i, double t, bool recalled, double factor)
    {
        Sound &s = sounds[i];
        const double m = memory(i, t);
        if (s.strength <= 0)
            s.strength = kFirst;
        else if (recalled)
            s.strength *= 1 + factor * s.gain * (0.2 + 3 * (1 - m));
        else
            s.strength *= 1 + factor * s.gain * 0.2;
        s.last = t;
    }
    // Answers sound i at time t: the symbol chosen; learns from the feedback.
    int identify(int i, double t, std::mt19937 &rng)
    {
        std::uniform_real_distribution<double> u(0, 1);
        const bool recalled = u(rng) < memory(i, t);
        int given = i;
        if (!recalled) {
            const QVector<int> &n = sounds[i].neighbours;
            const int k = int(u(rng) * (n.size() + 1));
            given = k < n.size() ? n[k] : i;
        }
        learn(i, t, recalled, 1);
        return given;
    }
    bool discriminate(int a, int b, double t, std::mt19937 &rng)
    {
        std::uniform_real_distribution<double> u(0, 1);
        const bool ra = u(rng) < memory(a, t), rb = u(rng) < memory(b, t);
        learn(a, t, ra, 0.5);
        learn(b, t, rb, 0.5);
        return ra || rb || u(rng) < 0.5;
    }
};

// The days' session starts: 9:00, 13:00, 18:00.
double sessionStart(int n) { return n / 3 + (n % 3 == 0 ? 9.0 : n % 3 == 1 ? 13.0 : 18.0) / 24; }

struct Outcome {
    int items = kMaxItems; // to reach 90 %
    double weekLater = 0;
};

// A strategy picks the next sound (or pair) at a time and hears the answer.
struct Strategy {
    virtual ~Strategy() = default;
    virtual void item(Learner &learner, double t, std::mt19937 &rng) = 0;
};

struct RandomOrder : Strategy {
    void item(Learner &learner, double t, std::mt19937 &rng) override
    {
        learner.identify(int(std::uniform_int_distribution<int>(0, learner.symbols.size() - 1)(rng)), t, rng);
    }
};

struct Scheduled : Strategy {
    PracticeLedger ledger;
    PracticeScheduler scheduler;
    QHash<QString, int> index;

    static QVector<PracticeItem> pool(const QStringList &symbols)
    {
        QVector<PracticeItem> p;
        for (const QString &s : IntroductionOrder::order(symbols))
            p.append(PracticeItem::sound(QStringLiteral("Con"), s));
        return p;
    }

    explicit Scheduled(const QStringList &symbols) : scheduler(ledger, pool(symbols))
    {
        for (int i = 0; i < symbols.size(); ++i)
            index.insert(symbols[i], i);
    }
    void item(Learner &learner, double t, std::mt19937 &rng) override
    {
        const qint64 ms = kEpochMs + qint64(t * MemoryModel::kMsPerDay);
        const PracticeScheduler::Choice c = scheduler.next(ms);
        TestAnswerRecord r;
        r.time = QDateTime::fromMSecsSinceEpoch(ms + 5000, Qt::UTC);
        r.runStarted = r.time;
        r.source = QStringLiteral("AllCon");
        r.item = c.item.item;
        if (c.item.kind == PracticeItem::Kind::Discriminate) {
            r.kind = PracticeLedger::kDiscrimination;
            r.correct = learner.discriminate(index.value(c.item.first()), index.value(c.item.second()), t, rng);
        } else {
            r.kind = TestAnswerRecord::kChart;
            const int i = index.value(c.item.item);
            r.answer = learner.symbols[learner.identify(i, t, rng)];
            r.correct = r.answer == r.item;
        }
        ledger.add(r);
    }
};

template <class Make> Outcome simulate(const QStringList &set, const QStringList &known, unsigned seed, Make make)
{
    std::mt19937 rng(seed);
    Learner learner(set, known);
    auto strategy = make();
    Outcome o;
    int items = 0;
    int session = 0;
    for (; items < kMaxItems; ++session) {
        double t = sessionStart(session);
        for (int k = 0; k < kSession; ++k, t += kItemDays)
            strategy->item(learner, t, rng);
        items += kSession;
        if (learner.accuracy(t) >= 0.9) {
            o.items = items;
            break;
        }
    }
    // A week on, one session a day (at the first of the day's times).
    const int day = session / 3 + 1;
    for (int d = 0; d < 7; ++d) {
        double t = day + d + 9.0 / 24;
        if (d == 6) {
            o.weekLater = learner.accuracy(t);
            break;
        }
        for (int k = 0; k < kSession; ++k, t += kItemDays)
            strategy->item(learner, t, rng);
    }
    return o;
}

template <class T> T median(QVector<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A history of 100,000 answers over all consonants and vowels of two
// months, written in one transaction on the history's own connection.
void fillHistory(TestHistory &history, int count)
{
    const QVector<PracticeSound> sounds = PracticeSession::sounds({QStringLiteral("AllCon"), QStringLiteral("AllVow")});
    QSqlDatabase db = QSqlDatabase::database(history.connectionName(), false);
    db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO answers(time, run, kind, source, item, answer, correct, response_ms,"
                             " item_sound, answer_sound, attempt) VALUES(?,?,?,?,?,?,?,?,?,?,1)"));
    std::mt19937 rng(7);
    const qint64 start = QDateTime::currentMSecsSinceEpoch() - 60 * qint64(MemoryModel::kMsPerDay);
    for (int i = 0; i < count; ++i) {
        const PracticeSound &s = sounds[int(rng() % sounds.size())];
        const bool right = rng() % 4 != 0;
        const PracticeSound &given = right ? s : sounds[int(rng() % sounds.size())];
        const qint64 at = start + qint64(i) * 50000;
        q.addBindValue(at);
        q.addBindValue(at - at % 3600000);
        q.addBindValue(TestAnswerRecord::kChart);
        q.addBindValue(s.group);
        q.addBindValue(s.symbol);
        q.addBindValue(given.symbol);
        q.addBindValue(given.symbol == s.symbol ? 1 : 0);
        q.addBindValue(1500);
        q.addBindValue(s.sample);
        q.addBindValue(given.sample);
        q.exec();
    }
    db.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // The 40 sounds: the consonant chart's plosives, nasals, trills, taps and
    // the first fricatives (cells 0 to 39), near neighbours among them.
    QStringList set = PracticeSession::chartSymbols(QStringLiteral("Con")).mid(0, 40);
    set.removeAll(QString());
    std::printf("Sound set (%lld): %s\n", qlonglong(set.size()), qPrintable(set.join(QLatin1Char(' '))));

    const int kRuns = argc > 1 ? std::max(1, atoi(argv[1])) : 31;
    // The learner speaks English: its consonants of the set are known from the start.
    const QStringList english = QString::fromUtf8("p b t d k ɡ m n ŋ f v θ ð s z ʃ ʒ").split(QLatin1Char(' '));
    bool half = false, held = false;
    for (const QStringList &known : {english, QStringList()}) {
        QVector<int> randomItems, scheduledItems;
        QVector<double> randomWeek, scheduledWeek;
        for (unsigned seed = 1; seed <= unsigned(kRuns); ++seed) {
            const Outcome r = simulate(set, known, seed, [] { return std::make_unique<RandomOrder>(); });
            const Outcome s = simulate(set, known, seed, [&] { return std::make_unique<Scheduled>(set); });
            randomItems << r.items;
            randomWeek << r.weekLater;
            scheduledItems << s.items;
            scheduledWeek << s.weekLater;
        }
        const int mr = median(randomItems), ms = median(scheduledItems);
        const double wr = median(randomWeek), ws = median(scheduledWeek);
        std::printf("%s\n", known.isEmpty() ? "A learner who knows none of the sounds (no goal, for comparison):"
                                             : "An English-speaking learner (knows 17 of the 40 sounds):");
        std::printf("  items to reach 90 %% on the whole set (median of %d seeded runs): random order %d, practice %d"
                    " (%.2f of random)\n", kRuns, mr, ms, double(ms) / mr);
        std::printf("  a week later (one session a day): random order %.1f %%, practice %.1f %%\n", 100 * wr, 100 * ws);
        if (!known.isEmpty()) {
            half = ms <= mr / 2 && ms < kMaxItems;
            held = ws >= 0.9;
        }
    }
    std::printf("GOAL practice reaches 90 %% in at most half the items of random order: %s\n", half ? "HOLDS" : "FAILS");
    std::printf("GOAL practice holds 90 %% a week later: %s\n", held ? "HOLDS" : "FAILS");

    // Picking with 100,000 answers in the history.
    QTemporaryDir dir;
    TestHistory history(dir.filePath(QStringLiteral("TestHistory.sqlite")));
    fillHistory(history, 100000);
    PracticeStore store(history);
    QElapsedTimer timer;
    timer.start();
    PracticeSession session(store, PracticeSession::sounds({QStringLiteral("AllCon"), QStringLiteral("AllVow")}), 1000);
    const double loadMs = timer.nsecsElapsed() / 1e6;
    QVector<double> picks;
    for (int i = 0; i < 200; ++i) {
        timer.restart();
        const PracticeSession::Question &q = session.next();
        picks << timer.nsecsElapsed() / 1e6;
        session.answer(q.isDrill() ? q.drill.right : q.sound.symbol);
    }
    const double worst = *std::max_element(picks.begin(), picks.end());
    // The machine is shared: one pick in a few hundred waits for the CPU.
    QVector<double> sorted = picks;
    std::sort(sorted.begin(), sorted.end());
    const double p95 = sorted[sorted.size() * 95 / 100];
    std::printf("History of %d answers: loaded and the ledger derived in %.0f ms; next item picked in %.3f ms (median),"
                " %.3f ms (95th percentile), %.3f ms (worst of %lld)\n",
                session.ledger().answers(), loadMs, median(picks), p95, worst, qlonglong(picks.size()));
    std::printf("GOAL next-item pick under 5 ms at 100,000 answers (95th percentile): %s\n", p95 < 5.0 ? "HOLDS" : "FAILS");
    return 0;
}
