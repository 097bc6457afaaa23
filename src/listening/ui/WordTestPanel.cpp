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

const QString WordTestPanel::kNoSoundInList = QStringLiteral("No valid sound files found in this word list.");

namespace {
int X(double twips) { return TwipsToPixelsX(twips); }
int Y(double twips) { return TwipsToPixelsY(twips); }
} // namespace

WordTestPanel::WordTestPanel(WordTestList &list, QWidget *parent)
    : QWidget(parent), m_list(list), m_run(std::make_unique<WordTestRun>(list))
{
    setObjectName(QStringLiteral("picTestMode"));
    setAutoFillBackground(true);

    // What the learner reads and types scrolls when the window is too low
    // for it; the buttons below it always show.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrTestMode"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(false);
    m_content = new QWidget;
    m_scroll->setWidget(m_content);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    QWidget *content = m_content;

    lblTestMode = new QLabel(QStringLiteral("TEST MODE"), content);
    lblTestMode->setObjectName(QStringLiteral("lblTestMode"));
    lblTestMode->setAlignment(Qt::AlignCenter);
    lblTestMode->setAutoFillBackground(true);
    QPalette hl = lblTestMode->palette();
    hl.setColor(QPalette::Window, hl.color(QPalette::Highlight));
    hl.setColor(QPalette::WindowText, hl.color(QPalette::HighlightedText));
    lblTestMode->setPalette(hl);
    QFont bold = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    lblTestMode->setFont(bold);

    Label1 = new QLabel(QStringLiteral("&Enter Transcription Here:"), content);
    txtUserTr = new QLineEdit(content);
    txtUserTr->setObjectName(QStringLiteral("txtUserTr"));
    Label1->setBuddy(txtUserTr);

    Palette = new IpaPalette(content);
    Palette->setToolTip(QStringLiteral("The symbols of this word list: a click types one"));
    connect(Palette, &IpaPalette::SymbolChosen, this, [this](const QString &s) {
        txtUserTr->insert(s);
        txtUserTr->setFocus();
    });

    Label2 = new QLabel(QStringLiteral("&Correct Transcription:"), content);
    txtCorrectTr = new QPlainTextEdit(content);
    txtCorrectTr->setObjectName(QStringLiteral("txtCorrectTr"));
    txtCorrectTr->setReadOnly(true);
    txtCorrectTr->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtCorrectTr->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtCorrectTr->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette face = txtCorrectTr->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    txtCorrectTr->setPalette(face);
    Label2->setBuddy(txtCorrectTr);

    Comparison = new TranscriptionComparisonView(content);

    cmdReplay = new QPushButton(QStringLiteral("&Replay"), this);
    cmdVerify = new QPushButton(QStringLiteral("&Verify"), this);
    cmdNext = new QPushButton(QStringLiteral("&Next Word >"), this);
    chkKeepScore = new QCheckBox(QStringLiteral("&Keep score"), this);
    chkKeepScore->setToolTip(QStringLiteral("Record each verified word in your answer history"));
    // Playing lets events run: the click is finished before a word plays,
    // so nothing runs inside a button that the window's closing may delete.
    connect(cmdReplay, &QPushButton::clicked, this, &WordTestPanel::cmdReplay_Click, Qt::QueuedConnection);
    connect(cmdNext, &QPushButton::clicked, this, &WordTestPanel::cmdNext_Click, Qt::QueuedConnection);
    connect(cmdVerify, &QPushButton::clicked, this, &WordTestPanel::cmdVerify_Click);
    // Verified words go to the same history as the chart tests' answers.
    connect(chkKeepScore, &QCheckBox::toggled, this, [this](bool on) { m_run->SetKeepScore(on); });
    m_run->SetScoreSink([this](const TestAnswerRecord &r) {
        if (m_answerSink) {
            m_answerSink(r);
            return;
        }
        if (!m_history)
            m_history = std::make_unique<TestHistory>();
        m_history->Append(r);
    });

    UpdateButtons();
    hide();
}

WordTestPanel::~WordTestPanel() = default;

QString WordTestPanel::StatusText()
{
    return giWordTestCategoryMode == 1 ? QStringLiteral("Enter transcription when item is pronounced")
                                       : QStringLiteral("Select category to start test");
}

