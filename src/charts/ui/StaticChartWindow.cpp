/*
 * Provides six read-only reference charts, one per kCharts entry, each registered by name.
 * newWindow loads the entry's ChartDescription into a ChartCanvas. Frame items flagged as tab
 * pages become tabs, and each tab shows one item family while hiding the others. An event filter
 * on the canvas turns mouse moves and tooltip requests into the description under the pointer,
 * found by tipAt. On resize, snapSize is deferred to the event loop and shrinks a restored window
 * to the size limits.
 */
#include "charts/ui/StaticChartWindow.h"

#include "foundation/WindowRegistry.h"
#include "foundation/ApplicationContext.h"
#include "foundation/WindowNames.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QToolTip>
#include <QMouseEvent>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// A restored reference chart is never larger than this.
constexpr int kMaxWidthTwips = 7830;
constexpr int kMaxHeightTwips = 4020;

// Fields in order: name, caption, description, snapSize, namedInFrame. Only the Americanist - IPA
// Consonants entry skips snapping and names itself in the frame.
const StaticChartWindow::Setup kCharts[] = {
    {QLatin1String(WindowNames::AmericanistConsonants), QStringLiteral("Americanist Consonants"),
     QStringLiteral(":/charts/americanist-consonants.chart"), true, false},
    {QLatin1String(WindowNames::AmericanistToIpaConsonants), QStringLiteral("Americanist - IPA Consonants"),
     QStringLiteral(":/charts/americanist-ipa-consonants.chart"), false, true},
    {QLatin1String(WindowNames::AmericanistVowels), QStringLiteral("Americanist Vowels"),
     QStringLiteral(":/charts/americanist-vowels.chart"), true, false},
    {QLatin1String(WindowNames::AmericanistToIpaVowels), QStringLiteral("Americanist - IPA Vowels"),
     QStringLiteral(":/charts/americanist-ipa-vowels.chart"), true, false},
    {QLatin1String(WindowNames::AmericanistToIpaDiacritics), QStringLiteral("Americanist - IPA Diacritics"),
     QStringLiteral(":/charts/americanist-ipa-diacritics.chart"), true, false},
    {QLatin1String(WindowNames::AmericanistToIpaOtherSymbols), QStringLiteral("Americanist - IPA Other Symbols"),
     QStringLiteral(":/charts/americanist-ipa-other.chart"), true, false},
};

// Each factory lambda copies the name and looks the Setup up again in newWindow.
const bool registered = [] {
    for (const StaticChartWindow::Setup &s : kCharts)
        WindowRegistry::registerFactory(s.name, [name = s.name] { return StaticChartWindow::newWindow(name); });
    return true;
}();

} // namespace

QuilletChild *StaticChartWindow::newWindow(const QString &name)
{
    for (const Setup &s : kCharts) {
        if (s.name != name)
            continue;
        QString error;
        // A description that fails to load gives a warning and no window.
        const std::optional<ChartDescription> desc = ChartDescription::load(s.description, &error);
        if (!desc) {
            qWarning("%s: %s", qPrintable(s.description), qPrintable(error));
            return nullptr;
        }
        auto *w = new StaticChartWindow(s);
        w->m_canvas->setDescription(*desc);
        // m_pages and the tabs are appended together, so a tab index is also an index into
        // m_pages. The item's text becomes the tab label.
        for (const ChartItem &item : desc->items)
            if (item.itemKind == ChartItem::Kind::Frame && item.tabPage) {
                w->m_pages << item.family;
                w->m_tabs->addTab(item.text);
            }
        // With no tab pages the bar is hidden, and showPage(0) then only notifies the model.
        w->m_tabs->setVisible(!w->m_pages.isEmpty());
        // Runs once every family is in m_pages, so each page after the first starts hidden.
        w->showPage(0);
        return w;
    }
    return nullptr;
}

