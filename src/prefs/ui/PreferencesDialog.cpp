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

int toPixelsX(int twips) { return twipsToPixelsX(twips); }
int toPixelsY(int twips) { return twipsToPixelsY(twips); }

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

QString runFileDialog(QWidget *parent, const QString &folder, const QString &title, const QString &filter,
                      bool programs)
{
    QFileDialog dlg(parent, title, folder, filter);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    if (programs) {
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
    QGroupBox *lists = group("&Word List Locations", 45, 60, 5475, 1770);
    model = new WordListLocationsModel(this);
    model->beforeRetitle = [this](int row, const QString &title) { return retitle(row, title); };
    locationsView = new QTreeView(lists);
    locationsView->setObjectName(QStringLiteral("locationsView"));
    locationsView->setModel(model);
    locationsView->setRootIsDecorated(false);
    locationsView->setAllColumnsShowFocus(true);
    locationsView->setSelectionBehavior(QAbstractItemView::SelectRows);
    locationsView->setSelectionMode(QAbstractItemView::SingleSelection);
    locationsView->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    locationsView->header()->setStretchLastSection(false);
    locationsView->setGeometry(toPixelsX(90), toPixelsY(270), toPixelsX(4245), toPixelsY(1410));
    struct Btn {
        QPushButton **button;
        const char *caption, *name;
        int top;
    };
    for (const Btn &b : {Btn{&browseWLButton, "&Browse...", "browseWLButton", 315}, Btn{&addButton, "&Add", "addButton", 765},
                         Btn{&removeButton, "&Remove", "removeButton", 1230}}) {
        *b.button = new QPushButton(QString::fromLatin1(b.caption), lists);
        (*b.button)->setObjectName(QString::fromLatin1(b.name));
        (*b.button)->setGeometry(toPixelsX(4455), toPixelsY(b.top), toPixelsX(885), toPixelsY(375));
        (*b.button)->setAutoDefault(false);
    }

    // Other locations.
    QGroupBox *other = group("Other Locations", 30, 1920, 5490, 1620);
    const struct {
        const char *label;
        int top;
        QLineEdit **box;
        const char *name;
    } locations[] = {{"&Phonetic Sound Files Location", 285, &sndsLocEdit, "sndsLocEdit"},
                     {"O&ndrel Server Location", 915, &ondsLocEdit, "ondsLocEdit"}};
    for (int i = 0; i < 2; ++i) {
        auto *label = new QLabel(QString::fromLatin1(locations[i].label), other);
        label->move(toPixelsX(165), toPixelsY(locations[i].top));
        QLineEdit *box = new QLineEdit(other);
        box->setObjectName(QString::fromLatin1(locations[i].name));
        box->setReadOnly(true);
        box->setGeometry(toPixelsX(135), toPixelsY(locations[i].top + 240), toPixelsX(4305), toPixelsY(315));
        *locations[i].box = box;
        browseButton[i] = new QPushButton(QStringLiteral("Browse..."), other);
        browseButton[i]->setObjectName(QStringLiteral("browseButton%1").arg(i));
        browseButton[i]->setGeometry(toPixelsX(4500), toPixelsY(locations[i].top + 240), toPixelsX(885), toPixelsY(330));
        browseButton[i]->setAutoDefault(false);
        label->setBuddy(browseButton[i]);
    }

    // Playback settings: laid out by their text, which is wider in today's
    // fonts than the design allowed for; the dialog grows to hold them.
    QGroupBox *play = group("Word List Audio Playback Settings", 5595, 60, 3045, 2925);
    new QGridLayout(play);
    delayButtons[0] = new UpDownButtons(0, 300, 1, play);
    delayButtons[1] = new UpDownButtons(0, 300, 1, play);
    playbackTimesButtons = new UpDownButtons(0, 10, 1, play);
    slowedSpeedButtons = new UpDownButtons(10, 333, 5, play);
    initDelayEdit = numberBox(play, "&Delay before playback begins:", "Sec.", 345, delayButtons[0]);
    rptDelayEdit = numberBox(play, "Delay &between repeated playbacks:", "Sec.", 975, delayButtons[1]);
    rptCountEdit = numberBox(play, "&Times to playback selected word(s):", nullptr, 1605, playbackTimesButtons);
    srSpeedEdit = numberBox(play, "&Slowed replay speed (as % of normal):", "%", 2235, slowedSpeedButtons);
    initDelayEdit->setObjectName(QStringLiteral("initDelayEdit"));
    rptDelayEdit->setObjectName(QStringLiteral("rptDelayEdit"));
    rptCountEdit->setObjectName(QStringLiteral("rptCountEdit"));
    srSpeedEdit->setObjectName(QStringLiteral("srSpeedEdit"));

    const QSize playSize = play->sizeHint().expandedTo(QSize(toPixelsX(3045), toPixelsY(2925)));
    play->resize(playSize);
    const int right = play->x() + playSize.width();
    setFixedSize(right + toPixelsX(60), toPixelsY(3600));
    for (int i = 0; i < 2; ++i) {
        okCancelButton[i] = new QPushButton(i == 0 ? QStringLiteral("OK") : QStringLiteral("Cancel"), this);
        okCancelButton[i]->setObjectName(QStringLiteral("okCancelButton%1").arg(i));
        okCancelButton[i]->setGeometry(right - toPixelsX(i == 0 ? 1935 : 945), toPixelsY(3105), toPixelsX(915), toPixelsY(375));
        okCancelButton[i]->setAutoDefault(false);
    }
    okCancelButton[0]->setDefault(true);

    // The boxes and their spinners keep in step.
    QLineEdit *delays[2] = {initDelayEdit, rptDelayEdit};
    for (int i = 0; i < 2; ++i) {
        QLineEdit *box = delays[i];
        UpDownButtons *spin = delayButtons[i];
        connect(box, &QLineEdit::textChanged, this, [this, box, spin] {
            validateNumericEntry(box, Preferences::NumberKind::Seconds);
            spin->setValue(Preferences::toTenths(box->text().toDouble()));
        });
        connect(spin, &UpDownButtons::valueChanged, this, [box](int v) {
            box->setText(Preferences::tenthsText(v));
            box->setProperty(kAccepted, box->text());
        });
    }
    for (auto [box, spin, kind] : {std::tuple{rptCountEdit, playbackTimesButtons, Preferences::NumberKind::Times},
                                   std::tuple{srSpeedEdit, slowedSpeedButtons, Preferences::NumberKind::Percent}}) {
        connect(box, &QLineEdit::textChanged, this, [this, box = box, spin = spin, kind = kind] {
            validateNumericEntry(box, kind);
            spin->setValue(int(roundHalfEven(leadingNumber(box->text()))));
        });
        connect(spin, &UpDownButtons::valueChanged, this, [box = box](int v) {
            box->setText(QString::number(v));
            box->setProperty(kAccepted, box->text());
        });
    }

    connect(browseWLButton, &QPushButton::clicked, this, [this] { browseWordListFile(); });
    connect(locationsView, &QTreeView::doubleClicked, this, [this] { browseWordListFile(); });
    connect(addButton, &QPushButton::clicked, this, &PreferencesDialog::addButtonClicked);
    connect(removeButton, &QPushButton::clicked, this, &PreferencesDialog::removeButtonClicked);
    connect(browseButton[0], &QPushButton::clicked, this, &PreferencesDialog::browseSoundFolder);
    connect(browseButton[1], &QPushButton::clicked, this, &PreferencesDialog::browseOndrel);
    connect(okCancelButton[0], &QPushButton::clicked, this, &PreferencesDialog::okButtonClicked);
    connect(okCancelButton[1], &QPushButton::clicked, this, &QDialog::reject);

    chooseWordListFile = [this](const QString &folder, const QString &title) {
        return runFileDialog(this, folder, title, QStringLiteral("Word List (*.xml);;All Files (*)"), false);
    };
    chooseProgram = [this](const QString &folder, const QString &title) {
        return runFileDialog(this, folder, title, QStringLiteral("Programs (*)"), true);
    };
    showEnoughListRows(lists, other);
    formLoad();
}

void PreferencesDialog::showEnoughListRows(QGroupBox *lists, QGroupBox *below)
{
    // Six rows of the list in sight (the design's box showed three in
    // today's fonts); what lies below moves down and the dialog grows.
    // A title or path cut short shows whole as a tooltip.
    locationsView->viewport()->installEventFilter(new ElidedCellTips(locationsView));
    constexpr int kRows = 6;
    const int row = locationsView->fontMetrics().height() + 6;
    const int wanted = locationsView->header()->sizeHint().height() + kRows * row + 2 * locationsView->frameWidth();
    const int grow = wanted - locationsView->height();
    if (grow <= 0)
        return;
    locationsView->resize(locationsView->width(), wanted);
    lists->resize(lists->width(), lists->height() + grow);
    below->move(below->x(), below->y() + grow);
    for (QPushButton *b : okCancelButton)
        b->move(b->x(), b->y() + grow);
    setFixedSize(width(), height() + grow);
}

QGroupBox *PreferencesDialog::group(const char *caption, int x, int y, int w, int h)
{
    auto *g = new QGroupBox(QString::fromLatin1(caption), this);
    g->setGeometry(toPixelsX(x), toPixelsY(y), toPixelsX(w), toPixelsY(h));
    return g;
}

QLineEdit *PreferencesDialog::numberBox(QWidget *parent, const char *labelText, const char *unit, int y, UpDownButtons *spinner)
{
    auto *grid = static_cast<QGridLayout *>(parent->layout());
    const int row = (y - 345) / 630;
    auto *label = new QLabel(QString::fromLatin1(labelText), parent);
    auto *box = new QLineEdit(parent);
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(toPixelsX(555));
    box->installEventFilter(this);
    label->setBuddy(box);
    spinner->setFixedSize(toPixelsX(240), box->sizeHint().height());
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    grid->addWidget(spinner, row, 2);
    if (unit)
        grid->addWidget(new QLabel(QString::fromLatin1(unit), parent), row, 3);
    grid->setColumnMinimumWidth(3, toPixelsX(300));
    return box;
}

void PreferencesDialog::formLoad()
{
    m_loaded = Preferences::load();
    const std::pair<QLineEdit *, QString> boxes[] = {{initDelayEdit, m_loaded.initialDelay},
                                                     {rptCountEdit, m_loaded.repeatCount},
                                                     {rptDelayEdit, m_loaded.delayBetween},
                                                     {srSpeedEdit, m_loaded.replaySpeed}};
    for (const auto &[box, text] : boxes) {
        box->setText(text);
        box->setProperty(kAccepted, text);
    }
    delayButtons[0]->setValue(Preferences::toTenths(m_loaded.initialDelay.toDouble()));
    delayButtons[1]->setValue(Preferences::toTenths(m_loaded.delayBetween.toDouble()));
    playbackTimesButtons->setValue(int(roundHalfEven(leadingNumber(m_loaded.repeatCount))));
    slowedSpeedButtons->setValue(int(roundHalfEven(leadingNumber(m_loaded.replaySpeed))));

    model->setRows(m_loaded.lists);
    selectRow(0);
    enableListButtons();
    locationsView->setFocus();
    const int first = m_loaded.listColumn1 ? twipsToPixelsX(*m_loaded.listColumn1) : locationsView->width() / 3;
    locationsView->setColumnWidth(0, first);
    locationsView->setColumnWidth(1, m_loaded.listColumn2 ? twipsToPixelsX(*m_loaded.listColumn2)
                                                          : locationsView->width() - first - 6);

    // No folder stored: the default one in use is shown greyed, and nothing
    // is stored for it unless another is chosen.
    sndsLocEdit->setText(m_loaded.soundFolder);
    sndsLocEdit->setPlaceholderText(appContext().soundFolder + QStringLiteral(" (default)"));
    // Quillet's own analysis program is offered when none is set.
    ondsLocEdit->setText(m_loaded.ondrelPath.isEmpty() ? Preferences::analysisCompanion() : m_loaded.ondrelPath);

    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

int PreferencesDialog::selectedRow() const
{
    const QModelIndexList rows = locationsView->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void PreferencesDialog::selectRow(int row)
{
    if (row < 0 || row >= model->rowCount())
        return;
    locationsView->setCurrentIndex(model->index(row, 0));
    locationsView->selectionModel()->select(model->index(row, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void PreferencesDialog::enableListButtons()
{
    const bool rows = model->rowCount() > 0;
    browseWLButton->setEnabled(rows);
    removeButton->setEnabled(rows);
}

int PreferencesDialog::browseWordListFile()
{
    const int row = selectedRow();
    if (row < 0)
        return Preferences::Nothing;
    const WordListEntry entry = model->rows()[row];
    const QString chosen = chooseWordListFile ? chooseWordListFile(Preferences::folderOfPath(entry.fullPath()),
                                                                   QStringLiteral("Word List Location For ") + entry.title)
                                              : QString();
    if (chosen.isEmpty())
        return Preferences::Nothing;
    removeButton->setEnabled(true);
    QString message;
    const auto result = Preferences::takeWordListFile(model->mutableRows(), row, chosen, &message);
    model->rowsChanged();
    if (!message.isEmpty())
        QMessageBox::information(this, QStringLiteral("Quillet"), message);
    return result;
}

void PreferencesDialog::addButtonClicked()
{
    const int row = model->addRow(Preferences::newTitle(model->rows()), QString());
    selectRow(row);
    const int result = browseWordListFile();
    if (result == Preferences::Invalid || result == Preferences::Nothing ||
        result == Preferences::AlreadyChosen) {
        model->removeLocation(row);
        selectRow(std::min(row, model->rowCount() - 1));
        enableListButtons();
        return;
    }
    locationsView->setFocus();
    enableListButtons();
    if (result == Preferences::Created) {
        // A new list: typing names it at once.
        locationsView->edit(model->index(row, 0));
    }
}

void PreferencesDialog::removeButtonClicked()
{
    const int row = selectedRow();
    if (row >= 0)
        model->removeLocation(row);
    selectRow(0);
    enableListButtons();
    locationsView->setFocus();
}

bool PreferencesDialog::retitle(int row, const QString &title)
{
    QString message;
    if (Preferences::retitleListFile(model->rows()[row].fullPath(), title, &message))
        return true;
    QMessageBox::information(this, QStringLiteral("Quillet"), message);
    return false;
}

void PreferencesDialog::browseSoundFolder()
{
    FilePathDialog chooser(this);
    chooser.dir = appContext().soundFolder;
    chooser.exec();
    if (chooser.dir.isEmpty())
        return;
    appContext().soundFolder = chooser.dir; // in use at once, whichever button closes this dialog
    sndsLocEdit->setText(chooser.dir);
}

void PreferencesDialog::browseOndrel()
{
    const QString current = ondsLocEdit->text();
    QString folder = Preferences::folderOfPath(current);
    if (folder.isEmpty())
        folder = programFolder();
    const QString chosen =
        chooseProgram ? chooseProgram(folder, QStringLiteral("Ondrel Server Location (Current: ") + current +
                                                  QLatin1Char(')'))
                      : QString();
    if (!chosen.isEmpty())
        ondsLocEdit->setText(chosen); // as chosen: this file system tells letter cases apart
}

void PreferencesDialog::validateNumericEntry(QLineEdit *box, Preferences::NumberKind kind)
{
    QString why;
    const std::optional<QString> accepted = Preferences::acceptedNumber(box->text(), kind, &why);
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

bool PreferencesDialog::validateReplaySpeed()
{
    if (Preferences::replaySpeedOk(srSpeedEdit->text()))
        return true;
    QMessageBox::information(this, QStringLiteral("Quillet"),
                             QStringLiteral("The minimum and maximum values\nfor this field are 10 and 333."));
    srSpeedEdit->setFocus();
    srSpeedEdit->selectAll();
    return false;
}

bool PreferencesDialog::eventFilter(QObject *obj, QEvent *e)
{
    auto *box = qobject_cast<QLineEdit *>(obj);
    if (box && e->type() == QEvent::FocusIn)
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    // Leaving the speed box checks it, unless for Cancel or another window.
    if (box == srSpeedEdit && e->type() == QEvent::FocusOut && !m_speedWarned) {
        const auto reason = static_cast<QFocusEvent *>(e)->reason();
        QWidget *next = QApplication::focusWidget();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && next != okCancelButton[1]) {
            m_speedWarned = true;
            QTimer::singleShot(0, this, [this] {
                validateReplaySpeed();
                m_speedWarned = false;
            });
        }
    }
    return QDialog::eventFilter(obj, e);
}

PreferenceSettings PreferencesDialog::edited() const
{
    PreferenceSettings s;
    s.initialDelay = initDelayEdit->text();
    s.repeatCount = rptCountEdit->text();
    s.delayBetween = rptDelayEdit->text();
    s.replaySpeed = srSpeedEdit->text();
    s.lists = model->rows();
    s.soundFolder = sndsLocEdit->text();
    s.ondrelPath = ondsLocEdit->text();
    return s;
}

void PreferencesDialog::okButtonClicked()
{
    if (!validateReplaySpeed())
        return;
    QString error;
    if (!Preferences::save(m_loaded, edited(), &error)) {
        QMessageBox::warning(this, QStringLiteral("Quillet"),
                             QStringLiteral("The preferences could not be saved: %1").arg(error));
        return;
    }
    accept();
}

void PreferencesDialog::done(int r)
{
    Preferences::saveColumnWidths(pixelsToTwipsX(locationsView->columnWidth(0)),
                                     pixelsToTwipsX(locationsView->columnWidth(1)));
    QDialog::done(r);
}
