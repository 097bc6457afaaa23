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
        QString Name;        // frmDispAmerVow, ...
        QString Caption;     // "Americanist Vowels"
        QString Description; // chart description resource
        bool SnapSize = true;        // restored, kept within 7830 x 4020 twips
        bool NamedInFrame = false; // the frame's caption names the chart
    };

    explicit StaticChartWindow(Setup setup, QWidget *parent = nullptr);

    // The window registered under the name, or nullptr (after a warning)
    // when its chart cannot be read.
    static QuilletChild *Create(const QString &sName);

    QString Name() const override { return m_setup.Name; }
    QWidget *Widget() override { return this; }
    Kind WindowKind() const override { return Kind::StaticChart; }
    QString TBarButtons() const override { return QStringLiteral("Exit;"); }
    Menus FrameMenus() const override { return Menu::NoTest; }
    QString CaptionInFrame() const override;
    void Activate() override;
    void Deactivate() override;

    ChartCanvas *Canvas() const { return m_canvas; }
    QTabBar *Tabs() const { return m_tabs; }
    // The description of the symbol under a point of the canvas, or "".
    QString TipAt(const QPoint &canvasPoint) const;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void ShowPage(int iTab);
    void SnapSize();

    Setup m_setup;
    ChartCanvas *m_canvas = nullptr;
    QTabBar *m_tabs = nullptr;
    QStringList m_pages; // tab frame families, in tab order
    bool m_snapPending = false;
};
