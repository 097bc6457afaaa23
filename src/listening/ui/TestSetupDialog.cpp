/*
 * Builds a two-tab test setup dialog from fixed positions given in twips, fills it from the stored
 * choices in the TestSession, and writes the learner's choice back to the session on Start. The
 * constructor must call build() before load(), since load() checks, enables, hides and retitles
 * the buttons that build() creates. On the first tab, the handlers of the eleven group options,
 * the two layouts and the Retest toggle keep m_group, m_layout and m_retest in step with the
 * buttons. The second tab lists up to five catalogue word lists and the category mode. Cancel only
 * rejects.
 */
#include "listening/ui/TestSetupDialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>

#include "foundation/QuilletChild.h"
#include "foundation/ApplicationContext.h"
#include "listening/TestRun.h"
#include "listening/WordListIsTestable.h"
#include "listening/TestSession.h"
#include "listening/TestGroups.h"
#include "wordlists/WordListCatalogue.h"
#include "foundation/WindowNames.h"


namespace {

// Each value goes through its own axis conversion, so a rectangle in twips becomes the pixel
// rectangle that setGeometry expects.
QRect twips(int left, int top, int width, int height)
{
    return QRect(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width), twipsToPixelsY(height));
}

QGroupBox *box(QWidget *parent, const QString &caption, const QRect &r)
{
    auto *boxItem = new QGroupBox(caption, parent);
    boxItem->setGeometry(r);
    return boxItem;
}

// Every option is 300 twips high; the width defaults to 1800 and callers narrow it to fit their
// frame.
QRadioButton *option(QWidget *parent, const QString &caption, int left, int top, int width = 1800)
{
    auto *b = new QRadioButton(caption, parent);
    b->setGeometry(twips(left, top, width, 300));
    return b;
}

} // namespace

TestSetupDialog::TestSetupDialog(TestSession &session, QuilletChild *active, QWidget *parent)
    : QDialog(parent), m_session(session)
{
    build();
    load(active);
}

