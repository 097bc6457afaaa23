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
    setFixedSize(TwipsToPixelsX(4725), TwipsToPixelsY(2010));

    Label1 = new QLabel(QStringLiteral("Word List &Column"), this);
    Label1->move(TwipsToPixelsX(120), TwipsToPixelsY(60));
    Label1->adjustSize();
    lstCols = new QListWidget(this);
    lstCols->setObjectName(QStringLiteral("lstCols"));
    // Below the label in whatever font the desktop uses.
    const int listTop = std::max(TwipsToPixelsY(360), Label1->geometry().bottom() + 2);
    lstCols->setGeometry(TwipsToPixelsX(60), listTop, TwipsToPixelsX(1395), TwipsToPixelsY(1440) - listTop);
    Label1->setBuddy(lstCols);
    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setFrameShadow(QFrame::Sunken);
    Frame1->setGeometry(TwipsToPixelsX(1620), TwipsToPixelsY(240), TwipsToPixelsX(3015), TwipsToPixelsY(915));
    lblSample = new QLabel(QStringLiteral("Sample"), Frame1);
    lblSample->setObjectName(QStringLiteral("lblSample"));
    lblSample->setAlignment(Qt::AlignCenter);
    lblSample->setGeometry(TwipsToPixelsX(60), TwipsToPixelsY(180), TwipsToPixelsX(2895), TwipsToPixelsY(675));
    QFont sample = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    sample.setPointSize(24);
    lblSample->setFont(sample);
    lblFontSpec = new QLabel(this);
    lblFontSpec->setObjectName(QStringLiteral("lblFontSpec"));
    lblFontSpec->setGeometry(TwipsToPixelsX(1680), TwipsToPixelsY(1200), TwipsToPixelsX(2955), TwipsToPixelsY(315));

    struct Button {
        QPushButton **button;
        const char *caption, *name;
        int left, width;
    };
    const Button buttons[] = {{&cmdChange, "C&hange", "cmdChange", 60, 1395},
                              {&cmdOK, "OK", "cmdOK", 1620, 975},
                              {&cmdCancel, "Cancel", "cmdCancel", 2640, 975},
                              {&cmdApply, "&Apply", "cmdApply", 3660, 975}};
    for (const Button &b : buttons) {
        *b.button = new QPushButton(QString::fromLatin1(b.caption), this);
        (*b.button)->setObjectName(QString::fromLatin1(b.name));
        (*b.button)->setGeometry(TwipsToPixelsX(b.left), TwipsToPixelsY(1560), TwipsToPixelsX(b.width),
                                 TwipsToPixelsY(375));
        (*b.button)->setAutoDefault(false);
    }
    cmdOK->setDefault(true);
    cmdApply->setEnabled(false);

    ChooseFont = [this](const QFont &initial, const QString &sTitle) -> std::optional<QFont> {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, initial, this, sTitle);
        return ok ? std::optional<QFont>(f) : std::nullopt;
    };
    connect(lstCols, &QListWidget::currentRowChanged, this, [this] { lstCols_Click(); });
    connect(cmdChange, &QPushButton::clicked, this, &FontsDialog::cmdChange_Click);
    connect(cmdApply, &QPushButton::clicked, this, &FontsDialog::cmdApply_Click);
    connect(cmdOK, &QPushButton::clicked, this, &FontsDialog::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &FontsDialog::cmdCancel_Click);

    // Centred on the screen.
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

const QStringList &FontsDialog::StyleSetNames()
{
    static const QStringList names = {QStringLiteral("IPA"), QStringLiteral("IPAAudio"), QStringLiteral("Ortho"),
                                      QStringLiteral("Gloss"), QStringLiteral("Dialect")};
    return names;
}

int FontsDialog::FindStyleSet(const QString &sName) const
{
    const int i = StyleSetNames().indexOf(sName);
    return i >= 0 && m_form && m_form->ssGrid->Model->HasStyleSet(sName) ? i : -1;
}

