/*
 * A fixed-size dialog laid out in twips that shows the current title and takes a new one. setTitle
 * is called first: it keeps the trimmed given title, widens the dialog for a long question and
 * puts the whole title, selected, in the box. OK trims the box and refuses an empty title;
 * canceled() then also reports true when the new text equals the given title.
 */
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
    // The title bar is shown without close, minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsToPixelsX(3210), twipsToPixelsY(1215));

    infoLabel = new QLabel(this);
    infoLabel->setObjectName(QStringLiteral("infoLabel"));
    infoLabel->move(twipsToPixelsX(120), twipsToPixelsY(120));
    titleEdit = new QLineEdit(this);
    titleEdit->setObjectName(QStringLiteral("titleEdit"));
    titleEdit->setGeometry(twipsToPixelsX(60), twipsToPixelsY(360), twipsToPixelsX(3075), twipsToPixelsY(285));
    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(twipsToPixelsX(1140), twipsToPixelsY(780), twipsToPixelsX(975), twipsToPixelsY(375));
    okButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setGeometry(twipsToPixelsX(2160), twipsToPixelsY(780), twipsToPixelsX(975), twipsToPixelsY(375));

    connect(okButton, &QPushButton::clicked, this, &RenameTitleDialog::okButtonClicked);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void RenameTitleDialog::setTitle(const QString &title)
{
    m_givenTitle = title.trimmed();
    infoLabel->setText(QStringLiteral("Rename \"%1\" to:").arg(m_givenTitle));
    infoLabel->adjustSize();
    // A long title widens the dialog rather than being cut off.
    const int need = infoLabel->x() + infoLabel->width() + twipsToPixelsX(120);
    if (need > width()) {
        setFixedWidth(need);
        // The box keeps equal margins on both sides, Cancel stays flush with its right edge, and
        // OK keeps a 45-twip gap to the left of Cancel.
        titleEdit->resize(need - 2 * titleEdit->x(), titleEdit->height());
        cancelButton->move(need - titleEdit->x() - cancelButton->width(), cancelButton->y());
        okButton->move(cancelButton->x() - twipsToPixelsX(45) - okButton->width(), okButton->y());
    }
    titleEdit->setText(m_givenTitle);
    titleEdit->selectAll();
}

QString RenameTitleDialog::title() const { return titleEdit->text(); }

// The given title was stored trimmed and OK trims the box, so typing the same title with extra
// spaces also counts as cancelled.
bool RenameTitleDialog::canceled() const { return !m_ok || titleEdit->text() == m_givenTitle; }

void RenameTitleDialog::okButtonClicked()
{
    // The trimmed text is written back, so title() and canceled() both see it without surrounding
    // spaces.
    titleEdit->setText(titleEdit->text().trimmed());
    if (titleEdit->text().isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Quillet"), QStringLiteral("You must specify a title."));
        titleEdit->setFocus();
        return;
    }
    m_ok = true;
    accept();
}
