#pragma once
// The two drawings of the vocal tract, shown scaled to the window; they can
// be printed, copied and exported like the IPA charts.
#include <QSvgRenderer>
#include <QWidget>
#include <vector>

#include "foundation/QuilletChild.h"
#include "charts/ui/ChartExport.h"

class DiagramWindow : public QWidget, public QuilletChild {
    Q_OBJECT
public:
    struct Setup {
        QString name;       // frmDiagArtrs, frmDiagPtArtn
        QString caption;    // "Articulators"
        QString printTitle; // "Points of Articulation"
        QString drawing;    // SVG resource
        QSize pictureTwips; // the picture's size on a 15-twips-per-pixel screen
    };

    explicit DiagramWindow(Setup setup, QWidget *parent = nullptr);
    // The window registered under the name, or nullptr.
    static QuilletChild *newWindow(const QString &name);

    QString name() const override { return m_setup.name; }
    QWidget *widget() override { return this; }
    Kind windowKind() const override { return Kind::Diagram; }
    QString toolbarButtons() const override { return QStringLiteral("Exit;"); }
    Menus frameMenus() const override { return Menu::PrintAndExport | Menu::NoTest; }
    void activate() override;
    void deactivate() override;
    // The second argument is not used: the drawing has no background colour to choose.
    void quilletPrint(bool toPrinter, bool colorBackground) override;
    void exportChart() override;

    // The drawing at factor times its screen size, as the clipboard gets it.
    QImage picture(double factor = 1.0) const;
    bool valid() const { return m_svg.isValid(); }

protected:
    void paintEvent(QPaintEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    ModelPicture drawing() const;
    QRect area() const; // the whole picture, in design pixels

    // The drawing's names, where they stand in its view box: a PDF gets
    // them as text under the outlines the renderer draws.
    struct DrawnName {
        QPointF at;
        QString text;
        double size = 0;
        QString family;
    };
    static std::vector<DrawnName> readNames(const QString &drawing);

    Setup m_setup;
    QSvgRenderer m_svg;
    std::vector<DrawnName> m_names;
};
