/*
 * Runs a practice dialog on one stacked widget with three pages: setup (index 0), the running
 * session (index 1) and the end score (index 2). start reads the ticked groups and keeps only the
 * sounds whose samples exist. It builds a PracticeSession over the window's own PracticeStore and
 * calls ask. ask takes the session's next question, shows either the chart canvas or the two drill
 * buttons, and plays the samples. A cell click or drill button goes to answered, which records the
 * answer, shows feedback and starts the single-shot timer whose timeout calls ask again; an
 * invalid question ends on the score page.
 */
#include "listening/ui/PracticeWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "audio/WaveDevice.h"
#include "charts/ChartDescription.h"
#include "charts/ui/ChartCanvas.h"
#include "foundation/ApplicationContext.h"
#include "foundation/ClockTimer.h"
#include "foundation/Pause.h"
#include "listening/PracticeStore.h"
#include "listening/TestGroups.h"
#include "listening/ui/TestControl.h"

PracticeWindow::PracticeWindow(TestHistory &history, const QString &group, QWidget *parent)
    : QDialog(parent), m_ownStore(std::make_unique<PracticeStore>(history))
{
    // Sessions are built on *m_store, and m_session is declared after m_ownStore, so the session
    // is destroyed before the store it uses.
    m_store = m_ownStore.get();
    setObjectName(QStringLiteral("practiceWindow"));
    setWindowTitle(QStringLiteral("Practice"));
    pages = new QStackedWidget(this);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(pages);

    // The choice: which groups, how many items.
    auto *setup = new QWidget;
    auto *setupLayout = new QVBoxLayout(setup);
    setupLayout->addWidget(new QLabel(QStringLiteral("Practise the sounds of:")));
    groupList = new QListWidget;
    // One checkable item per test group: its caption without the '&' mnemonic markers, and its
    // group name in Qt::UserRole for start to read back. Only the group passed in starts ticked.
    for (int i = 0; i < testGroupNames().size(); ++i) {
        auto *item = new QListWidgetItem(testGroupCaption(i).remove(QLatin1Char('&')), groupList);
        item->setData(Qt::UserRole, testGroupNames()[i]);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(testGroupNames()[i] == group ? Qt::Checked : Qt::Unchecked);
    }
    setupLayout->addWidget(groupList);
    auto *lengthRow = new QHBoxLayout;
    lengthRow->addWidget(new QLabel(QStringLiteral("Items:")));
    lengthSpin = new QSpinBox;
    // A session is 1 to 200 items long and starts at the session's default length.
    lengthSpin->setRange(1, 200);
    lengthSpin->setValue(PracticeSession::kDefaultLength);
    lengthRow->addWidget(lengthSpin);
    lengthRow->addStretch();
    startButton = new QPushButton(QStringLiteral("&Start"));
    startButton->setDefault(true);
    lengthRow->addWidget(startButton);
    setupLayout->addLayout(lengthRow);
    setupMessage = new QLabel;
    setupMessage->setWordWrap(true);
    setupLayout->addWidget(setupMessage);
    pages->addWidget(setup);

    // The session: the item, the chart or the drill's buttons, the feedback.
    auto *run = new QWidget;
    auto *runLayout = new QVBoxLayout(run);
    progressLabel = new QLabel;
    questionLabel = new QLabel;
    // The question uses 1.2 times the dialog font's point size, built by a lambda called on the
    // spot.
    questionLabel->setFont([this] { QFont f = font(); f.setPointSizeF(f.pointSizeF() * 1.2); return f; }());
    questionLabel->setWordWrap(true);
    canvas = new ChartCanvas;
    // A drill's answers where the chart stands for a sound.
    auto *drillPanel = new QWidget;
    auto *drillLayout = new QHBoxLayout(drillPanel);
    drillLayout->addStretch();
    QFont big = font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    // The loop binds by reference so the array itself holds the new buttons. Their captions and
    // answers are set per question in ask.
    for (auto *&b : answerButton) {
        b = new QPushButton;
        b->setFont(big);
        b->setMinimumSize(160, 64);
        drillLayout->addWidget(b);
    }
    drillLayout->addStretch();
    // Index 0 is the canvas and index 1 the drill panel; ask picks between them by these indices.
    answerStack = new QStackedWidget;
    answerStack->addWidget(canvas);
    answerStack->addWidget(drillPanel);
    auto *buttons = new QHBoxLayout;
    feedbackLabel = new QLabel;
    feedbackLabel->setObjectName(QStringLiteral("practiceFeedback"));
    playAgainButton = new QPushButton(QStringLiteral("&Play again"));
    buttons->addWidget(feedbackLabel, 1);
    buttons->addWidget(playAgainButton);
    runLayout->addWidget(progressLabel);
    runLayout->addWidget(questionLabel);
    runLayout->addWidget(answerStack, 1);
    runLayout->addLayout(buttons);
    pages->addWidget(run);

    // The end: the score, again, the progress.
    auto *end = new QWidget;
    auto *endLayout = new QVBoxLayout(end);
    endLayout->addStretch();
    auto *endButtons = new QHBoxLayout;
    againButton = new QPushButton(QStringLiteral("Practise &again"));
    progressButton = new QPushButton(QStringLiteral("P&rogress..."));
    endButtons->addStretch();
    endButtons->addWidget(againButton);
    endButtons->addWidget(progressButton);
    endLayout->addLayout(endButtons);
    // The page order (setup 0, run 1, end 2) is what start, ask and the Again button rely on.
    pages->addWidget(end);

    // Single-shot: each answer starts it once, and its timeout asks the next item.
    m_next = new ClockTimer(this);
    m_next->setSingleShot(true);
    connect(m_next, &ClockTimer::timeout, this, &PracticeWindow::ask);
    connect(startButton, &QPushButton::clicked, this, &PracticeWindow::start);
    // Again returns to setup but keeps the old session; the next start replaces it.
    connect(againButton, &QPushButton::clicked, this, [this] { pages->setCurrentIndex(0); });
    connect(progressButton, &QPushButton::clicked, this, &PracticeWindow::progressRequested);
    connect(playAgainButton, &QPushButton::clicked, this, &PracticeWindow::play);
    // A cell index maps to the symbol at the same index in the current chart's symbol list; a cell
    // beyond that list answers nothing.
    connect(canvas, &ChartCanvas::cellClicked, this, [this](int cell) {
        const QStringList symbols = PracticeSession::chartSymbols(m_chart);
        if (cell >= 0 && cell < symbols.size())
            answered(symbols[cell]);
    });
    for (QPushButton *b : answerButton)
        connect(b, &QPushButton::clicked, this, [this, b] { answered(b->property("answer").toString()); });
    resize(760, 560);
}

