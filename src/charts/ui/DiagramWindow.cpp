#include "charts/ui/DiagramWindow.h"

#include "app/WindowRegistry.h"
#include "charts/ui/ChartOutput.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

const DiagramWindow::Setup kDiagrams[] = {
    {QStringLiteral("frmDiagArtrs"), QStringLiteral("Articulators"), QStringLiteral("Articulators"),
     QStringLiteral(":/diagrams/articulators.svg"), QSize(4530, 4380)},
    {QStringLiteral("frmDiagPtArtn"), QStringLiteral("Place of Articulation"), QStringLiteral("Points of Articulation"),
     QStringLiteral(":/diagrams/places-of-articulation.svg"), QSize(5535, 5340)},
};

const bool registered = [] {
    for (const DiagramWindow::Setup &s : kDiagrams)
        WindowRegistry::Register(s.Name, [name = s.Name] { return DiagramWindow::Create(name); });
    return true;
}();

// The largest rectangle of the given proportions centred in the box.
QRectF Fit(const QSizeF &size, const QRectF &box)
{
    const QSizeF scaled = size.scaled(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
}

} // namespace

QuilletChild *DiagramWindow::Create(const QString &sName)
{
    for (const Setup &s : kDiagrams) {
        if (s.Name != sName)
            continue;
        auto *w = new DiagramWindow(s);
        if (!w->Valid()) {
            qWarning("%s: not a drawing", qPrintable(s.Drawing));
            delete w;
            return nullptr;
        }
        return w;
    }
    return nullptr;
}

DiagramWindow::DiagramWindow(Setup setup, QWidget *parent)
    : QWidget(parent), m_setup(std::move(setup)), m_svg(m_setup.Drawing)
{
    setObjectName(m_setup.Name);
    setWindowTitle(m_setup.Caption);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

QRect DiagramWindow::Area() const
{
    return QRect(0, 0, int(m_setup.PictureTwips.width() / ChartMapping::kDesignTwipsPerPixel),
                 int(m_setup.PictureTwips.height() / ChartMapping::kDesignTwipsPerPixel));
}

ModelPicture DiagramWindow::Drawing() const
{
    const QSizeF twips = m_setup.PictureTwips;
    const QSizeF drawing = m_svg.defaultSize();
    return [this, twips, drawing](QPainter &p, const ChartMapping &m) {
        const QRectF box(m.ToDevice(QPointF(0, 0)), m.ToDevice(QPointF(twips.width(), twips.height())));
        p.fillRect(box, Qt::white);
        const_cast<QSvgRenderer &>(m_svg).render(&p, Fit(drawing, box));
    };
}

QImage DiagramWindow::Picture(double factor) const { return ChartExport::Image(Drawing(), Area(), factor); }

void DiagramWindow::paintEvent(QPaintEvent *)
{
    // Scaled to the window, crisp at any size: the drawing is redrawn, not stretched.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    m_svg.render(&p, Fit(m_svg.defaultSize(), QRectF(rect()).adjusted(8, 8, -8, -8)));
}

void DiagramWindow::Activate()
{
    emit Signals()->StatusTextChanged(QString());
    setFocus();
}

void DiagramWindow::Deactivate() { emit Signals()->StatusTextChanged(QString()); }

void DiagramWindow::QuilletPrint(bool bToPrinter, bool)
{
    if (bToPrinter)
        ChartOutput::Print(this, Drawing(), Area(), m_setup.PrintTitle);
    else
        ChartOutput::ToClipboard(Picture());
}

void DiagramWindow::ExportChart() { ChartOutput::ExportToFile(this, Drawing(), Area(), m_setup.PrintTitle); }

void DiagramWindow::mouseMoveEvent(QMouseEvent *e)
{
    emit Signals()->StatusTextChanged(QString());
    QWidget::mouseMoveEvent(e);
}

void DiagramWindow::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        if (!Signals()->RequestClose())
            close();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}