void TestSetupDialog::build()
{
    setWindowTitle(QStringLiteral("Test Setup"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twipsToPixelsX(5355), twipsToPixelsY(4455));

    tabs = new QTabWidget(this);
    tabs->setGeometry(twips(105, 105, 5145, 3810));
    auto *sounds = new QWidget;
    tabs->addTab(sounds, QStringLiteral("IPA Sounds"));
    m_wordTab = new QWidget;
    tabs->addTab(m_wordTab, QStringLiteral("Word List "));

    QGroupBox *frame2 = box(sounds, QStringLiteral("Sounds"), twips(105, 105, 3395, 3315));
    auto *groups = new QButtonGroup(this);
    // Indices 0 to 6 fill a left column and 7 to 10 a right column, each row 410 twips below the
    // last; e.g. i = 8 gives top 360 + 1*410 = 770, at left 2140 with width 1200.
    for (int i = 0; i < 11; ++i) {
        const bool vowel = i >= 7;
        const int top = 360 + (vowel ? i - 7 : i) * 410;
        option2[i] = option(frame2, testGroupCaption(i), vowel ? 2140 : 180, top, vowel ? 1200 : 1950);
        groups->addButton(option2[i], i);
        // Choosing a group by hand leaves the retest.
        connect(option2[i], &QRadioButton::clicked, this, [this, i] {
            m_retest = false;
            option3->setChecked(false);
            // The group name is looked up by the button's index, so option2 and testGroupNames()
            // must list the groups in the same order.
            m_group = testGroupNames().value(i);
        });
    }
    QGroupBox *frame1 = box(sounds, QStringLiteral("Layout"), twips(3615, 105, 1395, 1395));
    option1[0] = option(frame1, QStringLiteral("&IPA Chart"), 240, 420, 1100);
    option1[1] = option(frame1, QStringLiteral("Brie&f"), 240, 840, 1100);
    for (int i = 0; i < 2; ++i)
        connect(option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // Only the button turning on records its index; the one turning off also emits
            // toggled, with on false, and is ignored.
            if (on)
                m_layout = i;
        });
    QGroupBox *frame3 = box(sounds, QStringLiteral("Previous Group"), twips(3615, 1620, 1395, 735));
    option3 = option(frame3, QStringLiteral("&Retest"), 240, 330, 1100);
    // Without auto-exclusion a click can uncheck Retest; the handler puts the check back, so only
    // a click on a group clears it.
    option3->setAutoExclusive(false);
    connect(option3, &QRadioButton::clicked, this, [this](bool on) {
        if (on)
            option3Clicked();
        else
            option3->setChecked(true); // an option button stays chosen when clicked again
    });

    QGroupBox *frame4 = box(m_wordTab, QStringLiteral("Word List"), twips(255, 240, 2505, 3060));
    // The first option sits below the frame's caption, as on the sounds tab.
    const int tops4[5] = {360, 780, 1185, 1590, 2010};
    // The label is only a number here; loadWordLists() replaces it with the number and the list's
    // title, or hides the button.
    for (int i = 0; i < 5; ++i)
        option4[i] = option(frame4, QStringLiteral("&%1").arg(i + 1), 165, tops4[i], 2250);
    QGroupBox *frame5 = box(m_wordTab, QStringLiteral("Category"), twips(3105, 240, 1755, 1215));
    option5[0] = option(frame5, QStringLiteral("&User Selected"), 165, 360, 1500);
    option5[1] = option(frame5, QStringLiteral("&Random"), 165, 780, 1500);
    // The category mode goes into the session at the moment of the click, not on Start, so it
    // stays even when the dialog is cancelled.
    for (int i = 0; i < 2; ++i)
        connect(option5[i], &QRadioButton::clicked, this, [this, i] { m_session.wordCategoryMode = int16_t(i); });

    startButton = new QPushButton(QStringLiteral("Start"), this);
    startButton->setGeometry(twips(2910, 4005, 1125, 345));
    startButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setGeometry(twips(4125, 4005, 1125, 345));
    setTabOrder(startButton, cancelButton);
    connect(startButton, &QPushButton::clicked, this, &TestSetupDialog::startButtonClicked);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TestSetupDialog::load(QuilletChild *active)
{
    // Centres the dialog on the parent's geometry; rect() already has the fixed size set in
    // build().
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    m_layout = m_session.layout;
    m_group = m_session.group;
    // indexOf gives -1 for a stored group not in the list; qMax turns that into 0, so
    // option2[m_prevGroupIndex] stays in range.
    m_prevGroupIndex = qMax(0, int(testGroupNames().indexOf(m_session.group)));

    // A group is offered by the sounds it has: none disables it.
    for (int i = 0; i < 11; ++i) {
        const QString key = testGroupNames().value(i);
        const QVector<int16_t> cells = testGroups().value(key);
        // Each cell of the group is marked by whether its file is found under the sound folder;
        // e.g. 5 of 8 playable keeps the option enabled with the tooltip "5 of 8 with sound", and
        // 0 disables it.
        const QVector<bool> playable =
            TestRun::playable(key, cells, [](const QString &f) { return fileExists(appContext().soundFolder + f); });
        const int n = int(playable.count(true));
        option2[i]->setEnabled(n > 0);
        if (n < cells.size())
            option2[i]->setToolTip(QStringLiteral("%1 of %2 with sound").arg(n).arg(cells.size()));
    }

    // After an all-correct run there is nothing to retest, so the previous group is chosen and
    // Retest is disabled. Otherwise option3Clicked() is called by hand, because setChecked does
    // not emit clicked.
    if (m_session.allCorrect) {
        option2[m_prevGroupIndex]->setChecked(true);
        option3->setEnabled(false);
    } else {
        option3->setChecked(true);
        option3Clicked();
    }
    // A stored layout outside 0..1 is clamped before it indexes option1.
    option1[qBound(0, int(m_session.layout), 1)]->setChecked(true);
    m_layout = qBound(0, int(m_session.layout), 1);

    loadWordLists(active);
    option5[qBound(0, int(m_session.wordCategoryMode), 1)]->setChecked(true);

    const QString name = active ? active->name() : QString();
    // A word list window as the active child opens the dialog on the word list tab, if
    // loadWordLists() left that tab visible. The vowel chart selects option 7, the first vowel
    // group, unless a retest is pending.
    if (name == QLatin1String(WindowNames::WordList) && wordListTabShown()) {
        tabs->setCurrentIndex(1);
    } else if (name == QLatin1String(WindowNames::VowelChart) && !m_retest && option2[7]->isEnabled()) {
        // A retest keeps its own group: its results belong to it.
        option2[7]->setChecked(true);
        m_group = testGroupNames().value(7);
    }
    startButton->setFocus();
}

void TestSetupDialog::loadWordLists(QuilletChild *active)
{
    const int count = wordListCount();
    int preselected = -1;
    bool anyEnabled = false;
    const QString activeCaption = active ? active->widget()->windowTitle() : QString();
    // The loop runs only when wordListCount() is not negative. A missing catalogue, or an index
    // past its size, disables the button.
    for (int i = 0; i < 5 && count >= 0; ++i) {
        QRadioButton *b = option4[i];
        if (!wordListCatalogue() || i >= wordListCatalogue()->size()) {
            b->setEnabled(false);
            continue;
        }
        const WordListEntry &e = wordListCatalogue()->at(i);
        // An entry with no title is hidden as well as disabled.
        if (e.title.isEmpty()) {
            b->setText(QString());
            b->hide();
            b->setEnabled(false);
            continue;
        }
        setListOption(b, i, e.title);
        // A list is offered only if it has a path, its file exists and wordListIsTestable accepts
        // it.
        b->setEnabled(!e.path.isEmpty() && fileExists(e.fullPath()) && wordListIsTestable(e.fullPath()));
        if (b->isEnabled()) {
            anyEnabled = true;
            // A list whose title plus " Word List" equals the active window's title is
            // preselected.
            if (activeCaption == e.title + QStringLiteral(" Word List")) {
                b->setChecked(true);
                preselected = i;
            }
        }
    }
    // With a negative count or no enabled list, the whole tab is hidden, which wordListTabShown()
    // then reports.
    if (count < 0 || !anyEnabled) {
        tabs->setTabVisible(1, false);
        return;
    }
    // Otherwise the first enabled list is checked, so Start has a list to store.
    if (preselected < 0) {
        for (QRadioButton *b : option4)
            if (b->isEnabled()) {
                b->setChecked(true);
                break;
            }
    }
}

void TestSetupDialog::setListOption(QRadioButton *b, int i, const QString &title)
{
    // A title longer than the option is cut at a whole letter with an
    // ellipsis, and the option's tooltip holds it whole.
    QStyleOptionButton opt;
    opt.initFrom(b);
    const int indicator = b->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &opt, b)
        + b->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &opt, b);
    const QString number = QStringLiteral("%1 ").arg(i + 1);
    const QFontMetrics fm = b->fontMetrics();
    // The room for the title is the button width less the indicator with its spacing, the number
    // prefix and one average character; e.g. width 150, indicator 20, "1 " at 10 and average 6
    // leave 114 pixels.
    const int room = b->width() - indicator - fm.horizontalAdvance(number) - fm.averageCharWidth();
    QString shown = fm.elidedText(title, Qt::ElideRight, std::max(room, 0));
    // Ampersands are doubled so they show as text; the single leading '&' makes the digit the
    // shortcut.
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    b->setText(QLatin1Char('&') + number + shown);
    b->setToolTip(shown == title ? QString() : title);
}

