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
        QString Name;       // frmDiagArtrs, frmDiagPtArtn
        QString Caption;    // "Articulators"
        QString PrintTitle; // "Points of Articulation"
        QString Drawing;    // SVG resource
        QSize PictureTwips; // the picture's size on a 15-twips-per-pixel screen
    };

    explicit DiagramWindow(Setup setup, QWidget *parent = nullptr);
    // The window registered under the name, or nullptr.
    static QuilletChild *Create(const QString &sName);

    QString Name() const override { return m_setup.Name; }
    QWidget *Widget() override { return this; }
    Kind WindowKind() const override { return Kind::Diagram; }
    QString TBarButtons() const override { return QStringLiteral("Exit;"); }
    Menus FrameMenus() const override { return Menu::PrintAndExport | Menu::NoTest; }
    void Activate() override;
    void Deactivate() override;
    // The second argument is not used: the drawing has no background colour to choose.
    void QuilletPrint(bool bToPrinter, bool bColorBackground) override;
    void ExportChart() override;

    // The drawing at factor times its screen size, as the clipboard gets it.
    QImage Picture(double factor = 1.0) const;
    bool Valid() const { return m_svg.isValid(); }

protected:
    void paintEvent(QPaintEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    ModelPicture Drawing() const;
    QRect Area() const; // the whole picture, in design pixels

    // The drawing's names, where they stand in its view box: a PDF gets
    // them as text under the outlines the renderer draws.
    struct DrawnName {
        QPointF At;
        QString Text;
        double Size = 0;
        QString Family;
    };
    static std::vector<DrawnName> ReadNames(const QString &sDrawing);

    Setup m_setup;
    QSvgRenderer m_svg;
    std::vector<DrawnName> m_names;
};
