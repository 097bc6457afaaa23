#include "wordlists/ui/RenameTitleDialog.h"

#include "foundation/ApplicationContext.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

RenameTitleDialog::RenameTitleDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RenameTitleDialog"));
    setWindowTitle(QStringLiteral("Rename Word List Title"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(TwipsToPixelsX(3210), TwipsToPixelsY(1215));

    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->move(TwipsToPixelsX(120), TwipsToPixelsY(120));
    txtTitle = new QLineEdit(this);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    txtTitle->setGeometry(TwipsToPixelsX(60), TwipsToPixelsY(360), TwipsToPixelsX(3075), TwipsToPixelsY(285));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(TwipsToPixelsX(1140), TwipsToPixelsY(780), TwipsToPixelsX(975), TwipsToPixelsY(375));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(TwipsToPixelsX(2160), TwipsToPixelsY(780), TwipsToPixelsX(975), TwipsToPixelsY(375));

    connect(cmdOK, &QPushButton::clicked, this, &RenameTitleDialog::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void RenameTitleDialog::SetTitle(const QString &sTitle)
{
    msGivenTitle = sTitle.trimmed();
    lblInfo->setText(QStringLiteral("Rename \"%1\" to:").arg(msGivenTitle));
    lblInfo->adjustSize();
    // A long title widens the dialog rather than being cut off.
    const int need = lblInfo->x() + lblInfo->width() + TwipsToPixelsX(120);
    if (need > width()) {
        setFixedWidth(need);
        txtTitle->resize(need - 2 * txtTitle->x(), txtTitle->height());
        cmdCancel->move(need - txtTitle->x() - cmdCancel->width(), cmdCancel->y());
        cmdOK->move(cmdCancel->x() - TwipsToPixelsX(45) - cmdOK->width(), cmdOK->y());
    }
    txtTitle->setText(msGivenTitle);
    txtTitle->selectAll();
}

QString RenameTitleDialog::Title() const { return txtTitle->text(); }

bool RenameTitleDialog::Canceled() const { return !m_ok || txtTitle->text() == msGivenTitle; }

void RenameTitleDialog::cmdOK_Click()
{
    txtTitle->setText(txtTitle->text().trimmed());
    if (txtTitle->text().isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Quillet"), QStringLiteral("You must specify a title."));
        txtTitle->setFocus();
        return;
    }
    m_ok = true;
    accept();
}
