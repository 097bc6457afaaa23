#include "shell/MainMenu.h"

#include "shell/HyperLinkLabel.h"
#include "foundation/WindowRegistry.h"
#include "foundation/ApplicationContext.h"
#include "shell/MainWindow.h"
#include "wordlists/WordListCatalogue.h"
#include "foundation/WindowNames.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <QSvgRenderer>
#include <QToolBar>

namespace {

struct LinkDef {
    const char *caption;
    int left, top;
    const char *window; // opened directly; null for word lists and popups
};

const LinkDef kLinks[15] = {
    {"Consonants", 1530, 900, WindowNames::ConsonantChart},
    {"Vowels", 1530, 1260, WindowNames::VowelChart},
    {"Diacritics", 1530, 1620, WindowNames::DiacriticsChart},
    {"Suprasegmentals", 1530, 1980, WindowNames::SuprasegmentalsChart},
    {"", 5625, 900, nullptr},
    {"", 5625, 1260, nullptr},
    {"", 5625, 1620, nullptr},
    {"", 5625, 1980, nullptr},
    {"", 5625, 2340, nullptr},
    {"Articulators", 1530, 3330, WindowNames::ArticulatorsDiagram},
    {"Place of Articulation", 1530, 3690, WindowNames::PlacesOfArticulationDiagram},
    {"Consonants", 5625, 3330, nullptr},
    {"Vowels", 5625, 3690, nullptr},
    {"Diacritics", 5625, 4050, WindowNames::AmericanistToIpaDiacritics},
    {"Other Symbols", 5625, 4410, WindowNames::AmericanistToIpaOtherSymbols},
};

// The windows of the two Americanist popups (links 11 and 12).
const char *const kPopupWindows[2][2] = {{WindowNames::AmericanistToIpaConsonants, WindowNames::AmericanistConsonants}, {WindowNames::AmericanistToIpaVowels, WindowNames::AmericanistVowels}};

struct Pos {
    int x, y;
};
const Pos kIconPos[4] = {{945, 1020}, {5010, 1020}, {705, 3330}, {4980, 3450}};
const char *kIconFiles[4] = {":/icons/group-charts.svg", ":/icons/group-wordlists.svg",
                             ":/icons/group-diagrams.svg", ":/icons/group-americanist.svg"};
struct Line {
    int x, y1, y2;
};
const Line kLines[4] = {{1485, 930, 2325}, {5580, 930, 2685}, {1485, 3330, 4050}, {5580, 3330, 4770}};

QPixmap RenderSvg(const QString &path, QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QSvgRenderer r(path);
    QPainter p(&pm);
    r.render(&p);
    return pm;
}

// The background picture: warm paper with a faint sound wave running across.
QPixmap BackgroundTile(QSize size)
{
    QPixmap pm(size);
    pm.fill(QColor(0xf7, 0xf3, 0xea));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    QPainterPath wave;
    for (int x = 0; x <= size.width(); x += 3) {
        const double y = h / 2 + h * 0.14 * std::sin(x / w * 4 * M_PI) * std::sin(x / w * 2 * M_PI + 1);
        x == 0 ? wave.moveTo(x, y) : wave.lineTo(x, y);
    }
    p.setPen(QPen(QColor(0xec, 0xe4, 0xd2), 2));
    p.drawPath(wave);
    p.setPen(QPen(QColor(0xef, 0xe8, 0xd8), 1));
    p.drawLine(QPointF(0, h - 0.5), QPointF(w, h - 0.5));
    return pm;
}

} // namespace