bool TestSetupDialog::wordListTabShown() const { return tabs->isTabVisible(1); }

// setChecked does not emit clicked, so the group handler does not clear m_retest here.
void TestSetupDialog::option3Clicked()
{
    option2[m_prevGroupIndex]->setChecked(true);
    m_group = testGroupNames().value(m_prevGroupIndex);
    m_retest = true;
}

void TestSetupDialog::startButtonClicked()
{
    // When the word list tab is shown and current, form becomes the word list window name and
    // wordList the index as text, e.g. "2" for the third option; the group fields stay as they
    // were.
    if (wordListTabShown() && tabs->currentIndex() == 1) {
        m_session.form = QLatin1String(WindowNames::WordList);
        for (int i = 0; i < 5; ++i)
            if (option4[i]->isChecked())
                m_session.wordList = QString::number(i);
        accept();
        return;
    }
    m_session.group = m_group;
    m_session.items = testGroups().value(m_group);
    const qsizetype n = m_session.items.size();
    // A retest copies the previous results into slot 1 only when their count matches the group's
    // items; otherwise both slots are reset to n entries of 2.
    if (m_retest && m_session.results[0].size() == n) {
        m_session.results[1] = m_session.results[0];
    } else {
        m_session.results = {QVector<int8_t>(n, 2), QVector<int8_t>(n, 2)};
    }
    m_session.layout = int16_t(m_layout);
    // The form names the group's chart window, made from the chart prefix and testGroupChart().
    m_session.form = QLatin1String(WindowNames::ChartPrefix) + testGroupChart(m_session.group);
    m_session.wordList.clear();
    accept();
}
