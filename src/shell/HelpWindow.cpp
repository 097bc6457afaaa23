/*
 * A help window that belongs to its owner as a separate top-level window: a toolbar over a text
 * browser. The Back and Forward actions follow the browser's history signals. showContents loads
 * index.html from the help folder, or a page that names the folder when that file is missing, then
 * shows, raises and activates the window. It is centred only the first time it appears.
 */
#include "shell/HelpWindow.h"

#include "shell/MainWindow.h"

#include "foundation/ApplicationContext.h"

#include <QAction>
#include <QFileInfo>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

// Qt::Window makes this a top-level window even though it has an owner, so it has its own frame
// yet is still a child of the owner.
HelpWindow::HelpWindow(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Help for Quillet"));
    if (owner)
        setWindowIcon(owner->windowIcon());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QToolBar(this);
    m_browser = new QTextBrowser(this);
    // Links to outside pages open in the desktop's browser instead of inside the help window.
    m_browser->setOpenExternalLinks(true);
    QAction *contents = bar->addAction(QStringLiteral("Contents"));
    connect(contents, &QAction::triggered, this, &HelpWindow::showContents);
    QAction *back = bar->addAction(QStringLiteral("Back"));
    connect(back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    // Both history actions start disabled until the browser reports that it has somewhere to go.
    back->setEnabled(false);
    QAction *fwd = bar->addAction(QStringLiteral("Forward"));
    connect(fwd, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::forwardAvailable, fwd, &QAction::setEnabled);
    fwd->setEnabled(false);
    layout->addWidget(bar);
    layout->addWidget(m_browser);
    resize(760, 600);
    // Closed from the keyboard like any document window.
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto *close = new QShortcut(key, this);
        connect(close, &QShortcut::activated, this, &QWidget::close);
    }
}

QString HelpWindow::contentsFile()
{
    // The path is the data folder with help/index.html appended, passed through resolvePathCase.
    return resolvePathCase(dataFolder() + QStringLiteral("help/index.html"));
}

void HelpWindow::showContents()
{
    const QString file = contentsFile();
    if (QFileInfo::exists(file)) {
        m_browser->setSource(QUrl::fromLocalFile(file));
    } else {
        // Better a page that says so than a blank window.
        m_browser->setHtml(QStringLiteral("<h2>Help for Quillet</h2><p>The help book was not found. It belongs "
                                          "in the folder <b>%1</b> beside the program, starting at "
                                          "<b>index.html</b>.</p>")
                               .arg(QFileInfo(file).absolutePath().toHtmlEscaped()));
    }
    // Visibility is read before show(), so only the first showing is centred and later calls leave
    // the window where the user moved it.
    const bool first = !isVisible();
    show();
    if (first)
        centerForm(this); // over the frame, not in a corner of the screen
    // raise and activateWindow bring a window that is already open, but behind others, back to the
    // front.
    raise();
    activateWindow();
}
