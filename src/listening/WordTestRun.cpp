#include "listening/WordTestRun.h"

#include "foundation/Clock.h"
#include "foundation/ApplicationContext.h"
#include "listening/PhoneticFeatures.h"
#include "listening/TranscriptionSymbols.h"
#include "listening/WordTestList.h"

#include <QVector>
#include <climits>

const QString WordTestRun::kNoSoundInCategory = QStringLiteral("No valid sound files found for this category.");

namespace {
// A uniform draw of 0 .. n-1 from the program's one generator. It is never
// reseeded here: two draws within one clock tick must differ as any two do.
int draw(int n) { return qMin(int(rnd() * n), n - 1); }
} // namespace

WordTestRun::WordTestRun(WordTestList &list) : m_list(list) {}

void WordTestRun::begin()
{
    end();
    m_runStarted = QDateTime::currentDateTime();
}

void WordTestRun::end()
{
    m_asked.reset();
    m_verified = false;
}

QString WordTestRun::phoneticLine(const QString &cell)
{
    const qsizetype br = cell.lastIndexOf(QLatin1Char('\n'));
    return br < 0 ? cell : cell.mid(br + 1);
}

QString WordTestRun::pitchLine(const QString &cell)
{
    const qsizetype br = cell.indexOf(QLatin1Char('\n'));
    return br < 0 ? QString() : cell.left(br).trimmed();
}

WordTestRun::Judged WordTestRun::judgedForms(const QString &cell, const QString &typed)
{
    const QString pitch = TranscriptionAlignment::prepared(pitchLine(cell));
    Judged j{TranscriptionAlignment::prepared(phoneticLine(cell)) + pitch, TranscriptionAlignment::prepared(typed)};
    if (pitch.isEmpty())
        return j;
    // The learner may write the tones before the word, as the grid shows
    // them, or after it: they are judged as one line after the word.
    QString rest, tones;
    for (const QString &symbol : TranscriptionSymbols::split(j.typed))
        (PhoneticFeatures::isToneLetter(symbol.toUcs4().value(0)) ? tones : rest) += symbol;
    j.typed = TranscriptionAlignment::prepared(rest) + tones;
    return j;
}

QVector<int> WordTestRun::playableRows() const
{
    QVector<int> rows;
    for (int r = 0, n = m_list.rowCount(); r < n; ++r)
        if (m_list.rowPlayable(r))
            rows.append(r);
    return rows;
}

bool WordTestRun::showAnotherCategoryWithSound(int shown)
{
    // Each other category is tried at most once, in random order: the first
    // with sound is a uniform choice among those that have some.
    QVector<int> others;
    for (int p = 1, n = m_list.categoryCount(); p <= n; ++p)
        if (p != shown)
            others.append(p);
    while (!others.isEmpty()) {
        m_list.showCategory(others.takeAt(draw(int(others.size()))));
        if (!playableRows().isEmpty())
            return true;
    }
    if (shown > 0)
        m_list.showCategory(shown);
    return false;
}

WordTestRun::Outcome WordTestRun::drawWord(int categoryMode)
{
    const bool random = categoryMode == 1;
    if (!random && playableRows().isEmpty()) {
        end(); // the grid shows another category now: nothing to replay or verify
        return Outcome::NoSoundInCategory;
    }
    const std::optional<Asked> previous = m_asked;
    const bool moved = !random || showAnotherCategoryWithSound(m_list.shownCategory());
    QVector<int> rows = playableRows();
    if (rows.isEmpty()) {
        end();
        return Outcome::NoSoundInList;
    }
    // Another word than the one just asked, when its category is on show and
    // has another; a category with one word with sound plays that one again.
    const int category = m_list.shownCategory();
    if (previous && previous->category == category && rows.size() > 1)
        rows.removeOne(previous->row);
    const int row = rows[draw(int(rows.size()))];
    m_list.makeCurrent(row);
    m_asked = Asked{category, row, m_list.transcription(row), m_list.soundFile(row), theClock().nowMs()};
    m_verified = false;
    return moved ? Outcome::Drawn : Outcome::DrawnFromSameCategory;
}

void WordTestRun::playWord()
{
    if (!m_asked)
        return;
    // The learner may have looked at another category meanwhile.
    if (m_list.shownCategory() != m_asked->category)
        m_list.showCategory(m_asked->category);
    m_list.makeCurrent(m_asked->row);
    m_list.playCurrent();
}

std::optional<WordTestRun::Verification> WordTestRun::verify(const QString &typed)
{
    if (!canVerify())
        return std::nullopt;
    m_verified = true;
    const Judged judged = judgedForms(m_asked->transcription, typed);
    Verification v{m_asked->transcription, TranscriptionAlignment(judged.correct, judged.typed)};
    if (m_keepScore && m_scoreSink) {
        TestAnswerRecord a;
        a.time = QDateTime::currentDateTime();
        a.runStarted = m_runStarted;
        a.kind = TestAnswerRecord::kWordList;
        a.source = m_list.listTitle();
        a.item = judged.correct;
        a.answer = judged.typed;
        a.correct = v.alignment.exact();
        a.responseMs = int(qMin<qint64>(theClock().nowMs() - m_asked->playedAtMs, INT_MAX));
        a.itemSound = m_asked->soundFile;
        m_scoreSink(a);
    }
    return v;
}
