#pragma once
// The folder dialog: a typed folder or one picked in the folder tree, checked
// for characters a folder name should not hold, offered for creation when it
// does not exist, and handed back ending in "/".
#include <QDialog>
#include <QString>

class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

class FilePathDialog : public QDialog {
    Q_OBJECT
public:
    explicit FilePathDialog(QWidget *parent = nullptr);

    // In: the folder to start with. Out: the chosen folder ending in "/", or
    // empty when the dialog was cancelled.
    QString sDir;
    // A relative folder is taken from here (the list file's folder for a
    // list's sound folder); the current folder when empty.
    QString BaseFolder;

    // True, after telling why, when the typed folder is not acceptable.
    bool DirSpecIsInvalid();
    void reject() override; // Cancel and Esc: sDir empty

    QLabel *lblFolder = nullptr;
    QLineEdit *txtDir = nullptr;
    QTreeView *dirSndDir = nullptr;
    QPushButton *cmdOKCancel[2] = {};

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void Form_Load();
    void cmdOK_Click();
    QString Resolved(const QString &sDir) const;
    void GoTo(const QString &sPath);

    QFileSystemModel *m_fs = nullptr;
    bool m_loaded = false;
};
