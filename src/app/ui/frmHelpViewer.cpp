#include "app/ui/frmHelpViewer.h"

#include "app/basGlobals.h"

#include <QAction>
#include <QFileInfo>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

frmHelpViewer::frmHelpViewer(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("frmHelpViewer"));
    setWindowTitle(QStringLiteral("Help for Quillet"));
    if (owner)
        setWindowIcon(owner->windowIcon());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QToolBar(this);
    m_browser = new QTextBrowser(this);
    m_browser->setOpenExternalLinks(true);
    QAction *contents = bar->addAction(QStringLiteral("Contents"));
    connect(contents, &QAction::triggered, this, &frmHelpViewer::ShowContents);
    QAction *back = bar->addAction(QStringLiteral("Back"));
    connect(back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    back->setEnabled(false);
    QAction *fwd = bar->addAction(QStringLiteral("Forward"));
    connect(fwd, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::forwardAvailable, fwd, &QAction::setEnabled);
    fwd->setEnabled(false);
    layout->addWidget(bar);
    layout->addWidget(m_browser);
    resize(760, 600);
}

QString frmHelpViewer::ContentsFile()
{
    return ResolvePathCase(DataFolder() + QStringLiteral("help/index.html"));
}

void frmHelpViewer::ShowContents()
{
    // A missing help book shows an empty window, nothing else.
    const QString file = ContentsFile();
    if (QFileInfo::exists(file))
        m_browser->setSource(QUrl::fromLocalFile(file));
    show();
    raise();
    activateWindow();
}
