#pragma once
// The main menu: links to the charts, the registered word lists, the
// diagrams and the Americanist charts, on a tiled background.
#include "foundation/QuilletChild.h"
#include "foundation/WindowNames.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class HyperLinkLabel;
class QLabel;

class MainMenu : public QWidget, public QuilletChild {
    Q_OBJECT
public:
    explicit MainMenu(QWidget *parent = nullptr);

    QString Name() const override { return QLatin1String(WindowNames::MainMenu); }
    QWidget *Widget() override { return this; }
    // No toolbar and no status bar over the main menu.
    Kind WindowKind() const override { return Kind::MainMenu; }
    bool ShowsStatusBar() const override { return false; }
    // The focus goes back to the link last taken.
    void Activate() override;

    void SetupWordListOptions();
    void lnkChart_Click(int Index);
    void lnkUpDown_Click(int Index);

    HyperLinkLabel *lnkChart[15] = {};
    HyperLinkLabel *lnkUpDown[2] = {};
    int iFirstWordList = 0;

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    void PlaceAt(QWidget *w, int leftTwips, int topTwips);
    QList<HyperLinkLabel *> ReadingOrder() const;
    void StepFocus(HyperLinkLabel *from, int iStep);
    void FitWordListLink(HyperLinkLabel *link, const QString &sTitle);
    QPointer<HyperLinkLabel> m_lastLink;
    QPixmap m_imgBkg;
    QPixmap m_icons[4];
};
