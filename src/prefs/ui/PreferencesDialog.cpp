#include "prefs/ui/PreferencesDialog.h"

#include "foundation/ApplicationContext.h"
#include "prefs/WordListLocationsModel.h"
#include "prefs/ui/UpDownButtons.h"
#include "wordlists/ui/FilePathDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>

namespace {

const char *const kAccepted = "accepted"; // a number box's last accepted text

int X(int twips) { return TwipsToPixelsX(twips); }
int Y(int twips) { return TwipsToPixelsY(twips); }

// Folders and the files that can be run.
class ProgramsOnly : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        auto *fs = qobject_cast<QFileSystemModel *>(sourceModel());
        if (!fs)
            return true;
        const QFileInfo fi = fs->fileInfo(fs->index(row, 0, parent));
        return fi.isDir() || fi.isExecutable();
    }
};

QString RunFileDialog(QWidget *parent, const QString &sFolder, const QString &sTitle, const QString &sFilter,
                      bool bPrograms)
{
    QFileDialog dlg(parent, sTitle, sFolder, sFilter);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    if (bPrograms) {
        dlg.setFileMode(QFileDialog::ExistingFile);
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        dlg.setProxyModel(new ProgramsOnly(&dlg));
    } else {
        // The folder must exist; a new file name makes a new list.
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setOption(QFileDialog::DontConfirmOverwrite);
    }
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}

// Shows the whole text of a cell of the view whose text is cut short.
class ElidedCellTips : public QObject {
public:
    explicit ElidedCellTips(QAbstractItemView *view) : QObject(view), m_view(view) {}

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::ToolTip)
            return false;
        auto *help = static_cast<QHelpEvent *>(e);
        const QModelIndex index = m_view->indexAt(help->pos());
        const QString text = index.data(Qt::DisplayRole).toString();
        const QRect cell = m_view->visualRect(index);
        // The cell's text margins, as the style draws them.
        const int margin = 2 * (m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1);
        if (!text.isEmpty() && m_view->fontMetrics().horizontalAdvance(text) + margin > cell.width())
            QToolTip::showText(help->globalPos(), text, m_view->viewport(), cell);
        else
            QToolTip::hideText();
        return true;
    }

private:
    QAbstractItemView *m_view;
};

} // namespace

