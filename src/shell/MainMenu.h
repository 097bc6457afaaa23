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

    QString name() const override { return QLatin1String(WindowNames::MainMenu); }
    QWidget *widget() override { return this; }
    // No toolbar and no status bar over the main menu.
    Kind windowKind() const override { return Kind::MainMenu; }
    bool showsStatusBar() const override { return false; }
    // The focus goes back to the link last taken.
    void activate() override;

    void setupWordListOptions();
    void chartLinkClicked(int index);
    void upDownLinkClicked(int index);

    HyperLinkLabel *chartLink[15] = {};
    HyperLinkLabel *upDownLink[2] = {};
    HyperLinkLabel *practiceLink = nullptr;
    int firstWordList = 0;

signals:
    // What a link asks of the frame: a window by its name, a word list by its
    // catalogue row, or one of the Americanist pop-up menus at a point.
    void openWindowRequested(const QString &name);
    void openWordListRequested(int row);
    void americanistMenuRequested(bool consonants, const QPoint &at);
    void practiceRequested();

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    void placeAt(QWidget *w, int leftTwips, int topTwips);
    QList<HyperLinkLabel *> readingOrder() const;
    void stepFocus(HyperLinkLabel *from, int step);
    void fitWordListLink(HyperLinkLabel *link, const QString &title);
    QPointer<HyperLinkLabel> m_lastLink;
    QPixmap m_background;
    QPixmap m_icons[4];
};
