/*
 * Shows the two vocal-tract SVG drawings, one window per entry of kDiagrams. The registry lambda
 * calls newWindow with a name; newWindow builds the window and discards it when the SVG does not
 * parse. The constructor loads the renderer and also pre-reads the drawing's text elements
 * together with their inherited fonts. On screen, paintEvent renders the SVG fitted to the widget.
 * For printing, clipboard and export, drawing() returns a ModelPicture that paints into the box a
 * ChartMapping gives, and lays invisible text under the outlines when the painter targets a PDF.
 */
#include "charts/ui/DiagramWindow.h"

#include "foundation/WindowRegistry.h"
#include "charts/ui/ChartOutput.h"
#include "foundation/WindowNames.h"

#include <QFile>
#include <QKeyEvent>
#include <QPaintEngine>
#include <QXmlStreamReader>
#include <QPainter>

namespace {

// Each entry holds the window name, caption, print title, SVG resource and picture size in twips.
// Lookups go by name, so the order does not matter.
const DiagramWindow::Setup kDiagrams[] = {
    {QLatin1String(WindowNames::ArticulatorsDiagram), QStringLiteral("Articulators"), QStringLiteral("Articulators"),
     QStringLiteral(":/diagrams/articulators.svg"), QSize(4530, 4380)},
    {QLatin1String(WindowNames::PlacesOfArticulationDiagram), QStringLiteral("Place of Articulation"), QStringLiteral("Points of Articulation"),
     QStringLiteral(":/diagrams/places-of-articulation.svg"), QSize(5535, 5340)},
};

// Registers one factory per entry. Each lambda copies the name, so the Setup is looked up afresh
// in kDiagrams whenever a window is made.
const bool registered = [] {
    for (const DiagramWindow::Setup &s : kDiagrams)
        WindowRegistry::registerFactory(s.name, [name = s.name] { return DiagramWindow::newWindow(name); });
    return true;
}();

// The largest rectangle of the given proportions centred in the box.
QRectF fit(const QSizeF &size, const QRectF &box)
{
    // Example: a drawing of 400 x 200 in a 300 x 300 box at the origin scales to 300 x 150.
    // Centring it gives QRectF(0, 75, 300, 150).
    const QSizeF scaled = size.scaled(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
}

} // namespace

QuilletChild *DiagramWindow::newWindow(const QString &name)
{
    // Linear search by name; an unknown name falls through to nullptr.
    for (const Setup &s : kDiagrams) {
        if (s.name != name)
            continue;
        auto *w = new DiagramWindow(s);
        // A resource that fails to parse gives no window at all, rather than a blank one.
        if (!w->valid()) {
            qWarning("%s: not a drawing", qPrintable(s.drawing));
            delete w;
            return nullptr;
        }
        return w;
    }
    return nullptr;
}

// m_setup is declared before m_svg and m_names, so it is filled before both of them read
// m_setup.drawing. The moved-from setup parameter must not be used in those initializers.
DiagramWindow::DiagramWindow(Setup setup, QWidget *parent)
    : QWidget(parent), m_setup(std::move(setup)), m_svg(m_setup.drawing), m_names(readNames(m_setup.drawing))
{
    setObjectName(m_setup.name);
    setWindowTitle(m_setup.caption);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, mouseMoveEvent would only fire while a button is held, and the status text
    // would not be cleared on hover.
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

QRect DiagramWindow::area() const
{
    // The twips are divided by the design ratio and truncated by int(). At 15 twips per pixel, the
    // articulators' 4530 x 4380 gives 302 x 292.
    return QRect(0, 0, int(m_setup.pictureTwips.width() / ChartMapping::kDesignTwipsPerPixel),
                 int(m_setup.pictureTwips.height() / ChartMapping::kDesignTwipsPerPixel));
}

std::vector<DiagramWindow::DrawnName> DiagramWindow::readNames(const QString &drawing)
{
    std::vector<DrawnName> names;
    QFile file(drawing);
    // An unreadable file yields no names; a PDF then simply gets no hidden text.
    if (!file.open(QIODevice::ReadOnly))
        return names;
    // Font settings are inherited from the enclosing elements.
    QXmlStreamReader xml(&file);
    // The stack holds one entry per open element above a base default of 16 and sans-serif. The
    // EndElement branch below never pops that base entry.
    std::vector<std::pair<double, QString>> fonts{{16.0, QStringLiteral("sans-serif")}};
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // Starts from the parent's font, overrides it with this element's attributes, and
            // pushes the result so that children inherit it.
            auto font = fonts.back();
            const QXmlStreamAttributes a = xml.attributes();
            if (a.hasAttribute(QLatin1String("font-size")))
                font.first = a.value(QLatin1String("font-size")).toDouble();
            if (a.hasAttribute(QLatin1String("font-family")))
                font.second = a.value(QLatin1String("font-family")).toString().section(QLatin1Char(','), 0, 0).trimmed();
            fonts.push_back(font);
            if (xml.name() == QLatin1String("text")) {
                DrawnName n;
                n.at = QPointF(a.value(QLatin1String("x")).toDouble(), a.value(QLatin1String("y")).toDouble());
                n.size = font.first;
                n.family = font.second;
                // Text in nested child elements is joined in, and simplified() collapses runs of
                // whitespace. A missing x or y reads as 0.
                n.text = xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
                fonts.pop_back(); // readElementText consumed the end element
                names.push_back(n);
            }
        } else if (token == QXmlStreamReader::EndElement && fonts.size() > 1) {
            fonts.pop_back();
        }
    }
    return names;
}

