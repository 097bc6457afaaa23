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

QRect Twips(int left, int top, int width, int height)
{
    return QRect(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width), TwipsToPixelsY(height));
}

QGroupBox *Box(QWidget *parent, const QString &caption, const QRect &r)
{
    auto *box = new QGroupBox(caption, parent);
    box->setGeometry(r);
    return box;
}

QRadioButton *Option(QWidget *parent, const QString &caption, int left, int top, int width = 1800)
{
    auto *b = new QRadioButton(caption, parent);
    b->setGeometry(Twips(left, top, width, 300));
    return b;
}

} // namespace

TestSetupDialog::TestSetupDialog(QuilletChild *active, QWidget *parent) : QDialog(parent)
{
    Build();
    Load(active);
}

void TestSetupDialog::Build()
{
    setWindowTitle(QStringLiteral("Test Setup"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(TwipsToPixelsX(5355), TwipsToPixelsY(4455));

    SSTab1 = new QTabWidget(this);
    SSTab1->setGeometry(Twips(105, 105, 5145, 3810));
    auto *sounds = new QWidget;
    SSTab1->addTab(sounds, QStringLiteral("IPA Sounds"));
    m_wordTab = new QWidget;
    SSTab1->addTab(m_wordTab, QStringLiteral("Word List "));

    QGroupBox *frame2 = Box(sounds, QStringLiteral("Sounds"), Twips(105, 105, 3395, 3315));
    auto *groups = new QButtonGroup(this);
    for (int i = 0; i < 11; ++i) {
        const bool vowel = i >= 7;
        const int top = 360 + (vowel ? i - 7 : i) * 410;
        Option2[i] = Option(frame2, TestGroupCaption(i), vowel ? 2140 : 180, top, vowel ? 1200 : 1950);
        groups->addButton(Option2[i], i);
        // Choosing a group by hand leaves the retest.
        connect(Option2[i], &QRadioButton::clicked, this, [this, i] {
            mbRetest = false;
            Option3->setChecked(false);
            msGroup = gaTestGroupNames.value(i);
        });
    }
    QGroupBox *frame1 = Box(sounds, QStringLiteral("Layout"), Twips(3615, 105, 1395, 1395));
    Option1[0] = Option(frame1, QStringLiteral("&IPA Chart"), 240, 420, 1100);
    Option1[1] = Option(frame1, QStringLiteral("Brie&f"), 240, 840, 1100);
    for (int i = 0; i < 2; ++i)
        connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                miLayout = i;
        });
    QGroupBox *frame3 = Box(sounds, QStringLiteral("Previous Group"), Twips(3615, 1620, 1395, 735));
    Option3 = Option(frame3, QStringLiteral("&Retest"), 240, 330, 1100);
    Option3->setAutoExclusive(false);
    connect(Option3, &QRadioButton::clicked, this, [this](bool on) {
        if (on)
            Option3_Click();
        else
            Option3->setChecked(true); // an option button stays chosen when clicked again
    });

    QGroupBox *frame4 = Box(m_wordTab, QStringLiteral("Word List"), Twips(255, 240, 2505, 3060));
    // The first option sits below the frame's caption, as on the sounds tab.
    const int tops4[5] = {360, 780, 1185, 1590, 2010};
    for (int i = 0; i < 5; ++i)
        Option4[i] = Option(frame4, QStringLiteral("&%1").arg(i + 1), 165, tops4[i], 2250);
    QGroupBox *frame5 = Box(m_wordTab, QStringLiteral("Category"), Twips(3105, 240, 1755, 1215));
    Option5[0] = Option(frame5, QStringLiteral("&User Selected"), 165, 360, 1500);
    Option5[1] = Option(frame5, QStringLiteral("&Random"), 165, 780, 1500);
    for (int i = 0; i < 2; ++i)
        connect(Option5[i], &QRadioButton::clicked, this, [i] { giWordTestCategoryMode = int16_t(i); });

    cmdStart = new QPushButton(QStringLiteral("Start"), this);
    cmdStart->setGeometry(Twips(2910, 4005, 1125, 345));
    cmdStart->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setGeometry(Twips(4125, 4005, 1125, 345));
    setTabOrder(cmdStart, cmdCancel);
    connect(cmdStart, &QPushButton::clicked, this, &TestSetupDialog::cmdStart_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TestSetupDialog::Load(QuilletChild *active)
{
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    miLayout = giTestLayout;
    msGroup = gsTestGroup;
    miPrevGroupIndex = qMax(0, int(gaTestGroupNames.indexOf(gsTestGroup)));

    // A group is offered by the sounds it has: none disables it.
    for (int i = 0; i < 11; ++i) {
        const QString key = gaTestGroupNames.value(i);
        const QVector<int16_t> cells = gcolTestGroups.value(key);
        const QVector<bool> playable =
            TestRun::Playable(key, cells, [](const QString &f) { return FileExists(gsSoundPath + f); });
        const int n = int(playable.count(true));
        Option2[i]->setEnabled(n > 0);
        if (n < cells.size())
            Option2[i]->setToolTip(QStringLiteral("%1 of %2 with sound").arg(n).arg(cells.size()));
    }

    if (gbTestAllCorrect) {
        Option2[miPrevGroupIndex]->setChecked(true);
        Option3->setEnabled(false);
    } else {
        Option3->setChecked(true);
        Option3_Click();
    }
    Option1[qBound(0, int(giTestLayout), 1)]->setChecked(true);
    miLayout = qBound(0, int(giTestLayout), 1);

    LoadWordLists(active);
    Option5[qBound(0, int(giWordTestCategoryMode), 1)]->setChecked(true);

    const QString name = active ? active->Name() : QString();
    if (name == QLatin1String(WindowNames::WordList) && WordListTabShown()) {
        SSTab1->setCurrentIndex(1);
    } else if (name == QLatin1String(WindowNames::VowelChart) && !mbRetest && Option2[7]->isEnabled()) {
        // A retest keeps its own group: its results belong to it.
        Option2[7]->setChecked(true);
        msGroup = gaTestGroupNames.value(7);
    }
    cmdStart->setFocus();
}

void TestSetupDialog::LoadWordLists(QuilletChild *active)
{
    const int count = WordListCount();
    int preselected = -1;
    bool anyEnabled = false;
    const QString activeCaption = active ? active->Widget()->windowTitle() : QString();
    for (int i = 0; i < 5 && count >= 0; ++i) {
        QRadioButton *b = Option4[i];
        if (!gaWordLists || i >= gaWordLists->size()) {
            b->setEnabled(false);
            continue;
        }
        const WordListEntry &e = gaWordLists->at(i);
        if (e.title.isEmpty()) {
            b->setText(QString());
            b->hide();
            b->setEnabled(false);
            continue;
        }
        SetListOption(b, i, e.title);
        b->setEnabled(!e.path.isEmpty() && FileExists(e.FullPath()) && WordListIsTestable(e.FullPath()));
        if (b->isEnabled()) {
            anyEnabled = true;
            if (activeCaption == e.title + QStringLiteral(" Word List")) {
                b->setChecked(true);
                preselected = i;
            }
        }
    }
    if (count < 0 || !anyEnabled) {
        SSTab1->setTabVisible(1, false);
        return;
    }
    if (preselected < 0) {
        for (QRadioButton *b : Option4)
            if (b->isEnabled()) {
                b->setChecked(true);
                break;
            }
    }
}

void TestSetupDialog::SetListOption(QRadioButton *b, int i, const QString &sTitle)
{
    // A title longer than the option is cut at a whole letter with an
    // ellipsis, and the option's tooltip holds it whole.
    QStyleOptionButton opt;
    opt.initFrom(b);
    const int indicator = b->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &opt, b)
        + b->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &opt, b);
    const QString number = QStringLiteral("%1 ").arg(i + 1);
    const QFontMetrics fm = b->fontMetrics();
    const int room = b->width() - indicator - fm.horizontalAdvance(number) - fm.averageCharWidth();
    QString shown = fm.elidedText(sTitle, Qt::ElideRight, std::max(room, 0));
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    b->setText(QLatin1Char('&') + number + shown);
    b->setToolTip(shown == sTitle ? QString() : sTitle);
}

bool TestSetupDialog::WordListTabShown() const { return SSTab1->isTabVisible(1); }

void TestSetupDialog::Option3_Click()
{
    Option2[miPrevGroupIndex]->setChecked(true);
    msGroup = gaTestGroupNames.value(miPrevGroupIndex);
    mbRetest = true;
}

void TestSetupDialog::cmdStart_Click()
{
    if (WordListTabShown() && SSTab1->currentIndex() == 1) {
        gsTestForm = QLatin1String(WindowNames::WordList);
        for (int i = 0; i < 5; ++i)
            if (Option4[i]->isChecked())
                gsTestWordList = QString::number(i);
        accept();
        return;
    }
    gsTestGroup = msGroup;
    gaTestItems = gcolTestGroups.value(msGroup);
    const qsizetype n = gaTestItems.size();
    if (mbRetest && gaTestResults[0].size() == n) {
        gaTestResults[1] = gaTestResults[0];
    } else {
        gaTestResults = {QVector<int8_t>(n, 2), QVector<int8_t>(n, 2)};
    }
    giTestLayout = int16_t(miLayout);
    gsTestForm = QLatin1String(WindowNames::ChartPrefix) + TestGroupChart(gsTestGroup);
    gsTestWordList.clear();
    accept();
}