PracticeWindow::~PracticeWindow() = default;

void PracticeWindow::start()
{
    QStringList groups;
    for (int i = 0; i < groupList->count(); ++i)
        if (groupList->item(i)->checkState() == Qt::Checked)
            groups << groupList->item(i)->data(Qt::UserRole).toString();
    // A sound is kept only if its sample file exists under the sound folder. With none left, the
    // message is shown and no session starts; otherwise the message is cleared.
    const QVector<PracticeSound> sounds = PracticeSession::sounds(
        groups, [](const QString &file) { return fileExists(appContext().soundFolder + file); });
    setupMessage->setText(sounds.isEmpty() ? QStringLiteral("Tick a group whose samples are in the sound folder.")
                                           : QString());
    if (sounds.isEmpty())
        return;
    // Replaces any earlier session; the new one starts with its first question.
    m_session = std::make_unique<PracticeSession>(*m_store, sounds, lengthSpin->value());
    pages->setCurrentIndex(1);
    ask();
}

void PracticeWindow::showChart(const QString &chart)
{
    // The chart description is loaded only when the chart changes. "Vow" loads the vowel chart and
    // any other name the consonant chart. If loading fails, the canvas keeps its old description
    // even though m_chart now names the new chart.
    if (m_chart != chart) {
        m_chart = chart;
        const QString file = chart == QLatin1String("Vow") ? QStringLiteral(":/charts/vowels.chart")
                                                           : QStringLiteral(":/charts/consonants.chart");
        if (const std::optional<ChartDescription> desc = ChartDescription::load(file))
            canvas->setDescription(*desc);
    }
    // Only the session's sounds answer.
    QSet<QString> asked;
    // Only this chart's items from the session's pool are collected, so cells for sounds outside
    // the session stay disabled.
    for (const PracticeItem &p : m_session->scheduler().pool())
        if (p.source == chart)
            asked.insert(p.item);
    const QStringList symbols = PracticeSession::chartSymbols(chart);
    // The loop stops at the shorter of the cell count and the symbol list.
    for (int i = 0; i < canvas->cellCount() && i < symbols.size(); ++i)
        canvas->cell(i).enabled = asked.contains(symbols[i]);
    // Hides the smile or frown left by the previous answer; answered shows one again through
    // showMarkOver.
    for (const char *mark : {"lblSmile", "lblFrown"})
        if (ChartItem *m = canvas->item(QString::fromLatin1(mark)))
            m->visible = false;
    // Tells the model its cells changed so the canvas redraws.
    canvas->model().notifyChanged();
}