void WordTestPanel::UpdateFormForTest(const QFont &ipaFont)
{
    m_running = true;
    m_run->Begin();
    // 1
    show();
    raise();
    // 2: the learner's and the correct transcription as the grid shows them.
    for (QWidget *w : std::initializer_list<QWidget *>{txtUserTr, txtCorrectTr})
        w->setFont(ipaFont);
    Comparison->SetSymbolFont(ipaFont);
    Palette->SetSymbolFont(ipaFont);
    // Every line a word has is judged, so the palette offers the letters of
    // every line: the pitch line's tone letters too.
    const QStringList cells = m_list.AllTranscriptions();
    m_correctLines = 1;
    for (const QString &c : cells)
        if (c.contains(QLatin1Char('\n')))
            m_correctLines = 2;
    Palette->SetSymbols(TranscriptionSymbols::PaletteSymbols(cells));
    txtUserTr->clear();
    txtCorrectTr->clear();
    Comparison->Clear();
    UpdateButtons();
    // 3
    Arrange();
    // 4
    emit StatusTextChanged(StatusText());
    // 5
    update();
    txtUserTr->setFocus();
}

void WordTestPanel::UpdateFormAfterTest()
{
    m_running = false;
    m_run->End();
    hide();
    txtUserTr->clear();
    txtCorrectTr->clear();
    Comparison->Clear();
    UpdateButtons();
}

void WordTestPanel::TestPlay()
{
    if (!m_running)
        return;
    const WordTestRun::Outcome outcome = m_run->DrawWord(giWordTestCategoryMode);
    UpdateButtons();
    switch (outcome) {
    case WordTestRun::Outcome::NoSoundInCategory:
        QMessageBox::information(this, QStringLiteral("Quillet"), WordTestRun::kNoSoundInCategory);
        return;
    case WordTestRun::Outcome::NoSoundInList:
        QMessageBox::information(this, QStringLiteral("Quillet"), kNoSoundInList);
        return;
    case WordTestRun::Outcome::DrawnFromSameCategory:
        emit StatusTextChanged(QStringLiteral("No other category has words with sound: this word is again from \"%1\"")
                                   .arg(m_list.CategoryName(m_run->AskedCategory())));
        break;
    case WordTestRun::Outcome::Drawn:
        break;
    }
    m_run->PlayWord(); // last: the window may be closed while it plays
}

void WordTestPanel::CategoryClicked()
{
    if (!m_running || giWordTestCategoryMode != 0)
        return;
    QTimer::singleShot(0, this, [this] {
        if (m_running)
            cmdNext_Click();
    });
}

void WordTestPanel::cmdNext_Click()
{
    txtUserTr->clear();
    txtCorrectTr->clear();
    Comparison->Clear();
    cmdReplay->setEnabled(true);
    cmdVerify->setEnabled(true);
    txtUserTr->setFocus();
    TestPlay();
}

void WordTestPanel::cmdReplay_Click()
{
    if (m_running)
        m_run->PlayWord();
}

