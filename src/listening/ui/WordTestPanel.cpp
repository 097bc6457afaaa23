/*
 * Builds the word test panel and lays it out. It drives a WordTestRun that draws, plays and
 * verifies words from the given WordTestList. The hosting window starts a test with
 * updateFormForTest, which shows the panel, sets fonts and palette symbols and clears the boxes.
 * It then gets words through testPlay or nextButtonClicked, and ends the test with
 * updateFormAfterTest. Layout is given in twips and converted to pixels. arrange places the
 * buttons and sizes the scroll area, and arrangeContent places what scrolls inside it. Verified
 * answers go either to a supplied answer sink or to a history the panel opens itself.
 */
#include "listening/ui/WordTestPanel.h"

#include "foundation/ApplicationContext.h"
#include "listening/TestHistory.h"
#include "listening/TranscriptionSymbols.h"
#include "listening/WordTestList.h"
#include "listening/TestSession.h"
#include "listening/ui/IpaPalette.h"
#include "listening/ui/TranscriptionComparisonView.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>

// Shown when testPlay's draw reports that no word of the whole list has a sound.
const QString WordTestPanel::kNoSoundInList = QStringLiteral("No valid sound files found in this word list.");

namespace {
// The layout's design values are twips; these convert them to pixels along each axis.
int toPixelsX(double twips) { return twipsToPixelsX(twips); }
int toPixelsY(double twips) { return twipsToPixelsY(twips); }
} // namespace

// The run is built on the same list the panel reads, so both see one set of categories and rows.
WordTestPanel::WordTestPanel(WordTestList &list, QWidget *parent)
    : QWidget(parent), m_list(list), m_run(std::make_unique<WordTestRun>(list))
{
    setObjectName(QStringLiteral("testModeView"));
    setAutoFillBackground(true);

    // What the learner reads and types scrolls when the window is too low
    // for it; the buttons below it always show.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("testModeArea"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // arrangeContent sizes m_content itself; a resizable widget would be stretched to the viewport
    // instead.
    m_scroll->setWidgetResizable(false);
    m_content = new QWidget;
    m_scroll->setWidget(m_content);
    // Both backgrounds stay unfilled so the panel's own background shows behind the content.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    QWidget *content = m_content;

    testModeLabel = new QLabel(QStringLiteral("TEST MODE"), content);
    testModeLabel->setObjectName(QStringLiteral("testModeLabel"));
    testModeLabel->setAlignment(Qt::AlignCenter);
    testModeLabel->setAutoFillBackground(true);
    // The label is drawn in the style's highlight colours rather than the window's.
    QPalette hl = testModeLabel->palette();
    hl.setColor(QPalette::Window, hl.color(QPalette::Highlight));
    hl.setColor(QPalette::WindowText, hl.color(QPalette::HighlightedText));
    testModeLabel->setPalette(hl);
    QFont bold = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    testModeLabel->setFont(bold);

    label1 = new QLabel(QStringLiteral("&Enter Transcription Here:"), content);
    userTrEdit = new QLineEdit(content);
    userTrEdit->setObjectName(QStringLiteral("userTrEdit"));
    // The buddy lets the label's Alt+E mnemonic move focus to the answer box.
    label1->setBuddy(userTrEdit);

    ipaPalette = new IpaPalette(content);
    ipaPalette->setToolTip(QStringLiteral("The symbols of this word list: a click types one"));
    // A chosen symbol goes in at the cursor, and focus returns to the box so typing can go on.
    connect(ipaPalette, &IpaPalette::symbolChosen, this, [this](const QString &s) {
        userTrEdit->insert(s);
        userTrEdit->setFocus();
    });

    label2 = new QLabel(QStringLiteral("&Correct Transcription:"), content);
    correctTrEdit = new QPlainTextEdit(content);
    correctTrEdit->setObjectName(QStringLiteral("correctTrEdit"));
    correctTrEdit->setReadOnly(true);
    correctTrEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    correctTrEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    correctTrEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A read-only box painted in the button colour, so it reads as a display rather than an input.
    QPalette face = correctTrEdit->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    correctTrEdit->setPalette(face);
    label2->setBuddy(correctTrEdit);

    comparison = new TranscriptionComparisonView(content);

    // The buttons and the check box are children of the panel, not of the scrolling content, so
    // they never scroll away.
    replayButton = new QPushButton(QStringLiteral("&Replay"), this);
    verifyButton = new QPushButton(QStringLiteral("&Verify"), this);
    nextButton = new QPushButton(QStringLiteral("&Next Word >"), this);
    keepScoreCheckBox = new QCheckBox(QStringLiteral("&Keep score"), this);
    keepScoreCheckBox->setToolTip(QStringLiteral("Record each verified word in your answer history"));
    // Playing lets events run: the click is finished before a word plays,
    // so nothing runs inside a button that the window's closing may delete.
    connect(replayButton, &QPushButton::clicked, this, &WordTestPanel::replayButtonClicked, Qt::QueuedConnection);
    connect(nextButton, &QPushButton::clicked, this, &WordTestPanel::nextButtonClicked, Qt::QueuedConnection);
    // Verify plays nothing, so it runs directly.
    connect(verifyButton, &QPushButton::clicked, this, &WordTestPanel::verifyButtonClicked);
    // Verified words go to the same history as the chart tests' answers.
    connect(keepScoreCheckBox, &QCheckBox::toggled, this, [this](bool on) { m_run->setKeepScore(on); });
    // A supplied answer sink takes every record. Without one, a TestHistory is created on the
    // first record and reused afterwards.
    m_run->setScoreSink([this](const TestAnswerRecord &r) {
        if (m_answerSink) {
            m_answerSink(r);
            return;
        }
        if (!m_history)
            m_history = std::make_unique<TestHistory>();
        m_history->append(r);
    });

    // The buttons start in whatever state the fresh run allows, and the panel stays hidden until a
    // test starts.
    updateButtons();
    hide();
}