void PracticeWindow::ask()
{
    // The timer can call ask even when no session exists; without one nothing happens.
    if (!m_session)
        return;
    const PracticeSession::Question &q = m_session->next();
    // An invalid question means the session is over. The score label is created on the first end,
    // inserted at the top of the end page above its stretch, and found again by object name
    // afterwards.
    if (!q.isValid()) {
        pages->setCurrentIndex(2);
        feedbackLabel->clear();
        auto *score = pages->widget(2)->findChild<QLabel *>(QStringLiteral("practiceScore"));
        if (!score) {
            score = new QLabel;
            score->setObjectName(QStringLiteral("practiceScore"));
            static_cast<QVBoxLayout *>(pages->widget(2)->layout())->insertWidget(0, score);
        }
        score->setText(QStringLiteral("%1 of %2 right.").arg(m_session->right()).arg(m_session->asked()));
        return;
    }
    // asked() + 1 numbers the item on screen: with asked() at 3 and a length of 20 this reads
    // "Item 4 of 20" followed by the scheduler's reason.
    progressLabel->setText(QStringLiteral("Item %1 of %2 (%3)")
                               .arg(m_session->asked() + 1)
                               .arg(m_session->length())
                               .arg(PracticeScheduler::reasonText(q.choice.reason)));
    feedbackLabel->clear();
    const bool drill = q.isDrill();
    answerStack->setCurrentIndex(drill ? 1 : 0);
    // The buttons are enabled again because answered disables them after a drill answer.
    for (QPushButton *b : answerButton)
        b->setEnabled(true);
    if (drill) {
        const QStringList answers = q.drill.answers();
        // Captions pair with answers by index, so the drill's answers list must hold at least two
        // entries.
        const QStringList captions = q.drill.mode == DiscriminationDrill::Mode::SameDifferent
                                         ? QStringList{QStringLiteral("&Same"), QStringLiteral("&Different")}
                                         : QStringList{QStringLiteral("&A"), QStringLiteral("&B")};
        for (int i = 0; i < 2; ++i) {
            answerButton[i]->setText(captions[i]);
            answerButton[i]->setProperty("answer", answers[i]);
        }
        questionLabel->setText(QStringLiteral("%1 (%2 or %3)")
                                   .arg(q.drill.question(), q.choice.item.first(), q.choice.item.second()));
    } else {
        // A sound question loads its chart if needed and enables only the session's cells.
        showChart(q.sound.chart);
        questionLabel->setText(QStringLiteral("Which sound was it? Click it on the chart."));
    }
    // Each question plays as soon as it is shown.
    play();
}

void PracticeWindow::play()
{
    // Without a session or a valid current question, Play again does nothing.
    if (!m_session || !m_session->current().isValid())
        return;
    const QStringList samples = m_session->current().samples;
    // The guard is checked after each pause, so the loop stops if the window was deleted during
    // it.
    QPointer<PracticeWindow> self(this);
    for (int i = 0; i < samples.size(); ++i) {
        if (i > 0)
            pause(0.6); // a gap the ear can hear between the drill's sounds
        if (!self)
            return;
        // When the test hook is set it replaces real playback for each sample.
        if (TestControl::playHook) {
            TestControl::playHook(samples[i]);
        } else {
            // A drill's sound plays to its end before the next: a new play
            // would cut it short.
            if (WaveDevice *device = programWaveDevice())
                device->wait = i + 1 < samples.size();
            playWaveFile(samples[i]);
        }
    }
}

void PracticeWindow::answered(const QString &given)
{
    // Returns early without a session, without a valid question, or once the question is answered,
    // so extra clicks during the kNextMs wait are ignored.
    if (!m_session || !m_session->current().isValid() || m_session->answered())
        return;
    // A copy is taken so the feedback below reads the question as it was asked, after answer() has
    // updated the session.
    const PracticeSession::Question q = m_session->current();
    const bool right = m_session->answer(given);
    if (q.isDrill()) {
        for (QPushButton *b : answerButton)
            b->setEnabled(false);
        feedbackLabel->setText(right ? QStringLiteral("Right: %1.").arg(q.drill.right)
                                     : QStringLiteral("No: it was %1 (%2).")
                                           .arg(q.drill.right, q.drill.played.join(QStringLiteral(", "))));
    } else {
        const int cell = q.sound.cell;
        const QStringList symbols = PracticeSession::chartSymbols(m_chart);
        // indexOf gives -1 if the answer is not on this chart. The mark goes over the right cell
        // on a right answer, otherwise over the cell clicked.
        const int clicked = int(symbols.indexOf(given));
        canvas->showMarkOver(right ? QStringLiteral("lblSmile") : QStringLiteral("lblFrown"), right ? cell : clicked);
        feedbackLabel->setText(right ? QStringLiteral("Right: %1.").arg(q.sound.symbol)
                                     : QStringLiteral("No: it was %1, not %2.").arg(q.sound.symbol, given));
    }
    // Any session error is appended to the feedback.
    if (!m_session->lastError().isEmpty())
        feedbackLabel->setText(feedbackLabel->text() + QLatin1Char(' ') + m_session->lastError());
    // The next question comes kNextMs (1500 ms) after the answer.
    m_next->start(kNextMs);
}
