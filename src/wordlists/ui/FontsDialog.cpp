/*
 * Lists the grid columns of a word list window that are visible and have a caption, and for each
 * shows a 24-point sample and a text description of its font. setWordlistForm must run first: it
 * fills the list and m_colFonts in the same order, so list row k is m_colFonts[k]. Change edits
 * only that copy, through the chooseFont callback, and enables Apply. Apply writes every copy with
 * a style set into the model's style sets and repaints the grid. OK applies any pending change
 * before accepting. Cancel leaves earlier applied changes in place. A close from outside the
 * dialog counts as OK.
 */
#include "wordlists/ui/FontsDialog.h"

#include "foundation/ApplicationContext.h"
#include "wordlists/WordGridModel.h"
#include "wordlists/ui/WordGrid.h"
#include "wordlists/ui/WordListWindow.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

FontsDialog::FontsDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FontsDialog"));
    setWindowTitle(QStringLiteral("Edit Fonts"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsToPixelsX(4725), twipsToPixelsY(2010));

    label1 = new QLabel(QStringLiteral("Word List &Column"), this);
    label1->move(twipsToPixelsX(120), twipsToPixelsY(60));
    label1->adjustSize();
    colsList = new QListWidget(this);
    colsList->setObjectName(QStringLiteral("colsList"));
    // Below the label in whatever font the desktop uses.
    const int listTop = std::max(twipsToPixelsY(360), label1->geometry().bottom() + 2);
    colsList->setGeometry(twipsToPixelsX(60), listTop, twipsToPixelsX(1395), twipsToPixelsY(1440) - listTop);
    label1->setBuddy(colsList);
    frame1 = new QFrame(this);
    frame1->setFrameShape(QFrame::Box);
    frame1->setFrameShadow(QFrame::Sunken);
    frame1->setGeometry(twipsToPixelsX(1620), twipsToPixelsY(240), twipsToPixelsX(3015), twipsToPixelsY(915));
    sampleLabel = new QLabel(QStringLiteral("Sample"), frame1);
    sampleLabel->setObjectName(QStringLiteral("sampleLabel"));
    sampleLabel->setAlignment(Qt::AlignCenter);
    sampleLabel->setGeometry(twipsToPixelsX(60), twipsToPixelsY(180), twipsToPixelsX(2895), twipsToPixelsY(675));
    QFont sample = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    sample.setPointSize(24);
    sampleLabel->setFont(sample);
    fontSpecLabel = new QLabel(this);
    fontSpecLabel->setObjectName(QStringLiteral("fontSpecLabel"));
    fontSpecLabel->setGeometry(twipsToPixelsX(1680), twipsToPixelsY(1200), twipsToPixelsX(2955), twipsToPixelsY(315));

    struct Button {
        QPushButton **button;
        const char *caption, *name;
        int left, width;
    };
    const Button buttons[] = {{&changeButton, "C&hange", "changeButton", 60, 1395},
                              {&okButton, "OK", "okButton", 1620, 975},
                              {&cancelButton, "Cancel", "cancelButton", 2640, 975},
                              {&applyButton, "&Apply", "applyButton", 3660, 975}};
    for (const Button &b : buttons) {
        *b.button = new QPushButton(QString::fromLatin1(b.caption), this);
        (*b.button)->setObjectName(QString::fromLatin1(b.name));
        (*b.button)->setGeometry(twipsToPixelsX(b.left), twipsToPixelsY(1560), twipsToPixelsX(b.width),
                                 twipsToPixelsY(375));
        (*b.button)->setAutoDefault(false);
    }
    okButton->setDefault(true);
    applyButton->setEnabled(false);

    // Returns an empty optional when the font dialog is cancelled; changeButtonClicked calls this
    // member rather than QFontDialog directly.
    chooseFont = [this](const QFont &initial, const QString &title) -> std::optional<QFont> {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, initial, this, title);
        return ok ? std::optional<QFont>(f) : std::nullopt;
    };
    connect(colsList, &QListWidget::currentRowChanged, this, [this] { colsListClicked(); });
    connect(changeButton, &QPushButton::clicked, this, &FontsDialog::changeButtonClicked);
    connect(applyButton, &QPushButton::clicked, this, &FontsDialog::applyButtonClicked);
    connect(okButton, &QPushButton::clicked, this, &FontsDialog::okButtonClicked);
    connect(cancelButton, &QPushButton::clicked, this, &FontsDialog::cancelButtonClicked);

    // Centred on the screen.
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

const QStringList &FontsDialog::styleSetNames()
{
    // The order matters: findStyleSet returns a position in this list, ColumnFont::styleSet keeps
    // it, and Apply indexes back into the list with it.
    static const QStringList names = {QStringLiteral("IPA"), QStringLiteral("IPAAudio"), QStringLiteral("Ortho"),
                                      QStringLiteral("Gloss"), QStringLiteral("Dialect")};
    return names;
}