WordTestPanel::~WordTestPanel() = default;

// With no session the mode is 0, in which the learner picks categories; statusText shows its
// prompt for every mode but 1.
int WordTestPanel::categoryMode() const { return m_session ? m_session->wordCategoryMode : 0; }

QString WordTestPanel::statusText() const
{
    return categoryMode() == 1 ? QStringLiteral("Enter transcription when item is pronounced")
                                       : QStringLiteral("Select category to start test");
}

void WordTestPanel::updateFormForTest(const QFont &ipaFont)
{
    // The flag is set first: testPlay, replay and the deferred category click all do nothing while
    // it is false.
    m_running = true;
    m_run->begin();
    // 1
    show();
    raise();
    // 2: the learner's and the correct transcription as the grid shows them.
    for (QWidget *w : std::initializer_list<QWidget *>{userTrEdit, correctTrEdit})
        w->setFont(ipaFont);
    comparison->setSymbolFont(ipaFont);
    ipaPalette->setSymbolFont(ipaFont);
    // Every line a word has is judged, so the palette offers the letters of
    // every line: the pitch line's tone letters too.
    const QStringList cells = m_list.allTranscriptions();
    // The correct box is sized for two lines when any word of the whole list has a line break.
    // This holds for the whole test, so the layout does not jump between words.
    m_correctLines = 1;
    for (const QString &c : cells)
        if (c.contains(QLatin1Char('\n')))
            m_correctLines = 2;
    ipaPalette->setSymbols(TranscriptionSymbols::paletteSymbols(cells));
    userTrEdit->clear();
    correctTrEdit->clear();
    comparison->clear();
    updateButtons();
    // 3
    arrange();
    // 4
    emit statusTextChanged(statusText());
    // 5
    update();
    userTrEdit->setFocus();
}

void WordTestPanel::updateFormAfterTest()
{
    // Clearing the flag stops any deferred category click that is still queued.
    m_running = false;
    m_run->end();
    hide();
    userTrEdit->clear();
    correctTrEdit->clear();
    comparison->clear();
    updateButtons();
}

void WordTestPanel::testPlay()
{
    if (!m_running)
        return;
    // Both "no sound" outcomes show a message and return without playing. A word drawn again from
    // the same category is announced on the status bar and then played. The buttons are updated
    // before any message box, so they match the draw.
    const WordTestRun::Outcome outcome = m_run->drawWord(categoryMode());
    updateButtons();
    switch (outcome) {
    case WordTestRun::Outcome::NoSoundInCategory:
        QMessageBox::information(this, QStringLiteral("Quillet"), WordTestRun::kNoSoundInCategory);
        return;
    case WordTestRun::Outcome::NoSoundInList:
        QMessageBox::information(this, QStringLiteral("Quillet"), kNoSoundInList);
        return;
    case WordTestRun::Outcome::DrawnFromSameCategory:
        emit statusTextChanged(QStringLiteral("No other category has words with sound: this word is again from \"%1\"")
                                   .arg(m_list.categoryName(m_run->askedCategory())));
        break;
    case WordTestRun::Outcome::Drawn:
        break;
    }
    m_run->playWord(); // last: the window may be closed while it plays
}

void WordTestPanel::categoryClicked()
{
    // Only in mode 0, where the learner picks categories. The next word is deferred so that the
    // tree's selection change completes first. The test may have ended by the time it runs, so the
    // flag is checked again.
    if (!m_running || categoryMode() != 0)
        return;
    QTimer::singleShot(0, this, [this] {
        if (m_running)
            nextButtonClicked();
    });
}

