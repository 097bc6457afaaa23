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

const bool registered = [] {
    for (const StaticChartWindow::Setup &s : kCharts)
        WindowRegistry::Register(s.Name, [name = s.Name] { return StaticChartWindow::Create(name); });
    return true;
}();

} // namespace

QuilletChild *StaticChartWindow::Create(const QString &sName)
{
    for (const Setup &s : kCharts) {
        if (s.Name != sName)
            continue;
        QString error;
        const std::optional<ChartDescription> desc = ChartDescription::Load(s.Description, &error);
        if (!desc) {
            qWarning("%s: %s", qPrintable(s.Description), qPrintable(error));
            return nullptr;
        }
        auto *w = new StaticChartWindow(s);
        w->m_canvas->SetDescription(*desc);
        for (const ChartItem &item : desc->Items)
            if (item.ItemKind == ChartItem::Kind::Frame && item.TabPage) {
                w->m_pages << item.Family;
                w->m_tabs->addTab(item.Text);
            }
        w->m_tabs->setVisible(!w->m_pages.isEmpty());
        w->ShowPage(0);
        return w;
    }
    return nullptr;
}

StaticChartWindow::StaticChartWindow(Setup setup, QWidget *parent) : QWidget(parent), m_setup(std::move(setup))
{
    setObjectName(m_setup.Name);
    setWindowTitle(m_setup.Caption);
    setFocusPolicy(Qt::StrongFocus);
    m_tabs = new QTabBar(this);
    m_tabs->setDrawBase(true);
    m_tabs->setExpanding(false);
    m_canvas = new ChartCanvas(this);
    m_canvas->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_canvas->InScrollArea(), 1);
    connect(m_tabs, &QTabBar::currentChanged, this, &StaticChartWindow::ShowPage);
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this] { emit Signals()->StatusTextChanged(QString()); });
}

void StaticChartWindow::ShowPage(int iTab)
{
    for (int i = 0; i < m_pages.size(); ++i)
        m_canvas->SetFamilyVisible(m_pages[i], i == iTab);
    m_canvas->Model().NotifyChanged();
}

QString StaticChartWindow::CaptionInFrame() const
{
    return m_setup.NamedInFrame ? m_setup.Caption : QString();
}

void StaticChartWindow::Activate()
{
    emit Signals()->StatusTextChanged(QString());
    setFocus();
}

void StaticChartWindow::Deactivate() { emit Signals()->StatusTextChanged(QString()); }

QString StaticChartWindow::TipAt(const QPoint &canvasPoint) const
{
    const ChartModel &model = m_canvas->Model();
    const QPointF twips = m_canvas->Mapping().ToTwips(QPointF(canvasPoint));
    const QVector<ChartItem> &items = model.Items();
    for (auto it = items.crbegin(); it != items.crend(); ++it)
        if (!it->Tip.isEmpty() && it->Visible && model.ContainerShown(it->Container)
            && model.ItemRectTwips(*it).contains(twips))
            return it->Tip;
    return QString();
}

bool StaticChartWindow::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_canvas && e->type() == QEvent::MouseMove)
        emit Signals()->StatusTextChanged(TipAt(static_cast<QMouseEvent *>(e)->position().toPoint()));
    if (o == m_canvas && e->type() == QEvent::ToolTip) {
        // The symbol's description beside it, as the status bar has it.
        auto *help = static_cast<QHelpEvent *>(e);
        const QString tip = TipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, m_canvas);
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void StaticChartWindow::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (!m_setup.SnapSize || m_snapPending)
        return;
    // Once the events of this resize have run: a sub-window being maximised
    // (Ctrl+Tab, the Window menu) passes through "normal" on its way, and a
    // snap then would leave it small once it gets there.
    m_snapPending = true;
    QTimer::singleShot(0, this, [this] {
        m_snapPending = false;
        SnapSize();
    });
}

void StaticChartWindow::SnapSize()
{
    // The state is the sub-window's when the window sits in the frame.
    QWidget *outer = parentWidget() ? parentWidget() : this;
    if (outer->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    // The frame's active window is always shown maximised.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(outer))
        if (sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub)
            return;
    const int maxW = TwipsToPixelsX(kMaxWidthTwips) + (outer->width() - width());
    const int maxH = TwipsToPixelsY(kMaxHeightTwips) + (outer->height() - height());
    if (outer->width() > maxW || outer->height() > maxH)
        outer->resize(std::min(outer->width(), maxW), std::min(outer->height(), maxH));
}

void StaticChartWindow::keyPressEvent(QKeyEvent *e)
{
    // Escape closes, as on the other charts.
    if (e->key() == Qt::Key_Escape) {
        if (!Signals()->RequestClose())
            close();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}