ModelPicture DiagramWindow::drawing() const
{
    const QSizeF twips = m_setup.pictureTwips;
    const QSizeF drawing = m_svg.defaultSize();
    // The picture captures this, so it is usable only while the window exists.
    return [this, twips, drawing](QPainter &p, const ChartMapping &m) {
        const QRectF box(m.toDevice(QPointF(0, 0)), m.toDevice(QPointF(twips.width(), twips.height())));
        p.fillRect(box, Qt::white);
        const QRectF target = fit(drawing, box);
        // Hidden text is laid only for the PDF engine, and only when there is a device whose DPI
        // can size the fonts.
        if (p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Pdf && p.device()) {
            // The renderer draws the names as outlines, which a PDF reader
            // cannot search or copy: the names go under them as unseen text.
            const QRectF view = m_svg.viewBoxF();
            // One view-box unit becomes this many device units, the same mapping the renderer
            // applies into target.
            const double scale = target.width() / view.width();
            p.save();
            p.setPen(Qt::transparent);
            for (const DrawnName &n : m_names) {
                QFont f(n.family);
                // Example: size 16 at scale 2 is 32 device pixels; at 96 dpi, times 72/96, that is
                // 24 points.
                f.setPointSizeF(n.size * scale * 72.0 / p.device()->logicalDpiY());
                p.setFont(f);
                p.drawText(target.topLeft() + (n.at - view.topLeft()) * scale, n.text);
            }
            p.restore();
        }
        // Rendering comes after the text so that the outlines cover it. render() is not const,
        // which is why the cast is there.
        const_cast<QSvgRenderer &>(m_svg).render(&p, target);
    };
}

QImage DiagramWindow::picture(double factor) const { return ChartExport::image(drawing(), area(), factor); }

void DiagramWindow::paintEvent(QPaintEvent *)
{
    // Scaled to the window, crisp at any size: the drawing is redrawn, not stretched.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing is fitted into the window less an 8-pixel margin on each side.
    m_svg.render(&p, fit(m_svg.defaultSize(), QRectF(rect()).adjusted(8, 8, -8, -8)));
}

void DiagramWindow::activate()
{
    emit childSignals()->statusTextChanged(QString());
    setFocus();
}

void DiagramWindow::deactivate() { emit childSignals()->statusTextChanged(QString()); }

void DiagramWindow::quilletPrint(bool toPrinter, bool)
{
    // Anything other than a printer means the clipboard, at factor 1.
    if (toPrinter)
        ChartOutput::print(this, drawing(), area(), m_setup.printTitle);
    else
        ChartOutput::toClipboard(picture());
}

void DiagramWindow::exportChart() { ChartOutput::exportToFile(this, drawing(), area(), m_setup.printTitle); }

void DiagramWindow::mouseMoveEvent(QMouseEvent *e)
{
    emit childSignals()->statusTextChanged(QString());
    QWidget::mouseMoveEvent(e);
}

void DiagramWindow::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        // The window closes itself only when requestClose() returns false. Accepting the event
        // keeps Escape from reaching the parent.
        if (!childSignals()->requestClose())
            close();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}