void WordTestPanel::nextButtonClicked()
{
    // The previous word's answer and comparison are cleared and both buttons enabled. testPlay's
    // updateButtons then sets them from the run's state after the draw.
    userTrEdit->clear();
    correctTrEdit->clear();
    comparison->clear();
    replayButton->setEnabled(true);
    verifyButton->setEnabled(true);
    userTrEdit->setFocus();
    testPlay();
}

void WordTestPanel::replayButtonClicked()
{
    if (m_running)
        m_run->playWord();
}

void WordTestPanel::verifyButtonClicked()
{
    // No verification (nothing to verify) leaves the panel unchanged.
    const std::optional<WordTestRun::Verification> v = m_run->verify(userTrEdit->text());
    if (!v)
        return;
    QString shown = v->correct;
    // Stored line ends of "\r\n" are shown as single line breaks; v is const, so a copy is edited.
    correctTrEdit->setPlainText(shown.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    comparison->setAlignment(v->alignment);
    updateButtons();
    // Focus moves to Next, so the learner can go on to the next word after reading the result.
    nextButton->setFocus();
    arrange(); // a long word's comparison may take more rows
}

void WordTestPanel::updateButtons()
{
    replayButton->setEnabled(m_run->canReplay());
    verifyButton->setEnabled(m_run->canVerify());
}

QSize WordTestPanel::minimumSizeHint() const
{
    // As Arrange places them at their tightest: the label, the answer box,
    // the buttons side by side and Keep score under them.
    int button = 0;
    // All three buttons get the widest one's width, as arrange gives them a single width.
    for (const QPushButton *b : {replayButton, verifyButton, nextButton})
        button = std::max(button, b->sizeHint().width());
    // Either the three buttons with 4-pixel margins and gaps, or the check box beside the design's
    // first-button x, whichever is wider. Buttons 80 wide give 8 + 240 + 8 = 256.
    const int width = std::max(8 + 3 * button + 2 * 4, keepScoreCheckBox->sizeHint().width() + toPixelsX(810) + 4);
    const int label = std::max(toPixelsY(195), testModeLabel->sizeHint().height());
    const int answerBottom = 4 + label + 7 + label1->sizeHint().height() + 3 +
                             std::max(toPixelsY(390), userTrEdit->sizeHint().height());
    const int buttonHeight = std::max(toPixelsY(360), replayButton->sizeHint().height());
    const int row = std::max(buttonHeight, keepScoreCheckBox->sizeHint().height());
    // The height counts Keep score under the buttons, the arrangement that takes the most height.
    return {width, answerBottom + 2 + row + keepScoreCheckBox->sizeHint().height() + 2 + 4};
}

void WordTestPanel::arrange()
{
    const int w = width(), h = height();
    const int buttonHeight = std::max(toPixelsY(360), replayButton->sizeHint().height());
    keepScoreCheckBox->adjustSize();

    // The content at the design's places first; when that leaves no room
    // for the buttons below it, with tight gaps, and beyond that it scrolls.
    const int rowHeight = std::max(buttonHeight, keepScoreCheckBox->height());
    // Keep score goes under the buttons when it does not fit beside them.
    const bool keepBeside = toPixelsX(3465) + toPixelsX(1200) + toPixelsX(300) + keepScoreCheckBox->width() <= w;
    const int below = (keepBeside ? 0 : keepScoreCheckBox->height() + 2) + 4;
    // First pass at the design places. When the buttons would then overflow, a tight pass follows,
    // and the buttons go right after the content or pinned to the bottom, never above 0. With
    // h=300, a row of 30 and 4 below, tight content 250 gives buttonsTop min(256, 266)=256. Tight
    // content 400 gives 266, with a 264-pixel view that then scrolls.
    int contentHeight = arrangeContent(w, false);
    int buttonsTop = contentHeight + toPixelsY(135);
    int viewHeight = buttonsTop;
    if (buttonsTop + rowHeight + below > h) {
        contentHeight = arrangeContent(w, true);
        buttonsTop = std::min(contentHeight + 6, std::max(h - rowHeight - below, 0));
        viewHeight = std::max(buttonsTop - 2, 0);
    }
    if (contentHeight > viewHeight) {
        // The scroll bar takes its width from the content.
        const int bar = m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
        // The always-on bar takes its width from the viewport, so the content is laid out again
        // narrower to stay clear of it.
        contentHeight = arrangeContent(std::max(w - bar, 0), true);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    } else {
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    m_scroll->setGeometry(0, 0, w, viewHeight);
    // The width that arrangeContent set stays; only the height follows the content.
    m_content->resize(m_content->width(), contentHeight);

    // The three buttons share one top, at the design's places when the
    // width allows, else narrower and closer so all three stay whole.
    int xs[3] = {toPixelsX(810), toPixelsX(2145), toPixelsX(3465)};
    int buttonWidth = toPixelsX(1200);
    // When the third button would pass the right edge, the three share the width evenly. w=300
    // gives (300-8-8)/3=94 at x 4, 102 and 200.
    if (xs[2] + buttonWidth + 4 > w) {
        const int gap = 4;
        buttonWidth = std::max((w - 8 - 2 * gap) / 3, 0);
        for (int i = 0; i < 3; ++i)
            xs[i] = 4 + i * (buttonWidth + gap);
    }
    // The row may be taller than the buttons when the check box is taller, so the buttons are
    // centred in it.
    const int y = buttonsTop + (rowHeight - buttonHeight) / 2;
    replayButton->setGeometry(xs[0], y, buttonWidth, buttonHeight);
    verifyButton->setGeometry(xs[1], y, buttonWidth, buttonHeight);
    nextButton->setGeometry(xs[2], y, buttonWidth, buttonHeight);
    if (keepBeside)
        keepScoreCheckBox->move(nextButton->geometry().right() + toPixelsX(300), buttonsTop + (rowHeight - keepScoreCheckBox->height()) / 2);
    else
        keepScoreCheckBox->move(xs[0], buttonsTop + rowHeight + 2);
}

int WordTestPanel::arrangeContent(int w, bool tight)
{
    // Tight: the design's gaps shrunk to a few pixels.
    auto gap = [tight](int twips) { return tight ? std::min(toPixelsY(twips), 6) : toPixelsY(twips); };
    m_content->resize(w, m_content->height());
    const int boxWidth = std::max(w - 10, 0);
    const QSize label = testModeLabel->sizeHint();
    // The label is at least its design size, centred, 4 pixels from the top when tight.
    testModeLabel->resize(std::max(toPixelsX(1215), label.width() + 8), std::max(toPixelsY(195), label.height()));
    testModeLabel->move((w - testModeLabel->width()) / 2, tight ? 4 : toPixelsY(360));

    label1->adjustSize();
    label1->move(toPixelsX(120), tight ? testModeLabel->geometry().bottom() + 1 + 6 : toPixelsY(1080));
    // The answer box sits at least 3 pixels below its label, and not above its design top unless
    // tight.
    const int userTop = std::max(tight ? 0 : toPixelsY(1305), label1->geometry().bottom() + 3);
    // Design heights, or what the list's phonetic font needs.
    const int userHeight = std::max(toPixelsY(390), userTrEdit->sizeHint().height());
    userTrEdit->setGeometry(toPixelsX(75), userTop, boxWidth, userHeight);

    int y = userTrEdit->geometry().bottom() + 1 + gap(60);
    // The palette's height depends on the width it wraps its symbols into.
    const int paletteHeight = ipaPalette->neededHeight(boxWidth);
    ipaPalette->setGeometry(toPixelsX(75), y, boxWidth, paletteHeight);
    y += paletteHeight + (tight ? gap(60) : toPixelsY(300) - toPixelsY(60));

    label2->adjustSize();
    label2->move(toPixelsX(120), y);
    const QFontMetrics fm(correctTrEdit->font());
    const int frame = correctTrEdit->frameWidth();
    const int margin = int(correctTrEdit->document()->documentMargin());
    // The box fits m_correctLines lines of its font, plus frame and document margin on both sides
    // and 2 more, and is at least 390 twips. Two lines of spacing 20, frame 1 and margin 4 give 40
    // + 10 + 2 = 52.
    const int correctHeight = std::max(toPixelsY(390), m_correctLines * fm.lineSpacing() + 2 * (frame + margin) + 2);
    correctTrEdit->setGeometry(toPixelsX(75), std::max(tight ? 0 : y + toPixelsY(225), label2->geometry().bottom() + 3), boxWidth,
                              correctHeight);

    y = correctTrEdit->geometry().bottom() + 1 + gap(90);
    const int comparisonHeight = comparison->neededHeight(boxWidth);
    comparison->setGeometry(toPixelsX(75), y, boxWidth, comparisonHeight);
    // The comparison's bottom is the full height of the scrolling content.
    return y + comparisonHeight;
}

void WordTestPanel::resizeEvent(QResizeEvent *)
{
    arrange();
}

void WordTestPanel::keyPressEvent(QKeyEvent *e)
{
    // Enter replays (the panel's default button); Escape goes on to the window.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & ~Qt::KeypadModifier)) {
        if (replayButton->isEnabled())
            QTimer::singleShot(0, this, [this] { replayButtonClicked(); });
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}