void WordTestPanel::cmdVerify_Click()
{
    const std::optional<WordTestRun::Verification> v = m_run->Verify(txtUserTr->text());
    if (!v)
        return;
    QString shown = v->Correct;
    txtCorrectTr->setPlainText(shown.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    Comparison->SetAlignment(v->Alignment);
    UpdateButtons();
    cmdNext->setFocus();
    Arrange(); // a long word's comparison may take more rows
}

void WordTestPanel::UpdateButtons()
{
    cmdReplay->setEnabled(m_run->CanReplay());
    cmdVerify->setEnabled(m_run->CanVerify());
}

QSize WordTestPanel::minimumSizeHint() const
{
    // As Arrange places them at their tightest: the label, the answer box,
    // the buttons side by side and Keep score under them.
    int button = 0;
    for (const QPushButton *b : {cmdReplay, cmdVerify, cmdNext})
        button = std::max(button, b->sizeHint().width());
    const int width = std::max(8 + 3 * button + 2 * 4, chkKeepScore->sizeHint().width() + X(810) + 4);
    const int label = std::max(Y(195), lblTestMode->sizeHint().height());
    const int answerBottom = 4 + label + 7 + Label1->sizeHint().height() + 3 +
                             std::max(Y(390), txtUserTr->sizeHint().height());
    const int buttonHeight = std::max(Y(360), cmdReplay->sizeHint().height());
    const int row = std::max(buttonHeight, chkKeepScore->sizeHint().height());
    return {width, answerBottom + 2 + row + chkKeepScore->sizeHint().height() + 2 + 4};
}

void WordTestPanel::Arrange()
{
    const int w = width(), h = height();
    const int buttonHeight = std::max(Y(360), cmdReplay->sizeHint().height());
    chkKeepScore->adjustSize();

    // The content at the design's places first; when that leaves no room
    // for the buttons below it, with tight gaps, and beyond that it scrolls.
    const int rowHeight = std::max(buttonHeight, chkKeepScore->height());
    // Keep score goes under the buttons when it does not fit beside them.
    const bool keepBeside = X(3465) + X(1200) + X(300) + chkKeepScore->width() <= w;
    const int below = (keepBeside ? 0 : chkKeepScore->height() + 2) + 4;
    int contentHeight = ArrangeContent(w, false);
    int buttonsTop = contentHeight + Y(135);
    int viewHeight = buttonsTop;
    if (buttonsTop + rowHeight + below > h) {
        contentHeight = ArrangeContent(w, true);
        buttonsTop = std::min(contentHeight + 6, std::max(h - rowHeight - below, 0));
        viewHeight = std::max(buttonsTop - 2, 0);
    }
    if (contentHeight > viewHeight) {
        // The scroll bar takes its width from the content.
        const int bar = m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
        contentHeight = ArrangeContent(std::max(w - bar, 0), true);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    } else {
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    m_scroll->setGeometry(0, 0, w, viewHeight);
    m_content->resize(m_content->width(), contentHeight);

    // The three buttons share one top, at the design's places when the
    // width allows, else narrower and closer so all three stay whole.
    int xs[3] = {X(810), X(2145), X(3465)};
    int buttonWidth = X(1200);
    if (xs[2] + buttonWidth + 4 > w) {
        const int gap = 4;
        buttonWidth = std::max((w - 8 - 2 * gap) / 3, 0);
        for (int i = 0; i < 3; ++i)
            xs[i] = 4 + i * (buttonWidth + gap);
    }
    const int y = buttonsTop + (rowHeight - buttonHeight) / 2;
    cmdReplay->setGeometry(xs[0], y, buttonWidth, buttonHeight);
    cmdVerify->setGeometry(xs[1], y, buttonWidth, buttonHeight);
    cmdNext->setGeometry(xs[2], y, buttonWidth, buttonHeight);
    if (keepBeside)
        chkKeepScore->move(cmdNext->geometry().right() + X(300), buttonsTop + (rowHeight - chkKeepScore->height()) / 2);
    else
        chkKeepScore->move(xs[0], buttonsTop + rowHeight + 2);
}

int WordTestPanel::ArrangeContent(int w, bool bTight)
{
    // Tight: the design's gaps shrunk to a few pixels.
    auto gap = [bTight](int twips) { return bTight ? std::min(Y(twips), 6) : Y(twips); };
    m_content->resize(w, m_content->height());
    const int boxWidth = std::max(w - 10, 0);
    const QSize label = lblTestMode->sizeHint();
    lblTestMode->resize(std::max(X(1215), label.width() + 8), std::max(Y(195), label.height()));
    lblTestMode->move((w - lblTestMode->width()) / 2, bTight ? 4 : Y(360));

    Label1->adjustSize();
    Label1->move(X(120), bTight ? lblTestMode->geometry().bottom() + 1 + 6 : Y(1080));
    const int userTop = std::max(bTight ? 0 : Y(1305), Label1->geometry().bottom() + 3);
    // Design heights, or what the list's phonetic font needs.
    const int userHeight = std::max(Y(390), txtUserTr->sizeHint().height());
    txtUserTr->setGeometry(X(75), userTop, boxWidth, userHeight);

    int y = txtUserTr->geometry().bottom() + 1 + gap(60);
    const int paletteHeight = Palette->HeightForWidth(boxWidth);
    Palette->setGeometry(X(75), y, boxWidth, paletteHeight);
    y += paletteHeight + (bTight ? gap(60) : Y(300) - Y(60));

    Label2->adjustSize();
    Label2->move(X(120), y);
    const QFontMetrics fm(txtCorrectTr->font());
    const int frame = txtCorrectTr->frameWidth();
    const int margin = int(txtCorrectTr->document()->documentMargin());
    const int correctHeight = std::max(Y(390), m_correctLines * fm.lineSpacing() + 2 * (frame + margin) + 2);
    txtCorrectTr->setGeometry(X(75), std::max(bTight ? 0 : y + Y(225), Label2->geometry().bottom() + 3), boxWidth,
                              correctHeight);

    y = txtCorrectTr->geometry().bottom() + 1 + gap(90);
    const int comparisonHeight = Comparison->HeightForWidth(boxWidth);
    Comparison->setGeometry(X(75), y, boxWidth, comparisonHeight);
    return y + comparisonHeight;
}

void WordTestPanel::resizeEvent(QResizeEvent *)
{
    Arrange();
}

void WordTestPanel::keyPressEvent(QKeyEvent *e)
{
    // Enter replays (the panel's default button); Escape goes on to the window.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & ~Qt::KeypadModifier)) {
        if (cmdReplay->isEnabled())
            QTimer::singleShot(0, this, [this] { cmdReplay_Click(); });
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}