void FontsDialog::SetWordlistForm(WordListWindow *form)
{
    m_form = form;
    lstCols->clear();
    maColFonts.clear();
    if (!form)
        return;
    WordGridModel *m = form->ssGrid->Model;
    for (int c = 0; c < kWordGridColumnCount; ++c) {
        const QString caption = WordGridModel::ColumnCaption(c);
        // The button column has no caption and no font to change.
        if (form->ssGrid->ColumnHidden(c) || caption == QLatin1String("WavFile") || caption.isEmpty())
            continue;
        ColumnFont f;
        f.styleSet = FindStyleSet(WordGridModel::ColumnStyleSet(c));
        const QFont font = f.styleSet >= 0 ? m->StyleSetValue(StyleSetNames()[f.styleSet]).font : m->GridFont();
        f.name = font.family();
        f.size = font.pointSize() > 0 ? font.pointSize() : qRound(font.pointSizeF());
        f.bold = font.bold();
        f.italic = font.italic();
        maColFonts.append(f);
        lstCols->addItem(caption);
    }
    if (lstCols->count() > 0)
        lstCols->setCurrentRow(0);
}

QString FontsDialog::Describe(const ColumnFont &f)
{
    QString s = f.name + QStringLiteral(", ") + QString::number(f.size) + QStringLiteral(" pt.");
    if (f.bold)
        s += QStringLiteral(", bold");
    if (f.italic)
        s += QStringLiteral(", italic");
    return s;
}

void FontsDialog::lstCols_Click()
{
    const int k = lstCols->currentRow();
    if (k < 0 || k >= maColFonts.size())
        return;
    const ColumnFont &f = maColFonts[k];
    QFont sample = lblSample->font();
    sample.setFamily(f.name);
    sample.setBold(f.bold);
    sample.setItalic(f.italic);
    sample.setPointSize(24);
    lblSample->setFont(sample);
    lblFontSpec->setText(Describe(f));
}

void FontsDialog::cmdChange_Click()
{
    const int k = lstCols->currentRow();
    if (k < 0 || k >= maColFonts.size() || !ChooseFont)
        return;
    ColumnFont &f = maColFonts[k];
    QFont initial(f.name);
    initial.setPointSize(std::max(f.size, 1));
    initial.setBold(f.bold);
    initial.setItalic(f.italic);
    const std::optional<QFont> chosen =
        ChooseFont(initial, QStringLiteral("Set ") + lstCols->item(k)->text() + QStringLiteral(" Font"));
    if (!chosen)
        return;
    f.name = chosen->family();
    f.size = qRound(chosen->pointSizeF() > 0 ? chosen->pointSizeF() : chosen->pointSize());
    f.bold = chosen->bold();
    f.italic = chosen->italic();
    lstCols_Click();
    cmdApply->setEnabled(true);
}

void FontsDialog::cmdApply_Click()
{
    if (lstCols->currentRow() < 0 || !m_form)
        return;
    WordGridModel *m = m_form->ssGrid->Model;
    for (const ColumnFont &f : maColFonts) {
        if (f.styleSet < 0)
            continue;
        QFont &font = m->StyleSet(StyleSetNames()[f.styleSet]).font;
        font.setFamily(f.name);
        font.setPointSize(std::max(f.size, 1));
        font.setBold(f.bold);
        font.setItalic(f.italic);
    }
    m_form->ApplyPhoneticFontStyle();
    m->StylesChanged();
    m_form->ssGrid->View->viewport()->update();
    cmdOK->setFocus();
    cmdApply->setEnabled(false);
}

void FontsDialog::cmdOK_Click()
{
    if (cmdApply->isEnabled())
        cmdApply_Click();
    m_canceled = false;
    m_done = true;
    accept();
}

void FontsDialog::cmdCancel_Click()
{
    m_canceled = true;
    m_done = true;
    QDialog::reject();
}

void FontsDialog::reject() { cmdCancel_Click(); }

void FontsDialog::closeEvent(QCloseEvent *e)
{
    // Closed from outside the dialog: taken as OK.
    if (!m_done) {
        e->ignore();
        cmdOK_Click();
        return;
    }
    QDialog::closeEvent(e);
}