PreferencesDialog::PreferencesDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PreferencesDialog"));
    setWindowTitle(QStringLiteral("Quillet Preferences"));

    // Word list locations.
    QGroupBox *lists = Group("&Word List Locations", 45, 60, 5475, 1770);
    Model = new WordListLocationsModel(this);
    Model->BeforeRetitle = [this](int row, const QString &title) { return Retitle(row, title); };
    lvWLLocations = new QTreeView(lists);
    lvWLLocations->setObjectName(QStringLiteral("lvWLLocations"));
    lvWLLocations->setModel(Model);
    lvWLLocations->setRootIsDecorated(false);
    lvWLLocations->setAllColumnsShowFocus(true);
    lvWLLocations->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvWLLocations->setSelectionMode(QAbstractItemView::SingleSelection);
    lvWLLocations->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    lvWLLocations->header()->setStretchLastSection(false);
    lvWLLocations->setGeometry(X(90), Y(270), X(4245), Y(1410));
    struct Btn {
        QPushButton **button;
        const char *caption, *name;
        int top;
    };
    for (const Btn &b : {Btn{&cmdBrowseWL, "&Browse...", "cmdBrowseWL", 315}, Btn{&cmdAdd, "&Add", "cmdAdd", 765},
                         Btn{&cmdRemove, "&Remove", "cmdRemove", 1230}}) {
        *b.button = new QPushButton(QString::fromLatin1(b.caption), lists);
        (*b.button)->setObjectName(QString::fromLatin1(b.name));
        (*b.button)->setGeometry(X(4455), Y(b.top), X(885), Y(375));
        (*b.button)->setAutoDefault(false);
    }

    // Other locations.
    QGroupBox *other = Group("Other Locations", 30, 1920, 5490, 1620);
    const struct {
        const char *label;
        int top;
        QLineEdit **box;
        const char *name;
    } locations[] = {{"&Phonetic Sound Files Location", 285, &txtSndsLoc, "txtSndsLoc"},
                     {"O&ndrel Server Location", 915, &txtONDSLoc, "txtONDSLoc"}};
    for (int i = 0; i < 2; ++i) {
        auto *label = new QLabel(QString::fromLatin1(locations[i].label), other);
        label->move(X(165), Y(locations[i].top));
        QLineEdit *box = new QLineEdit(other);
        box->setObjectName(QString::fromLatin1(locations[i].name));
        box->setReadOnly(true);
        box->setGeometry(X(135), Y(locations[i].top + 240), X(4305), Y(315));
        *locations[i].box = box;
        cmdBrowse[i] = new QPushButton(QStringLiteral("Browse..."), other);
        cmdBrowse[i]->setObjectName(QStringLiteral("cmdBrowse%1").arg(i));
        cmdBrowse[i]->setGeometry(X(4500), Y(locations[i].top + 240), X(885), Y(330));
        cmdBrowse[i]->setAutoDefault(false);
        label->setBuddy(cmdBrowse[i]);
    }

    // Playback settings: laid out by their text, which is wider in today's
    // fonts than the design allowed for; the dialog grows to hold them.
    QGroupBox *play = Group("Word List Audio Playback Settings", 5595, 60, 3045, 2925);
    new QGridLayout(play);
    updnDelay[0] = new UpDownButtons(0, 300, 1, play);
    updnDelay[1] = new UpDownButtons(0, 300, 1, play);
    updnPlaybackTimes = new UpDownButtons(0, 10, 1, play);
    updnSRSpeed = new UpDownButtons(10, 333, 5, play);
    txtInitDelay = NumberBox(play, "&Delay before playback begins:", "Sec.", 345, updnDelay[0]);
    txtRptDelay = NumberBox(play, "Delay &between repeated playbacks:", "Sec.", 975, updnDelay[1]);
    txtRptCount = NumberBox(play, "&Times to playback selected word(s):", nullptr, 1605, updnPlaybackTimes);
    txtSRSpeed = NumberBox(play, "&Slowed replay speed (as % of normal):", "%", 2235, updnSRSpeed);
    txtInitDelay->setObjectName(QStringLiteral("txtInitDelay"));
    txtRptDelay->setObjectName(QStringLiteral("txtRptDelay"));
    txtRptCount->setObjectName(QStringLiteral("txtRptCount"));
    txtSRSpeed->setObjectName(QStringLiteral("txtSRSpeed"));

    const QSize playSize = play->sizeHint().expandedTo(QSize(X(3045), Y(2925)));
    play->resize(playSize);
    const int right = play->x() + playSize.width();
    setFixedSize(right + X(60), Y(3600));
    for (int i = 0; i < 2; ++i) {
        cmdOKCancel[i] = new QPushButton(i == 0 ? QStringLiteral("OK") : QStringLiteral("Cancel"), this);
        cmdOKCancel[i]->setObjectName(QStringLiteral("cmdOKCancel%1").arg(i));
        cmdOKCancel[i]->setGeometry(right - X(i == 0 ? 1935 : 945), Y(3105), X(915), Y(375));
        cmdOKCancel[i]->setAutoDefault(false);
    }
    cmdOKCancel[0]->setDefault(true);

    // The boxes and their spinners keep in step.
    QLineEdit *delays[2] = {txtInitDelay, txtRptDelay};
    for (int i = 0; i < 2; ++i) {
        QLineEdit *box = delays[i];
        UpDownButtons *spin = updnDelay[i];
        connect(box, &QLineEdit::textChanged, this, [this, box, spin] {
            ValidateNumericEntry(box, Preferences::NumberKind::Seconds);
            spin->SetValue(Preferences::ToTenths(box->text().toDouble()));
        });
        connect(spin, &UpDownButtons::ValueChanged, this, [box](int v) {
            box->setText(Preferences::TenthsText(v));
            box->setProperty(kAccepted, box->text());
        });
    }
    for (auto [box, spin, kind] : {std::tuple{txtRptCount, updnPlaybackTimes, Preferences::NumberKind::Times},
                                   std::tuple{txtSRSpeed, updnSRSpeed, Preferences::NumberKind::Percent}}) {
        connect(box, &QLineEdit::textChanged, this, [this, box = box, spin = spin, kind = kind] {
            ValidateNumericEntry(box, kind);
            spin->SetValue(int(RoundHalfEven(LeadingNumber(box->text()))));
        });
        connect(spin, &UpDownButtons::ValueChanged, this, [box = box](int v) {
            box->setText(QString::number(v));
            box->setProperty(kAccepted, box->text());
        });
    }

    connect(cmdBrowseWL, &QPushButton::clicked, this, [this] { BrowseWordListFile(); });
    connect(lvWLLocations, &QTreeView::doubleClicked, this, [this] { BrowseWordListFile(); });
    connect(cmdAdd, &QPushButton::clicked, this, &PreferencesDialog::cmdAdd_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &PreferencesDialog::cmdRemove_Click);
    connect(cmdBrowse[0], &QPushButton::clicked, this, &PreferencesDialog::BrowseSoundFolder);
    connect(cmdBrowse[1], &QPushButton::clicked, this, &PreferencesDialog::BrowseOndrel);
    connect(cmdOKCancel[0], &QPushButton::clicked, this, &PreferencesDialog::cmdOK_Click);
    connect(cmdOKCancel[1], &QPushButton::clicked, this, &QDialog::reject);

    ChooseWordListFile = [this](const QString &folder, const QString &title) {
        return RunFileDialog(this, folder, title, QStringLiteral("Word List (*.xml);;All Files (*)"), false);
    };
    ChooseProgram = [this](const QString &folder, const QString &title) {
        return RunFileDialog(this, folder, title, QStringLiteral("Programs (*)"), true);
    };
    ShowEnoughListRows(lists, other);
    Form_Load();
}

