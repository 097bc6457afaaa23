/*
 * Builds the main menu page: fifteen links laid out in twips in four groups (charts, a five-row
 * window onto the word list catalogue, diagrams with Practice, and Americanist charts), two scroll
 * arrows and painted icons, lines and background. Clicks become signals that the frame acts on;
 * nothing is opened here. firstWordList is shared by setupWordListOptions, resizeEvent,
 * upDownLinkClicked and chartLinkClicked to map links 4 to 8 onto catalogue rows. readingOrder
 * sets both the Tab chain and the arrow-key stepping, and m_lastLink lets activate give the focus
 * back.
 */
#include "shell/MainMenu.h"

#include "shell/HyperLinkLabel.h"
#include "foundation/WindowRegistry.h"
#include "foundation/ApplicationContext.h"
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
    // The four links with a null window here are 11 and 12, whose windows come from kPopupWindows;
    // the five empty captions at indices 4 to 8 are filled from the catalogue.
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
// Top-left corners, in twips, of the four group icons, in the same order as kIconFiles.
const Pos kIconPos[4] = {{945, 1020}, {5010, 1020}, {705, 3330}, {4980, 3450}};
const char *kIconFiles[4] = {":/icons/group-charts.svg", ":/icons/group-wordlists.svg",
                             ":/icons/group-diagrams.svg", ":/icons/group-americanist.svg"};
struct Line {
    int x, y1, y2;
};
// Each line is vertical, at x from y1 to y2 in twips, running down the left of one link group.
const Line kLines[4] = {{1485, 930, 2325}, {5580, 930, 2685}, {1485, 3330, 4050}, {5580, 3330, 4770}};

QPixmap renderSvg(const QString &path, QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QSvgRenderer r(path);
    QPainter p(&pm);
    // render with no target rectangle fills the whole pixmap, so the picture is scaled to size.
    r.render(&p);
    return pm;
}

// The background picture: warm paper with a faint sound wave running across.
QPixmap backgroundTile(QSize size)
{
    QPixmap pm(size);
    pm.fill(QColor(0xf7, 0xf3, 0xea));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    QPainterPath wave;
    for (int x = 0; x <= size.width(); x += 3) {
        // The product of two sines keeps the wave within 0.14 of the height either side of the
        // middle; at x = 0 both sine factors give y = h / 2.
        const double y = h / 2 + h * 0.14 * std::sin(x / w * 4 * M_PI) * std::sin(x / w * 2 * M_PI + 1);
        x == 0 ? wave.moveTo(x, y) : wave.lineTo(x, y);
    }
    p.setPen(QPen(QColor(0xec, 0xe4, 0xd2), 2));
    p.drawPath(wave);
    p.setPen(QPen(QColor(0xef, 0xe8, 0xd8), 1));
    // A faint line along the bottom pixel row marks where tiles stacked in rows meet.
    p.drawLine(QPointF(0, h - 0.5), QPointF(w, h - 0.5));
    return pm;
}

} // namespace