MainMenu::MainMenu(QWidget *parent) : QWidget(parent)
{
    setObjectName(QLatin1String(WindowNames::MainMenu));
    setWindowTitle(QStringLiteral("Main Menu"));
    setMouseTracking(true);
    resize(TwipsToPixelsX(9105), TwipsToPixelsY(7275));

    m_imgBkg = BackgroundTile(QSize(TwipsToPixelsX(5715), TwipsToPixelsY(1920)));
    for (int i = 0; i < 4; ++i)
        m_icons[i] = RenderSvg(QString::fromLatin1(kIconFiles[i]), QSize(32, 32));

    // Arial 14.25 pt; fontconfig maps Arial to the closest sans it has.
    QFont linkFont(QStringLiteral("Arial"));
    linkFont.setPointSizeF(14.25);
    for (int i = 0; i < 15; ++i) {
        auto *l = new HyperLinkLabel(QString::fromLatin1(kLinks[i].caption), this);
        l->setObjectName(QStringLiteral("lnkChart%1").arg(i));
        l->setFont(linkFont);
        l->adjustSize();
        PlaceAt(l, kLinks[i].left, kLinks[i].top);
        connect(l, &HyperLinkLabel::clicked, this, [this, i] { lnkChart_Click(i); });
        lnkChart[i] = l;
    }
    QFont arrowFont = font();
    arrowFont.setPointSize(12);
    arrowFont.setBold(true);
    const QString arrows[2] = {QString(QChar(0x25B2)), QString(QChar(0x25BC))};
    const int arrowTop[2] = {645, 2715};
    const char *tips[2] = {"Scroll Up", "Scroll Down"};
    for (int i = 0; i < 2; ++i) {
        auto *l = new HyperLinkLabel(arrows[i], this);
        l->setObjectName(QStringLiteral("lnkUpDown%1").arg(i));
        l->setFont(arrowFont);
        l->setToolTip(QString::fromLatin1(tips[i]));
        l->adjustSize();
        PlaceAt(l, 5895, arrowTop[i]);
        connect(l, &HyperLinkLabel::clicked, this, [this, i] { lnkUpDown_Click(i); });
        lnkUpDown[i] = l;
    }

    // Windows not built yet are shown greyed rather than as dead links.
    for (int i : {9, 10, 13, 14})
        lnkChart[i]->setEnabled(WindowRegistry::Has(QString::fromLatin1(kLinks[i].window)));
    for (int i : {11, 12}) {
        const bool any = WindowRegistry::Has(QString::fromLatin1(kPopupWindows[i - 11][0])) ||
                         WindowRegistry::Has(QString::fromLatin1(kPopupWindows[i - 11][1]));
        lnkChart[i]->setEnabled(any);
    }

    // The keyboard goes through the links group by group, as the page reads.
    for (HyperLinkLabel *l : ReadingOrder())
        connect(l, &HyperLinkLabel::arrowPressed, this, [this, l](int iStep) { StepFocus(l, iStep); });
    const QList<HyperLinkLabel *> order = ReadingOrder();
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    SeedRandom();
    SetupWordListOptions();
    iFirstWordList = 0;
}

QList<HyperLinkLabel *> MainMenu::ReadingOrder() const
{
    QList<HyperLinkLabel *> order;
    for (int i = 0; i < 4; ++i)
        order << lnkChart[i];
    order << lnkUpDown[0];
    for (int i = 4; i <= 8; ++i)
        order << lnkChart[i];
    order << lnkUpDown[1];
    for (int i = 9; i <= 14; ++i)
        order << lnkChart[i];
    return order;
}

