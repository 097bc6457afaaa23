#include "listening/WordTestRun.h"

#include "foundation/Clock.h"
#include "foundation/ApplicationContext.h"
#include "listening/PhoneticFeatures.h"
#include "listening/TranscriptionSymbols.h"
#include "listening/WordTestList.h"
#include "listening/TestSession.h"

#include <QVector>
#include <climits>

const QString WordTestRun::kNoSoundInCategory = QStringLiteral("No valid sound files found for this category.");

namespace {
// A uniform draw of 0 .. n-1 from the program's one generator. It is never
// reseeded here: two draws within one clock tick must differ as any two do.
int Draw(int n) { return qMin(int(Rnd() * n), n - 1); }
} // namespace

WordTestRun::WordTestRun(WordTestList &list) : m_list(list) {}

void WordTestRun::Begin()
{
    End();
    m_runStarted = QDateTime::currentDateTime();
}

void WordTestRun::End()
{
    m_asked.reset();
    m_verified = false;
}

QString WordTestRun::PhoneticLine(const QString &sCell)
{
    const qsizetype br = sCell.lastIndexOf(QLatin1Char('\n'));
    return br < 0 ? sCell : sCell.mid(br + 1);
}

QString WordTestRun::PitchLine(const QString &sCell)
{
    const qsizetype br = sCell.indexOf(QLatin1Char('\n'));
    return br < 0 ? QString() : sCell.left(br).trimmed();
}

WordTestRun::Judged WordTestRun::JudgedForms(const QString &sCell, const QString &sTyped)
{
    const QString pitch = TranscriptionAlignment::Prepared(PitchLine(sCell));
    Judged j{TranscriptionAlignment::Prepared(PhoneticLine(sCell)) + pitch, TranscriptionAlignment::Prepared(sTyped)};
    if (pitch.isEmpty())
        return j;
    // The learner may write the tones before the word, as the grid shows
    // them, or after it: they are judged as one line after the word.
    QString rest, tones;
    for (const QString &symbol : TranscriptionSymbols::Split(j.Typed))
        (PhoneticFeatures::IsToneLetter(symbol.toUcs4().value(0)) ? tones : rest) += symbol;
    j.Typed = TranscriptionAlignment::Prepared(rest) + tones;
    return j;
}

QVector<int> WordTestRun::PlayableRows() const
{
    QVector<int> rows;
    for (int r = 0, n = m_list.RowCount(); r < n; ++r)
        if (m_list.RowPlayable(r))
            rows.append(r);
    return rows;
}

bool WordTestRun::ShowAnotherCategoryWithSound(int iShown)
{
    // Each other category is tried at most once, in random order: the first
    // with sound is a uniform choice among those that have some.
    QVector<int> others;
    for (int p = 1, n = m_list.CategoryCount(); p <= n; ++p)
        if (p != iShown)
            others.append(p);
    while (!others.isEmpty()) {
        m_list.ShowCategory(others.takeAt(Draw(int(others.size()))));
        if (!PlayableRows().isEmpty())
            return true;
    }
    if (iShown > 0)
        m_list.ShowCategory(iShown);
    return false;
}

WordTestRun::Outcome WordTestRun::DrawWord(int iCategoryMode)
{
    const bool random = iCategoryMode == 1;
    if (!random && PlayableRows().isEmpty()) {
        End(); // the grid shows another category now: nothing to replay or verify
        return Outcome::NoSoundInCategory;
    }
    const std::optional<Asked> previous = m_asked;
    const bool moved = !random || ShowAnotherCategoryWithSound(m_list.ShownCategory());
    QVector<int> rows = PlayableRows();
    if (rows.isEmpty()) {
        End();
        return Outcome::NoSoundInList;
    }
    // Another word than the one just asked, when its category is on show and
    // has another; a category with one word with sound plays that one again.
    const int category = m_list.ShownCategory();
    if (previous && previous->category == category && rows.size() > 1)
        rows.removeOne(previous->row);
    const int row = rows[Draw(int(rows.size()))];
    m_list.MakeCurrent(row);
    giTestItem = int16_t(row);
    m_asked = Asked{category, row, m_list.Transcription(row), m_list.SoundFile(row), TheClock().NowMs()};
    m_verified = false;
    return moved ? Outcome::Drawn : Outcome::DrawnFromSameCategory;
}

void WordTestRun::PlayWord()
{
    if (!m_asked)
        return;
    // The learner may have looked at another category meanwhile.
    if (m_list.ShownCategory() != m_asked->category)
        m_list.ShowCategory(m_asked->category);
    m_list.MakeCurrent(m_asked->row);
    m_list.PlayCurrent();
}

std::optional<WordTestRun::Verification> WordTestRun::Verify(const QString &sTyped)
{
    if (!CanVerify())
        return std::nullopt;
    m_verified = true;
    const Judged judged = JudgedForms(m_asked->transcription, sTyped);
    Verification v{m_asked->transcription, TranscriptionAlignment(judged.Correct, judged.Typed)};
    if (m_keepScore && m_scoreSink) {
        TestAnswerRecord a;
        a.Time = QDateTime::currentDateTime();
        a.RunStarted = m_runStarted;
        a.Kind = TestAnswerRecord::kWordList;
        a.Source = m_list.ListTitle();
        a.Item = judged.Correct;
        a.Answer = judged.Typed;
        a.Correct = v.Alignment.Exact();
        a.ResponseMs = int(qMin<qint64>(TheClock().NowMs() - m_asked->playedAtMs, INT_MAX));
        a.ItemSound = m_asked->soundFile;
        m_scoreSink(a);
    }
    return v;
}