MainMenu::MainMenu(QWidget *parent) : QWidget(parent)
{
    setObjectName(QLatin1String(WindowNames::MainMenu));
    setWindowTitle(QStringLiteral("Main Menu"));
    setMouseTracking(true);
    resize(twipsToPixelsX(9105), twipsToPixelsY(7275));

    m_background = backgroundTile(QSize(twipsToPixelsX(5715), twipsToPixelsY(1920)));
    for (int i = 0; i < 4; ++i)
        m_icons[i] = renderSvg(QString::fromLatin1(kIconFiles[i]), QSize(32, 32));

    // Arial 14.25 pt; fontconfig maps Arial to the closest sans it has.
    QFont linkFont(QStringLiteral("Arial"));
    linkFont.setPointSizeF(14.25);
    for (int i = 0; i < 15; ++i) {
        auto *l = new HyperLinkLabel(QString::fromLatin1(kLinks[i].caption), this);
        l->setObjectName(QStringLiteral("chartLink%1").arg(i));
        l->setFont(linkFont);
        l->adjustSize();
        placeAt(l, kLinks[i].left, kLinks[i].top);
        // Each lambda keeps its own index, so one handler serves all fifteen links.
        connect(l, &HyperLinkLabel::clicked, this, [this, i] { chartLinkClicked(i); });
        chartLink[i] = l;
    }
    QFont arrowFont = font();
    arrowFont.setPointSize(12);
    arrowFont.setBold(true);
    const QString arrows[2] = {QString(QChar(0x25B2)), QString(QChar(0x25BC))};
    const int arrowTop[2] = {645, 2715};
    // tips[0] and arrowTop[0] go with arrows[0], the link that scrolls up; index 1 scrolls down.
    const char *tips[2] = {"Scroll Up", "Scroll Down"};
    for (int i = 0; i < 2; ++i) {
        auto *l = new HyperLinkLabel(arrows[i], this);
        l->setObjectName(QStringLiteral("upDownLink%1").arg(i));
        l->setFont(arrowFont);
        l->setToolTip(QString::fromLatin1(tips[i]));
        l->adjustSize();
        placeAt(l, 5895, arrowTop[i]);
        connect(l, &HyperLinkLabel::clicked, this, [this, i] { upDownLinkClicked(i); });
        upDownLink[i] = l;
    }

    // Practice, beside the tests: under the diagrams.
    practiceLink = new HyperLinkLabel(QStringLiteral("Practice"), this);
    practiceLink->setObjectName(QStringLiteral("practiceLink"));
    practiceLink->setFont(linkFont);
    practiceLink->setToolTip(QStringLiteral("A short session chosen from your answers"));
    practiceLink->adjustSize();
    placeAt(practiceLink, 1530, 4410);
    connect(practiceLink, &HyperLinkLabel::clicked, this, &MainMenu::practiceRequested);

    // Windows not built yet are shown greyed rather than as dead links.
    for (int i : {9, 10, 13, 14})
        chartLink[i]->setEnabled(WindowRegistry::has(QString::fromLatin1(kLinks[i].window)));
    for (int i : {11, 12}) {
        // A popup link stays enabled when at least one of its two windows exists.
        const bool any = WindowRegistry::has(QString::fromLatin1(kPopupWindows[i - 11][0])) ||
                         WindowRegistry::has(QString::fromLatin1(kPopupWindows[i - 11][1]));
        chartLink[i]->setEnabled(any);
    }

    // The keyboard goes through the links group by group, as the page reads.
    for (HyperLinkLabel *l : readingOrder())
        connect(l, &HyperLinkLabel::arrowPressed, this, [this, l](int step) { stepFocus(l, step); });
    const QList<HyperLinkLabel *> order = readingOrder();
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    seedRandom();
    setupWordListOptions();
    firstWordList = 0;
}

QList<HyperLinkLabel *> MainMenu::readingOrder() const
{
    QList<HyperLinkLabel *> order;
    // The order is 18 links: charts 0 to 3, scroll up, word lists 4 to 8, scroll down, diagrams 9
    // and 10, Practice, then 11 to 14.
    for (int i = 0; i < 4; ++i)
        order << chartLink[i];
    order << upDownLink[0];
    for (int i = 4; i <= 8; ++i)
        order << chartLink[i];
    order << upDownLink[1];
    order << chartLink[9] << chartLink[10] << practiceLink;
    for (int i = 11; i <= 14; ++i)
        order << chartLink[i];
    return order;
}

