#pragma once
// A short practice session over the learner's chosen test groups: the
// scheduler chooses each item from the history, a sound is answered by its
// symbol (a click on the chart), a drill by its answer; every answer goes to
// the history at once.
#include <QDateTime>
#include <QStringList>
#include <QVector>
#include <functional>

#include "listening/DiscriminationDrill.h"
#include "listening/PracticeLedger.h"
#include "listening/PracticeScheduler.h"

class PracticeStore;

// A sound a session can ask: its group, chart cell, symbol and sample.
struct PracticeSound {
    QString group;
    QString chart; // "Con" or "Vow"
    int cell = -1;
    QString symbol;
    QString sample; // the sample's file name under the sound folder
};

class PracticeSession {
public:
    static constexpr int kDefaultLength = 20;

    struct Question {
        PracticeScheduler::Choice choice;
        PracticeSound sound;       // a sound to identify
        DiscriminationDrill drill; // or a drill
        QStringList samples;       // what plays, in order
        bool isDrill() const { return choice.item.kind == PracticeItem::Kind::Discriminate; }
        bool isValid() const { return choice.isValid(); }
    };

    // The sounds of the groups that have a sample (all when sampleExists is
    // not given), each chart's sound once, in introduction order.
    static QVector<PracticeSound> sounds(const QStringList &groups,
                                         const std::function<bool(const QString &)> &sampleExists = {});
    // The symbols of a chart's cells ("Con", "Vow"), from its description.
    static QStringList chartSymbols(const QString &chart);

    PracticeSession(PracticeStore &store, const QVector<PracticeSound> &sounds, int length = kDefaultLength);

    // The wall clock the answers are stamped with (tests set their own).
    void setNow(std::function<QDateTime()> now) { m_now = std::move(now); }

    int length() const { return m_length; }
    int asked() const { return m_asked; }
    int right() const { return m_right; }
    bool finished() const { return m_asked >= m_length || m_noMore; }
    const Question &current() const { return m_current; }
    bool answered() const { return m_answered; }
    const PracticeLedger &ledger() const { return m_ledger; }
    const PracticeScheduler &scheduler() const { return m_scheduler; }

    // Draws the next item (invalid when the session is over); its time
    // starts now on the program's clock.
    const Question &next();
    // The learner's answer to the item asked: a symbol for a sound, one of
    // the drill's answers for a drill; "" when none came. Recorded in the
    // history; true when right. A second answer to the same item is ignored.
    bool answer(const QString &given);
    QString lastError() const { return m_error; }

private:
    const PracticeSound *soundOf(const PracticeItem &item) const;

    PracticeStore &m_store;
    PracticeLedger m_ledger;
    QVector<PracticeSound> m_sounds;
    PracticeScheduler m_scheduler;
    std::function<QDateTime()> m_now;
    QDateTime m_started;
    Question m_current;
    QHash<PracticeItem, int> m_drills; // drills given per pair, for their variants
    qint64 m_askedAtMs = 0;
    int m_length;
    int m_asked = 0;
    int m_right = 0;
    bool m_answered = false;
    bool m_noMore = false;
    QString m_error;
};
