#pragma once
// The Americanist and the Americanist-IPA reference charts: a chart drawn
// from its description, nothing to select or play. Tab pages of the
// description get a tab bar; resting the pointer on a symbol shows what it
// stands for.
#include <QWidget>

#include "foundation/QuilletChild.h"
#include "charts/ui/ChartCanvas.h"

class QTabBar;

class StaticChartWindow : public QWidget, public QuilletChild {
    Q_OBJECT
public:
    struct Setup {
        QString name;        // frmDispAmerVow, ...
        QString caption;     // "Americanist Vowels"
        QString description; // chart description resource
        bool snapSize = true;        // restored, kept within 7830 x 4020 twips
        bool namedInFrame = false; // the frame's caption names the chart
    };

    explicit StaticChartWindow(Setup setup, QWidget *parent = nullptr);

    // The window registered under the name, or nullptr (after a warning)
    // when its chart cannot be read.
    static QuilletChild *newWindow(const QString &name);

    QString name() const override { return m_setup.name; }
    QWidget *widget() override { return this; }
    Kind windowKind() const override { return Kind::StaticChart; }
    QString toolbarButtons() const override { return QStringLiteral("Exit;"); }
    Menus frameMenus() const override { return Menu::NoTest; }
    QString captionInFrame() const override;
    void activate() override;
    void deactivate() override;

    ChartCanvas *canvas() const { return m_canvas; }
    QTabBar *tabs() const { return m_tabs; }
    // The description of the symbol under a point of the canvas, or "".
    QString tipAt(const QPoint &canvasPoint) const;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void showPage(int tab);
    void snapSize();

    Setup m_setup;
    ChartCanvas *m_canvas = nullptr;
    QTabBar *m_tabs = nullptr;
    QStringList m_pages; // tab frame families, in tab order
    bool m_snapPending = false;
};