void MainMenu::StepFocus(HyperLinkLabel *from, int iStep)
{
    const QList<HyperLinkLabel *> order = ReadingOrder();
    const int n = int(order.size());
    const int at = int(order.indexOf(from));
    for (int k = 1; k < n; ++k) {
        HyperLinkLabel *l = order[((at + iStep * k) % n + n) % n];
        if (l->isVisible() && l->isEnabled()) {
            l->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void MainMenu::FitWordListLink(HyperLinkLabel *link, const QString &sTitle)
{
    // A long title is cut with an ellipsis to fit the page; the tooltip holds it whole.
    const int room = std::max(width() - link->x() - TwipsToPixelsX(120), link->fontMetrics().averageCharWidth() * 4);
    link->setText(link->fontMetrics().elidedText(sTitle, Qt::ElideRight, room));
    link->adjustSize();
}

void MainMenu::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (!lnkChart[4])
        return; // still being built
    const int last = WordListCount();
    for (int k = 0; k < 5; ++k) {
        const int i = iFirstWordList + k;
        if (i <= last && !(*gaWordLists)[i].title.isEmpty())
            FitWordListLink(lnkChart[4 + k], (*gaWordLists)[i].title);
    }
}

void MainMenu::PlaceAt(QWidget *w, int leftTwips, int topTwips)
{
    w->move(TwipsToPixelsX(leftTwips), TwipsToPixelsY(topTwips));
}

void MainMenu::SetupWordListOptions()
{
    const int last = WordListCount();
    for (int k = 0; k < 5; ++k) {
        const int i = iFirstWordList + k;
        HyperLinkLabel *link = lnkChart[4 + k];
        if (i > last) {
            link->hide();
            continue;
        }
        const WordListEntry &e = (*gaWordLists)[i];
        if (!e.title.isEmpty()) {
            FitWordListLink(link, e.title);
            link->setToolTip(QStringLiteral("Display ") + e.title + QStringLiteral(" Word List"));
            link->setEnabled(FileExists(e.FullPath()));
            link->show();
        } else {
            link->hide();
            link->setText(QString());
        }
    }
    const bool scroll = last > 4;
    lnkUpDown[0]->setVisible(scroll);
    lnkUpDown[1]->setVisible(scroll);
}

void MainMenu::lnkChart_Click(int Index)
{
    MainWindow *f = MainWindow::Instance();
    if (!f || Index < 0 || Index > 14)
        return;
    // The focus comes back to this link when the window it opens closes.
    m_lastLink = lnkChart[Index];
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (Index == 11 || Index == 12) {
        QApplication::restoreOverrideCursor();
        QMenu *popup = Index == 11 ? f->mnuBrenlowCons : f->mnuBrenlowVows;
        // At the pointer when the link was clicked; under the link when it
        // was taken from the keyboard and the pointer is elsewhere.
        HyperLinkLabel *link = lnkChart[Index];
        const bool pointerOnLink = link->rect().contains(link->mapFromGlobal(QCursor::pos()));
        popup->exec(pointerOnLink ? QCursor::pos() : link->mapToGlobal(QPoint(0, link->height())));
        return;
    }
    if (Index >= 4 && Index <= 8)
        f->OpenWordListWindow(iFirstWordList + (Index - 4));
    else
        f->OpenChildWindow(QString::fromLatin1(kLinks[Index].window));
    QApplication::restoreOverrideCursor();
}

void MainMenu::Activate()
{
    if (m_lastLink && m_lastLink->isVisible() && m_lastLink->isEnabled())
        m_lastLink->setFocus(Qt::OtherFocusReason);
}

void MainMenu::lnkUpDown_Click(int Index)
{
    const int last = WordListCount();
    if (Index == 1) {
        if (last < iFirstWordList + 5)
            return;
        ++iFirstWordList;
    } else {
        if (iFirstWordList <= 0)
            return;
        --iFirstWordList;
    }
    SetupWordListOptions();
}

void MainMenu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_imgBkg.isNull()) {
        // Columns overlap by one pixel, rows follow at the picture's height.
        const int stepX = qMax(1, m_imgBkg.width() - 1);
        for (int y = 0; y < height(); y += m_imgBkg.height())
            for (int x = 0; x < width(); x += stepX)
                p.drawPixmap(x, y, m_imgBkg);
    }
    for (int i = 0; i < 4; ++i)
        p.drawPixmap(TwipsToPixelsX(kIconPos[i].x), TwipsToPixelsY(kIconPos[i].y), m_icons[i]);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    for (const Line &l : kLines)
        p.drawLine(TwipsToPixelsX(l.x), TwipsToPixelsY(l.y1), TwipsToPixelsX(l.x), TwipsToPixelsY(l.y2));
}

void MainMenu::mouseMoveEvent(QMouseEvent *e)
{
    QWidget::mouseMoveEvent(e);
}
