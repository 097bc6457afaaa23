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
    QString dir;
    // A relative folder is taken from here (the list file's folder for a
    // list's sound folder); the current folder when empty.
    QString baseFolder;

    // True, after telling why, when the typed folder is not acceptable.
    bool dirSpecIsInvalid();
    void reject() override; // Cancel and Esc: dir empty

    QLabel *folderLabel = nullptr;
    QLineEdit *dirEdit = nullptr;
    QTreeView *dirSndDir = nullptr;
    QPushButton *okCancelButton[2] = {};

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void formLoad();
    void okButtonClicked();
    QString resolved(const QString &dir) const;
    void goTo(const QString &path);

    QFileSystemModel *m_fs = nullptr;
    bool m_loaded = false;
};