void PreferencesDialog::ShowEnoughListRows(QGroupBox *lists, QGroupBox *below)
{
    // Six rows of the list in sight (the design's box showed three in
    // today's fonts); what lies below moves down and the dialog grows.
    // A title or path cut short shows whole as a tooltip.
    lvWLLocations->viewport()->installEventFilter(new ElidedCellTips(lvWLLocations));
    constexpr int kRows = 6;
    const int row = lvWLLocations->fontMetrics().height() + 6;
    const int wanted = lvWLLocations->header()->sizeHint().height() + kRows * row + 2 * lvWLLocations->frameWidth();
    const int grow = wanted - lvWLLocations->height();
    if (grow <= 0)
        return;
    lvWLLocations->resize(lvWLLocations->width(), wanted);
    lists->resize(lists->width(), lists->height() + grow);
    below->move(below->x(), below->y() + grow);
    for (QPushButton *b : cmdOKCancel)
        b->move(b->x(), b->y() + grow);
    setFixedSize(width(), height() + grow);
}

QGroupBox *PreferencesDialog::Group(const char *sCaption, int x, int y, int w, int h)
{
    auto *g = new QGroupBox(QString::fromLatin1(sCaption), this);
    g->setGeometry(X(x), Y(y), X(w), Y(h));
    return g;
}

QLineEdit *PreferencesDialog::NumberBox(QWidget *parent, const char *sLabel, const char *sUnit, int y, UpDownButtons *spinner)
{
    auto *grid = static_cast<QGridLayout *>(parent->layout());
    const int row = (y - 345) / 630;
    auto *label = new QLabel(QString::fromLatin1(sLabel), parent);
    auto *box = new QLineEdit(parent);
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(X(555));
    box->installEventFilter(this);
    label->setBuddy(box);
    spinner->setFixedSize(X(240), box->sizeHint().height());
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    grid->addWidget(spinner, row, 2);
    if (sUnit)
        grid->addWidget(new QLabel(QString::fromLatin1(sUnit), parent), row, 3);
    grid->setColumnMinimumWidth(3, X(300));
    return box;
}