int FontsDialog::findStyleSet(const QString &name) const
{
    const int i = styleSetNames().indexOf(name);
    // -1 when there is no form, the name is not in the list, or the model lacks that set; such a
    // column shows the grid font, and Apply skips it.
    return i >= 0 && m_form && m_form->grid->model->hasStyleSet(name) ? i : -1;
}

void FontsDialog::setWordlistForm(WordListWindow *form)
{
    m_form = form;
    colsList->clear();
    m_colFonts.clear();
    if (!form)
        return;
    WordGridModel *m = form->grid->model;
    for (int c = 0; c < kWordGridColumnCount; ++c) {
        const QString caption = WordGridModel::columnCaption(c);
        // The button column has no caption and no font to change.
        if (form->grid->columnHidden(c) || caption == QLatin1String("WavFile") || caption.isEmpty())
            continue;
        ColumnFont f;
        f.styleSet = findStyleSet(WordGridModel::columnStyleSet(c));
        const QFont font = f.styleSet >= 0 ? m->styleSetValue(styleSetNames()[f.styleSet]).font : m->gridFont();
        f.name = font.family();
        // pointSize() is -1 for a font not sized in points; the fallback rounds pointSizeF()
        // instead.
        f.size = font.pointSize() > 0 ? font.pointSize() : qRound(font.pointSizeF());
        f.bold = font.bold();
        f.italic = font.italic();
        m_colFonts.append(f);
        colsList->addItem(caption);
    }
    if (colsList->count() > 0)
        colsList->setCurrentRow(0);
}

QString FontsDialog::describe(const ColumnFont &f)
{
    // For example, "Sans", 12, bold and not italic gives "Sans, 12 pt., bold".
    QString s = f.name + QStringLiteral(", ") + QString::number(f.size) + QStringLiteral(" pt.");
    if (f.bold)
        s += QStringLiteral(", bold");
    if (f.italic)
        s += QStringLiteral(", italic");
    return s;
}

void FontsDialog::colsListClicked()
{
    const int k = colsList->currentRow();
    if (k < 0 || k >= m_colFonts.size())
        return;
    const ColumnFont &f = m_colFonts[k];
    QFont sample = sampleLabel->font();
    sample.setFamily(f.name);
    sample.setBold(f.bold);
    sample.setItalic(f.italic);
    // The sample is always 24 points, so the chosen size shows only in the description.
    sample.setPointSize(24);
    sampleLabel->setFont(sample);
    fontSpecLabel->setText(describe(f));
}

void FontsDialog::changeButtonClicked()
{
    const int k = colsList->currentRow();
    if (k < 0 || k >= m_colFonts.size() || !chooseFont)
        return;
    ColumnFont &f = m_colFonts[k];
    QFont initial(f.name);
    // Clamped to at least 1, because a stored size of 0 or less is not a valid point size to start
    // the font dialog with.
    initial.setPointSize(std::max(f.size, 1));
    initial.setBold(f.bold);
    initial.setItalic(f.italic);
    const std::optional<QFont> chosen =
        chooseFont(initial, QStringLiteral("Set ") + colsList->item(k)->text() + QStringLiteral(" Font"));
    if (!chosen)
        return;
    f.name = chosen->family();
    // Sizes are whole points: a chosen 10.5 is stored as 11.
    f.size = qRound(chosen->pointSizeF() > 0 ? chosen->pointSizeF() : chosen->pointSize());
    f.bold = chosen->bold();
    f.italic = chosen->italic();
    colsListClicked();
    // An enabled Apply button marks edits not yet written; OK checks it.
    applyButton->setEnabled(true);
}

void FontsDialog::applyButtonClicked()
{
    if (colsList->currentRow() < 0 || !m_form)
        return;
    WordGridModel *m = m_form->grid->model;
    for (const ColumnFont &f : m_colFonts) {
        // A column without a style set has nowhere to keep its font, so its edits are not written.
        if (f.styleSet < 0)
            continue;
        // styleSet returns a reference, so the model's font is changed in place; stylesChanged and
        // the viewport update then show it.
        QFont &font = m->styleSet(styleSetNames()[f.styleSet]).font;
        font.setFamily(f.name);
        font.setPointSize(std::max(f.size, 1));
        font.setBold(f.bold);
        font.setItalic(f.italic);
    }
    m_form->applyPhoneticFontStyle();
    m->stylesChanged();
    m_form->grid->view->viewport()->update();
    okButton->setFocus();
    applyButton->setEnabled(false);
}

void FontsDialog::okButtonClicked()
{
    if (applyButton->isEnabled())
        applyButtonClicked();
    m_canceled = false;
    m_done = true;
    accept();
}

void FontsDialog::cancelButtonClicked()
{
    m_canceled = true;
    m_done = true;
    QDialog::reject();
}

// Esc comes here, so it sets the same flags as the Cancel button.
void FontsDialog::reject() { cancelButtonClicked(); }

void FontsDialog::closeEvent(QCloseEvent *e)
{
    // Closed from outside the dialog: taken as OK.
    if (!m_done) {
        e->ignore();
        okButtonClicked();
        return;
    }
    QDialog::closeEvent(e);
}