void MainMenu::stepFocus(HyperLinkLabel *from, int step)
{
    const QList<HyperLinkLabel *> order = readingOrder();
    const int n = int(order.size());
    const int at = int(order.indexOf(from));
    for (int k = 1; k < n; ++k) {
        // The double modulo wraps both ways: with 18 links, from index 0 with step -1 it lands on
        // 17, which is chartLink[14].
        HyperLinkLabel *l = order[((at + step * k) % n + n) % n];
        // Hidden or disabled links are skipped; if none other qualifies, the focus stays put.
        if (l->isVisible() && l->isEnabled()) {
            l->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void MainMenu::fitWordListLink(HyperLinkLabel *link, const QString &title)
{
    // A long title is cut with an ellipsis to fit the page; the tooltip holds it whole.
    const int room = std::max(width() - link->x() - twipsToPixelsX(120), link->fontMetrics().averageCharWidth() * 4);
    link->setText(link->fontMetrics().elidedText(title, Qt::ElideRight, room));
    link->adjustSize();
}

void MainMenu::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // The word list links are created in the constructor, so a resize that comes before them has
    // nothing to fit.
    if (!chartLink[4])
        return; // still being built
    // wordListCount() is used as the highest row index here: rows 0 to last exist, and row i is
    // drawn by link 4 + (i - firstWordList).
    const int last = wordListCount();
    for (int k = 0; k < 5; ++k) {
        const int i = firstWordList + k;
        if (i <= last && !(*wordListCatalogue())[i].title.isEmpty())
            fitWordListLink(chartLink[4 + k], (*wordListCatalogue())[i].title);
    }
}

void MainMenu::placeAt(QWidget *w, int leftTwips, int topTwips)
{
    w->move(twipsToPixelsX(leftTwips), twipsToPixelsY(topTwips));
}

void MainMenu::setupWordListOptions()
{
    const int last = wordListCount();
    for (int k = 0; k < 5; ++k) {
        const int i = firstWordList + k;
        HyperLinkLabel *link = chartLink[4 + k];
        // Links past the last row are hidden, so a catalogue with three rows shows only links 4 to
        // 6.
        if (i > last) {
            link->hide();
            continue;
        }
        const WordListEntry &e = (*wordListCatalogue())[i];
        if (!e.title.isEmpty()) {
            fitWordListLink(link, e.title);
            link->setToolTip(QStringLiteral("Display ") + e.title + QStringLiteral(" Word List"));
            // A row whose file is missing is still listed, but greyed.
            link->setEnabled(fileExists(e.fullPath()));
            link->show();
        } else {
            link->hide();
            // The text is cleared as well, so a later row with a title is seen as a change by
            // setText.
            link->setText(QString());
        }
    }
    // Scrolling is offered only past five rows: with last = 4, rows 0 to 4 all fit.
    const bool scroll = last > 4;
    upDownLink[0]->setVisible(scroll);
    upDownLink[1]->setVisible(scroll);
}

void MainMenu::chartLinkClicked(int index)
{
    if (index < 0 || index > 14)
        return;
    // The focus comes back to this link when the window it opens closes.
    m_lastLink = chartLink[index];
    // The wait cursor stays up while the signal is emitted, so it covers handlers connected
    // directly that open the window.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (index == 11 || index == 12) {
        // The popups restore the cursor before they are requested, so the menu is not shown under
        // the wait cursor.
        QApplication::restoreOverrideCursor();
        // At the pointer when the link was clicked; under the link when it
        // was taken from the keyboard and the pointer is elsewhere.
        HyperLinkLabel *link = chartLink[index];
        const bool pointerOnLink = link->rect().contains(link->mapFromGlobal(QCursor::pos()));
        // Link 11 asks for the consonants menu and link 12 for the vowels; the keyboard case
        // anchors the menu at the link's bottom-left corner.
        emit americanistMenuRequested(index == 11,
                                      pointerOnLink ? QCursor::pos() : link->mapToGlobal(QPoint(0, link->height())));
        return;
    }
    if (index >= 4 && index <= 8)
        emit openWordListRequested(firstWordList + (index - 4));
    else
        emit openWindowRequested(QString::fromLatin1(kLinks[index].window));
    QApplication::restoreOverrideCursor();
}

void MainMenu::activate()
{
    // The QPointer reads null once that link is deleted, and hidden or disabled links are left
    // alone.
    if (m_lastLink && m_lastLink->isVisible() && m_lastLink->isEnabled())
        m_lastLink->setFocus(Qt::OtherFocusReason);
}

void MainMenu::upDownLinkClicked(int index)
{
    const int last = wordListCount();
    if (index == 1) {
        // Scrolling down stops once the last row is showing: with last = 6 it moves firstWordList
        // 0 to 1 to 2, and then 6 < 7 stops it.
        if (last < firstWordList + 5)
            return;
        ++firstWordList;
    } else {
        if (firstWordList <= 0)
            return;
        --firstWordList;
    }
    setupWordListOptions();
}

void MainMenu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_background.isNull()) {
        // Columns overlap by one pixel, rows follow at the picture's height.
        const int stepX = qMax(1, m_background.width() - 1);
        for (int y = 0; y < height(); y += m_background.height())
            for (int x = 0; x < width(); x += stepX)
                p.drawPixmap(x, y, m_background);
    }
    for (int i = 0; i < 4; ++i)
        p.drawPixmap(twipsToPixelsX(kIconPos[i].x), twipsToPixelsY(kIconPos[i].y), m_icons[i]);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    for (const Line &l : kLines)
        p.drawLine(twipsToPixelsX(l.x), twipsToPixelsY(l.y1), twipsToPixelsX(l.x), twipsToPixelsY(l.y2));
}

void MainMenu::mouseMoveEvent(QMouseEvent *e)
{
    QWidget::mouseMoveEvent(e);
}