StaticChartWindow::StaticChartWindow(Setup setup, QWidget *parent) : QWidget(parent), m_setup(std::move(setup))
{
    setObjectName(m_setup.name);
    setWindowTitle(m_setup.caption);
    setFocusPolicy(Qt::StrongFocus);
    m_tabs = new QTabBar(this);
    m_tabs->setDrawBase(true);
    m_tabs->setExpanding(false);
    m_canvas = new ChartCanvas(this);
    // The filter lets this window see the canvas's mouse moves and tooltip events.
    m_canvas->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    // A stretch of 1 gives the scroll area all the height the tab bar leaves.
    layout->addWidget(m_canvas->inScrollArea(), 1);
    connect(m_tabs, &QTabBar::currentChanged, this, &StaticChartWindow::showPage);
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this] { emit childSignals()->statusTextChanged(QString()); });
}

void StaticChartWindow::showPage(int tab)
{
    // Only the family at index tab stays visible; a tab of -1 hides every page.
    for (int i = 0; i < m_pages.size(); ++i)
        m_canvas->setFamilyVisible(m_pages[i], i == tab);
    m_canvas->model().notifyChanged();
}

QString StaticChartWindow::captionInFrame() const
{
    return m_setup.namedInFrame ? m_setup.caption : QString();
}

void StaticChartWindow::activate()
{
    emit childSignals()->statusTextChanged(QString());
    setFocus();
}

void StaticChartWindow::deactivate() { emit childSignals()->statusTextChanged(QString()); }

QString StaticChartWindow::tipAt(const QPoint &canvasPoint) const
{
    const ChartModel &modelItem = m_canvas->model();
    // Canvas pixels become twips, the unit of the item rectangles.
    const QPointF twips = m_canvas->mapping().toTwips(QPointF(canvasPoint));
    const QVector<ChartItem> &items = modelItem.items();
    // Searches from the end, so the last matching item in the list wins. Items with no tip, hidden
    // items and items in hidden containers are skipped, which keeps other tab pages out.
    for (auto it = items.crbegin(); it != items.crend(); ++it)
        if (!it->tip.isEmpty() && it->visible && modelItem.containerShown(it->container)
            && modelItem.itemRectTwips(*it).contains(twips))
            return it->tip;
    return QString();
}

bool StaticChartWindow::eventFilter(QObject *o, QEvent *e)
{
    // The move is not consumed: the status bar is updated and the canvas still gets the event.
    if (o == m_canvas && e->type() == QEvent::MouseMove)
        emit childSignals()->statusTextChanged(tipAt(static_cast<QMouseEvent *>(e)->position().toPoint()));
    if (o == m_canvas && e->type() == QEvent::ToolTip) {
        // The symbol's description beside it, as the status bar has it.
        auto *help = static_cast<QHelpEvent *>(e);
        const QString tip = tipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, m_canvas);
        // Consumed either way, so no other tooltip handling runs for the canvas.
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void StaticChartWindow::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // Acts only for charts that snap, with at most one timer waiting at a time.
    if (!m_setup.snapSize || m_snapPending)
        return;
    // Once the events of this resize have run: a sub-window being maximised
    // (Ctrl+Tab, the Window menu) passes through "normal" on its way, and a
    // snap then would leave it small once it gets there.
    m_snapPending = true;
    QTimer::singleShot(0, this, [this] {
        m_snapPending = false;
        snapSize();
    });
}

void StaticChartWindow::snapSize()
{
    // The state is the sub-window's when the window sits in the frame.
    QWidget *outer = parentWidget() ? parentWidget() : this;
    if (outer->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    // The frame's active window is always shown maximised.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(outer))
        if (sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub)
            return;
    // The limit converted to pixels, plus the outer widget's extra width for its frame. At 15
    // twips per pixel with a 10-pixel border, that is 522 + 10.
    const int maxW = twipsToPixelsX(kMaxWidthTwips) + (outer->width() - width());
    const int maxH = twipsToPixelsY(kMaxHeightTwips) + (outer->height() - height());
    // The window is only ever shrunk, never enlarged to the limit.
    if (outer->width() > maxW || outer->height() > maxH)
        outer->resize(std::min(outer->width(), maxW), std::min(outer->height(), maxH));
}

void StaticChartWindow::keyPressEvent(QKeyEvent *e)
{
    // Escape closes, as on the other charts.
    if (e->key() == Qt::Key_Escape) {
        // As on the diagram windows, the window closes itself only when requestClose() returns
        // false.
        if (!childSignals()->requestClose())
            close();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}