void PreferencesDialog::Form_Load()
{
    m_loaded = Preferences::Load();
    const std::pair<QLineEdit *, QString> boxes[] = {{txtInitDelay, m_loaded.initialDelay},
                                                     {txtRptCount, m_loaded.repeatCount},
                                                     {txtRptDelay, m_loaded.delayBetween},
                                                     {txtSRSpeed, m_loaded.replaySpeed}};
    for (const auto &[box, text] : boxes) {
        box->setText(text);
        box->setProperty(kAccepted, text);
    }
    updnDelay[0]->SetValue(Preferences::ToTenths(m_loaded.initialDelay.toDouble()));
    updnDelay[1]->SetValue(Preferences::ToTenths(m_loaded.delayBetween.toDouble()));
    updnPlaybackTimes->SetValue(int(RoundHalfEven(LeadingNumber(m_loaded.repeatCount))));
    updnSRSpeed->SetValue(int(RoundHalfEven(LeadingNumber(m_loaded.replaySpeed))));

    Model->SetRows(m_loaded.lists);
    SelectRow(0);
    EnableListButtons();
    lvWLLocations->setFocus();
    const int first = m_loaded.listColumn1 ? TwipsToPixelsX(*m_loaded.listColumn1) : lvWLLocations->width() / 3;
    lvWLLocations->setColumnWidth(0, first);
    lvWLLocations->setColumnWidth(1, m_loaded.listColumn2 ? TwipsToPixelsX(*m_loaded.listColumn2)
                                                          : lvWLLocations->width() - first - 6);

    // No folder stored: the default one in use is shown greyed, and nothing
    // is stored for it unless another is chosen.
    txtSndsLoc->setText(m_loaded.soundFolder);
    txtSndsLoc->setPlaceholderText(gsSoundPath + QStringLiteral(" (default)"));
    // Quillet's own analysis program is offered when none is set.
    txtONDSLoc->setText(m_loaded.ondrelPath.isEmpty() ? Preferences::AnalysisCompanion() : m_loaded.ondrelPath);

    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

int PreferencesDialog::SelectedRow() const
{
    const QModelIndexList rows = lvWLLocations->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void PreferencesDialog::SelectRow(int iRow)
{
    if (iRow < 0 || iRow >= Model->rowCount())
        return;
    lvWLLocations->setCurrentIndex(Model->index(iRow, 0));
    lvWLLocations->selectionModel()->select(Model->index(iRow, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void PreferencesDialog::EnableListButtons()
{
    const bool rows = Model->rowCount() > 0;
    cmdBrowseWL->setEnabled(rows);
    cmdRemove->setEnabled(rows);
}

int PreferencesDialog::BrowseWordListFile()
{
    const int row = SelectedRow();
    if (row < 0)
        return Preferences::Nothing;
    const WordListEntry entry = Model->Rows()[row];
    const QString chosen = ChooseWordListFile ? ChooseWordListFile(Preferences::FolderOfPath(entry.FullPath()),
                                                                   QStringLiteral("Word List Location For ") + entry.title)
                                              : QString();
    if (chosen.isEmpty())
        return Preferences::Nothing;
    cmdRemove->setEnabled(true);
    QString message;
    const auto result = Preferences::TakeWordListFile(Model->MutableRows(), row, chosen, &message);
    Model->RowsChanged();
    if (!message.isEmpty())
        QMessageBox::information(this, QStringLiteral("Quillet"), message);
    return result;
}

void PreferencesDialog::cmdAdd_Click()
{
    const int row = Model->AddRow(Preferences::NewTitle(Model->Rows()), QString());
    SelectRow(row);
    const int result = BrowseWordListFile();
    if (result == Preferences::Invalid || result == Preferences::Nothing ||
        result == Preferences::AlreadyChosen) {
        Model->RemoveRow(row);
        SelectRow(std::min(row, Model->rowCount() - 1));
        EnableListButtons();
        return;
    }
    lvWLLocations->setFocus();
    EnableListButtons();
    if (result == Preferences::Created) {
        // A new list: typing names it at once.
        lvWLLocations->edit(Model->index(row, 0));
    }
}

void PreferencesDialog::cmdRemove_Click()
{
    const int row = SelectedRow();
    if (row >= 0)
        Model->RemoveRow(row);
    SelectRow(0);
    EnableListButtons();
    lvWLLocations->setFocus();
}

bool PreferencesDialog::Retitle(int iRow, const QString &sTitle)
{
    QString message;
    if (Preferences::RetitleListFile(Model->Rows()[iRow].FullPath(), sTitle, &message))
        return true;
    QMessageBox::information(this, QStringLiteral("Quillet"), message);
    return false;
}

void PreferencesDialog::BrowseSoundFolder()
{
    FilePathDialog chooser(this);
    chooser.sDir = gsSoundPath;
    chooser.exec();
    if (chooser.sDir.isEmpty())
        return;
    gsSoundPath = chooser.sDir; // in use at once, whichever button closes this dialog
    txtSndsLoc->setText(chooser.sDir);
}

void PreferencesDialog::BrowseOndrel()
{
    const QString current = txtONDSLoc->text();
    QString folder = Preferences::FolderOfPath(current);
    if (folder.isEmpty())
        folder = ProgramFolder();
    const QString chosen =
        ChooseProgram ? ChooseProgram(folder, QStringLiteral("Ondrel Server Location (Current: ") + current +
                                                  QLatin1Char(')'))
                      : QString();
    if (!chosen.isEmpty())
        txtONDSLoc->setText(chosen); // as chosen: this file system tells letter cases apart
}

void PreferencesDialog::ValidateNumericEntry(QLineEdit *box, Preferences::NumberKind kind)
{
    QString why;
    const std::optional<QString> accepted = Preferences::AcceptedNumber(box->text(), kind, &why);
    if (accepted) {
        if (*accepted != box->text()) {
            box->setText(*accepted);
            box->selectAll();
        }
        box->setProperty(kAccepted, *accepted);
        return;
    }
    QApplication::beep();
    box->setText(box->property(kAccepted).toString());
    box->selectAll();
    // A pasted "-3" or "nan" is not a slip of the finger: say what the box takes.
    QMessageBox::information(this, QStringLiteral("Quillet"), why);
    box->setFocus();
    box->selectAll();
}

bool PreferencesDialog::ValidateReplaySpeed()
{
    if (Preferences::ReplaySpeedOk(txtSRSpeed->text()))
        return true;
    QMessageBox::information(this, QStringLiteral("Quillet"),
                             QStringLiteral("The minimum and maximum values\nfor this field are 10 and 333."));
    txtSRSpeed->setFocus();
    txtSRSpeed->selectAll();
    return false;
}

bool PreferencesDialog::eventFilter(QObject *obj, QEvent *e)
{
    auto *box = qobject_cast<QLineEdit *>(obj);
    if (box && e->type() == QEvent::FocusIn)
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    // Leaving the speed box checks it, unless for Cancel or another window.
    if (box == txtSRSpeed && e->type() == QEvent::FocusOut && !m_speedWarned) {
        const auto reason = static_cast<QFocusEvent *>(e)->reason();
        QWidget *next = QApplication::focusWidget();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && next != cmdOKCancel[1]) {
            m_speedWarned = true;
            QTimer::singleShot(0, this, [this] {
                ValidateReplaySpeed();
                m_speedWarned = false;
            });
        }
    }
    return QDialog::eventFilter(obj, e);
}

PreferenceSettings PreferencesDialog::Edited() const
{
    PreferenceSettings s;
    s.initialDelay = txtInitDelay->text();
    s.repeatCount = txtRptCount->text();
    s.delayBetween = txtRptDelay->text();
    s.replaySpeed = txtSRSpeed->text();
    s.lists = Model->Rows();
    s.soundFolder = txtSndsLoc->text();
    s.ondrelPath = txtONDSLoc->text();
    return s;
}

void PreferencesDialog::cmdOK_Click()
{
    if (!ValidateReplaySpeed())
        return;
    QString error;
    if (!Preferences::Save(m_loaded, Edited(), &error)) {
        QMessageBox::warning(this, QStringLiteral("Quillet"),
                             QStringLiteral("The preferences could not be saved: %1").arg(error));
        return;
    }
    accept();
}

void PreferencesDialog::done(int r)
{
    Preferences::SaveColumnWidths(PixelsToTwipsX(lvWLLocations->columnWidth(0)),
                                     PixelsToTwipsX(lvWLLocations->columnWidth(1)));
    QDialog::done(r);
}
