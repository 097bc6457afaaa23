/*
 * Lets the user type a folder or pick one in a folder tree, and hands the choice back in dir. The
 * tree shows only folders and drives from a QFileSystemModel rooted at "/". formLoad runs on the
 * first show and fills the edit box and the tree's selection from dir and baseFolder. After that,
 * picking a tree node writes its path into the box. OK trims the text, refuses empty text or a bad
 * character, and accepts a folder that exists and can be entered; otherwise it offers to create
 * one folder. Relative text is taken against baseFolder, or the current folder when that is empty.
 */
#include "wordlists/ui/FilePathDialog.h"

#include "foundation/ApplicationContext.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

FilePathDialog::FilePathDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FilePathDialog"));
    setWindowTitle(QStringLiteral("Set Sound File Path"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The drive list of the design has no use here: the tree reaches every folder.
    setFixedSize(twipsToPixelsX(4995), twipsToPixelsY(3780));

    folderLabel = new QLabel(QStringLiteral("&Folder:"), this);
    folderLabel->setObjectName(QStringLiteral("folderLabel"));
    folderLabel->move(twipsToPixelsX(120), twipsToPixelsY(60));
    dirEdit = new QLineEdit(this);
    dirEdit->setObjectName(QStringLiteral("dirEdit"));
    dirEdit->setGeometry(twipsToPixelsX(60), twipsToPixelsY(300), twipsToPixelsX(3540), twipsToPixelsY(300));
    folderLabel->setBuddy(dirEdit);
    dirEdit->installEventFilter(this);

    m_fs = new QFileSystemModel(this);
    m_fs->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_fs->setRootPath(QStringLiteral("/"));
    dirSndDir = new QTreeView(this);
    dirSndDir->setObjectName(QStringLiteral("dirSndDir"));
    dirSndDir->setModel(m_fs);
    // Keeps only the name column, so the model's size, type and date columns do not show.
    for (int c = 1; c < m_fs->columnCount(); ++c)
        dirSndDir->hideColumn(c);
    dirSndDir->setHeaderHidden(true);
    dirSndDir->setGeometry(twipsToPixelsX(60), twipsToPixelsY(660), twipsToPixelsX(3540),
                           twipsToPixelsY(3660) - twipsToPixelsY(660));
    connect(dirSndDir->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &cur) {
                // Until formLoad finishes, m_loaded is false, so the goTo inside formLoad selects
                // the start folder without replacing the text it put in the box (a relative dir
                // stays as given).
                if (cur.isValid() && m_loaded)
                    dirEdit->setText(m_fs->filePath(cur));
            });

    const char *captions[2] = {"OK", "Cancel"};
    for (int i = 0; i < 2; ++i) {
        okCancelButton[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        okCancelButton[i]->setObjectName(QStringLiteral("okCancelButton%1").arg(i));
        okCancelButton[i]->setGeometry(twipsToPixelsX(3840), twipsToPixelsY(i == 0 ? 300 : 780), twipsToPixelsX(1020),
                                    twipsToPixelsY(355));
        // With auto-default off on both buttons, Enter in the edit box always goes to OK, the one
        // default button.
        okCancelButton[i]->setAutoDefault(false);
    }
    okCancelButton[0]->setDefault(true);
    connect(okCancelButton[0], &QPushButton::clicked, this, &FilePathDialog::okButtonClicked);
    connect(okCancelButton[1], &QPushButton::clicked, this, &FilePathDialog::reject);
}

void FilePathDialog::showEvent(QShowEvent *e)
{
    // Runs formLoad once, at the first show, so dir and baseFolder set after construction are the
    // ones used.
    if (!m_loaded)
        formLoad();
    QDialog::showEvent(e);
}

QString FilePathDialog::resolved(const QString &path) const
{
    if (QDir::isAbsolutePath(path))
        return resolvePathCase(path);
    const QString base = baseFolder.isEmpty() ? QDir::currentPath() : baseFolder;
    // A relative path is joined to the base and cleaned: base "/home/a/lists" with "../snd" gives
    // "/home/a/snd".
    return resolvePathCase(QDir::cleanPath(QDir(base).absoluteFilePath(path)));
}

void FilePathDialog::goTo(const QString &path)
{
    const QModelIndex idx = m_fs->index(path);
    // A path the model cannot index, such as a missing folder, leaves the tree's selection as it
    // was.
    if (!idx.isValid())
        return;
    dirSndDir->setCurrentIndex(idx);
    dirSndDir->scrollTo(idx, QAbstractItemView::PositionAtCenter);
    dirSndDir->expand(idx);
}

void FilePathDialog::formLoad()
{
    folderLabel->setText(QStringLiteral("&Folder:"));
    if (!dir.isEmpty()) {
        dirEdit->setText(dir);
        goTo(resolved(dir));
    } else {
        // With no starting dir, the box shows the cleaned absolute base folder.
        const QString start = baseFolder.isEmpty() ? QDir::currentPath() : baseFolder;
        goTo(resolved(start));
        dirEdit->setText(QDir::cleanPath(resolved(start)));
    }
    m_loaded = true;
}

bool FilePathDialog::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == dirEdit && e->type() == QEvent::FocusIn)
        QTimer::singleShot(0, dirEdit, [this] { dirEdit->selectAll(); });
    return QDialog::eventFilter(obj, e);
}

bool FilePathDialog::dirSpecIsInvalid()
{
    // The characters a folder name of the program's lists has never held.
    static const QString bad = QStringLiteral("\"|><?*:");
    const QString text = dirEdit->text();
    for (const QChar ch : text)
        if (bad.contains(ch)) {
            QMessageBox::warning(this, QStringLiteral("Quillet"),
                                 QStringLiteral("Invalid character in directory specification."));
            return true;
        }
    return false;
}

void FilePathDialog::okButtonClicked()
{
    const QString typed = dirEdit->text().trimmed();
    // dir takes the plain typed text first; it gets its trailing slash only once the text passes
    // the checks.
    dir = typed;
    if (typed.isEmpty() || dirSpecIsInvalid()) {
        dirEdit->setFocus();
        return;
    }
    dir = withTrailingSlash(typed);
    const QFileInfo fi(resolved(typed));
    // For a folder, the executable bit means it can be entered; a folder that exists without it
    // falls through to the create offer.
    if (fi.isDir() && fi.isExecutable()) {
        accept();
        return;
    }
    const auto answer = QMessageBox::question(
        this, QStringLiteral("Quillet"), QStringLiteral("Directory does not exist. Would you like to create it?"),
        QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes) {
        // One folder, as typed: a missing parent is reported, not made.
        const QString path = resolved(typed);
        // mkdir makes one level only. On failure the errno text is shown. On success the dialog
        // stays open on the new folder, and a second OK accepts it.
        if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0) {
            const QString why = QString::fromLocal8Bit(std::strerror(errno));
            QMessageBox::warning(this, QStringLiteral("Quillet"),
                                 QStringLiteral("The folder \"%1\" could not be created: %2").arg(path, why));
        } else {
            goTo(path);
            dirEdit->setText(typed);
        }
        dirEdit->setFocus();
        return;
    }
    // On No, the text is selected so the next keystroke replaces it.
    dirEdit->setFocus();
    dirEdit->selectAll();
}

void FilePathDialog::reject()
{
    // Emptied so the caller can tell a cancel, by button or Esc, from a choice.
    dir.clear();
    QDialog::reject();
}
