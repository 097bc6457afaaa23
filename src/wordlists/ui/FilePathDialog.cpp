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
    setFixedSize(TwipsToPixelsX(4995), TwipsToPixelsY(3780));

    lblFolder = new QLabel(QStringLiteral("&Folder:"), this);
    lblFolder->setObjectName(QStringLiteral("lblFolder"));
    lblFolder->move(TwipsToPixelsX(120), TwipsToPixelsY(60));
    txtDir = new QLineEdit(this);
    txtDir->setObjectName(QStringLiteral("txtDir"));
    txtDir->setGeometry(TwipsToPixelsX(60), TwipsToPixelsY(300), TwipsToPixelsX(3540), TwipsToPixelsY(300));
    lblFolder->setBuddy(txtDir);
    txtDir->installEventFilter(this);

    m_fs = new QFileSystemModel(this);
    m_fs->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_fs->setRootPath(QStringLiteral("/"));
    dirSndDir = new QTreeView(this);
    dirSndDir->setObjectName(QStringLiteral("dirSndDir"));
    dirSndDir->setModel(m_fs);
    for (int c = 1; c < m_fs->columnCount(); ++c)
        dirSndDir->hideColumn(c);
    dirSndDir->setHeaderHidden(true);
    dirSndDir->setGeometry(TwipsToPixelsX(60), TwipsToPixelsY(660), TwipsToPixelsX(3540),
                           TwipsToPixelsY(3660) - TwipsToPixelsY(660));
    connect(dirSndDir->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &cur) {
                if (cur.isValid() && m_loaded)
                    txtDir->setText(m_fs->filePath(cur));
            });

    const char *captions[2] = {"OK", "Cancel"};
    for (int i = 0; i < 2; ++i) {
        cmdOKCancel[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdOKCancel[i]->setObjectName(QStringLiteral("cmdOKCancel%1").arg(i));
        cmdOKCancel[i]->setGeometry(TwipsToPixelsX(3840), TwipsToPixelsY(i == 0 ? 300 : 780), TwipsToPixelsX(1020),
                                    TwipsToPixelsY(355));
        cmdOKCancel[i]->setAutoDefault(false);
    }
    cmdOKCancel[0]->setDefault(true);
    connect(cmdOKCancel[0], &QPushButton::clicked, this, &FilePathDialog::cmdOK_Click);
    connect(cmdOKCancel[1], &QPushButton::clicked, this, &FilePathDialog::reject);
}

void FilePathDialog::showEvent(QShowEvent *e)
{
    if (!m_loaded)
        Form_Load();
    QDialog::showEvent(e);
}

QString FilePathDialog::Resolved(const QString &sPath) const
{
    if (QDir::isAbsolutePath(sPath))
        return ResolvePathCase(sPath);
    const QString base = BaseFolder.isEmpty() ? QDir::currentPath() : BaseFolder;
    return ResolvePathCase(QDir::cleanPath(QDir(base).absoluteFilePath(sPath)));
}

void FilePathDialog::GoTo(const QString &sPath)
{
    const QModelIndex idx = m_fs->index(sPath);
    if (!idx.isValid())
        return;
    dirSndDir->setCurrentIndex(idx);
    dirSndDir->scrollTo(idx, QAbstractItemView::PositionAtCenter);
    dirSndDir->expand(idx);
}

void FilePathDialog::Form_Load()
{
    lblFolder->setText(QStringLiteral("&Folder:"));
    if (!sDir.isEmpty()) {
        txtDir->setText(sDir);
        GoTo(Resolved(sDir));
    } else {
        const QString start = BaseFolder.isEmpty() ? QDir::currentPath() : BaseFolder;
        GoTo(Resolved(start));
        txtDir->setText(QDir::cleanPath(Resolved(start)));
    }
    m_loaded = true;
}

bool FilePathDialog::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == txtDir && e->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtDir, [this] { txtDir->selectAll(); });
    return QDialog::eventFilter(obj, e);
}

bool FilePathDialog::DirSpecIsInvalid()
{
    // The characters a folder name of the program's lists has never held.
    static const QString bad = QStringLiteral("\"|><?*:");
    const QString text = txtDir->text();
    for (const QChar ch : text)
        if (bad.contains(ch)) {
            QMessageBox::warning(this, QStringLiteral("Quillet"),
                                 QStringLiteral("Invalid character in directory specification."));
            return true;
        }
    return false;
}

void FilePathDialog::cmdOK_Click()
{
    const QString typed = txtDir->text().trimmed();
    sDir = typed;
    if (typed.isEmpty() || DirSpecIsInvalid()) {
        txtDir->setFocus();
        return;
    }
    sDir = WithTrailingSlash(typed);
    const QFileInfo fi(Resolved(typed));
    if (fi.isDir() && fi.isExecutable()) {
        accept();
        return;
    }
    const auto answer = QMessageBox::question(
        this, QStringLiteral("Quillet"), QStringLiteral("Directory does not exist. Would you like to create it?"),
        QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes) {
        // One folder, as typed: a missing parent is reported, not made.
        const QString path = Resolved(typed);
        if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0) {
            const QString why = QString::fromLocal8Bit(std::strerror(errno));
            QMessageBox::warning(this, QStringLiteral("Quillet"),
                                 QStringLiteral("The folder \"%1\" could not be created: %2").arg(path, why));
        } else {
            GoTo(path);
            txtDir->setText(typed);
        }
        txtDir->setFocus();
        return;
    }
    txtDir->setFocus();
    txtDir->selectAll();
}

void FilePathDialog::reject()
{
    sDir.clear();
    QDialog::reject();
}
