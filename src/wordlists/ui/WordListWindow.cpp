#include "wordlists/ui/WordListWindow.h"

#include "analysis/AnalysisHandOff.h"
#include "foundation/WindowRegistry.h"
#include "foundation/ApplicationContext.h"
#include "foundation/SettingsFile.h"
#include "audio/WaveDevice.h"
#include "wordlists/ui/WordTestPane.h"
#include "wordlists/WordListCatalogue.h"
#include "wordlists/WordListFont.h"
#include "foundation/Pause.h"
#include "wordlists/ui/EditModeView.h"
#include "wordlists/ui/SplitterBar.h"
#include "wordlists/ui/WordGrid.h"
#include "wordlists/ui/WordGridDelegate.h"
#include "wordlists/WordListPlayer.h"
#include "wordlists/WordListDocument.h"
#include "foundation/WindowNames.h"

#include <QAction>
#include <cmath>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

REGISTER_CHILD_WINDOW(WordListWindow, WindowNames::WordList);

const QString WordListWindow::kButtonSet = QStringLiteral(
    "PlayOnly;PlaySlow;PlaySeparator;Record;StopRec;PlayRec;PlayRecSpeaker;RecSeparator;Pitch;PitchSeparator;"
    "Test;TestSeparator;Exit;");
const QString WordListWindow::kNoSoundButtonSet = QStringLiteral("Test;Exit;");

namespace {

const int kSplitterWidth = 8;   // pixels
const int kDefaultSplitter = 200; // pixels, when no position is saved
const int kMinGridWidth = 60;     // pixels of grid the splitter always leaves

// The splitter's left edge can go no further right than this.
int maxSplitterLeft(int windowWidth) { return std::max(windowWidth - kSplitterWidth - 1 - kMinGridWidth, 0); }

// The saved position (twips) in pixels, kept inside the window; absent, 0,
// negative or not a number gives the design position. A huge value must not
// overflow on its way to pixels.
int splitterFromSetting(const QString &value, int maxLeft)
{
    const double twips = leadingNumber(value);
    const double px = std::isfinite(twips) && twips > 0 ? twips / appContext().twipsPerPixelX : double(kDefaultSplitter);
    return int(std::lround(std::clamp(px, 0.0, double(maxLeft))));
}
const int kSelectorWidthPx = 13;

QString currentBusyTag() { return programWaveDevice() ? programWaveDevice()->tag : QString(); }

double settingNumber(const char *key)
{
    return leadingNumber(readIni(QStringLiteral("Settings"), QString::fromLatin1(key)));
}

int repeatCount()
{
    return leadingInt16(readIni(QStringLiteral("Settings"), QStringLiteral("RepeatCount"))).value_or(0);
}

bool soundFileExists(const QString &path)
{
    return !path.isEmpty() && !path.contains(QLatin1Char('*')) && !path.contains(QLatin1Char('?')) &&
           fileExists(path);
}

// Ends a play sequence: the busy tag is cleared on the device that was set busy,
// even when the window has gone meanwhile.
struct BusyGuard {
    QPointer<WaveDevice> dev;
    bool set = false;
    void hold()
    {
        dev = programWaveDevice();
        if (dev) {
            dev->wait = true;
            dev->tag.set();
            set = true;
        }
    }
    ~BusyGuard()
    {
        if (set && dev)
            dev->tag.clear();
    }
};

} // namespace

WordListWindow::WordListWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QLatin1String(WindowNames::WordList));
    setWindowTitle(QStringLiteral("Word List"));
    resize(twipsToPixelsX(9135), twipsToPixelsY(5985));
    setMouseTracking(true);

    categoryTree = new QTreeWidget(this);
    categoryTree->setObjectName(QStringLiteral("categoryTree"));
    categoryTree->setHeaderHidden(true);
    categoryTree->setRootIsDecorated(false);
    categoryTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    categoryTree->setSelectionMode(QAbstractItemView::SingleSelection);

    grid = new WordGrid(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->view->verticalHeader()->setFixedWidth(kSelectorWidthPx);

    splitterView = new SplitterBar(SplitterBar::Kind::Splitter, this);
    splitterView->setObjectName(QStringLiteral("splitterView"));
    dragBarView = new SplitterBar(SplitterBar::Kind::DragBar, this);
    dragBarView->setObjectName(QStringLiteral("dragBarView"));
    dragBarView->hide();

    // The word list test's panel, hidden until a test runs here.
    m_testPane = WordTestPane::make(*this);

    // Default style sets; the list's fonts replace the fonts.
    WordGridModel *m = grid->model;
    const QPalette pal = palette();
    QFont ipa(QStringLiteral("Noto Serif"));
    ipa.setPointSize(12);
    QFont sans = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    sans.setPointSize(12);
    m->setGridFont(ipa);
    m->styleSet(QStringLiteral("IPA")) = {ipa, pal.color(QPalette::Disabled, QPalette::Text), pal.color(QPalette::Button)};
    m->styleSet(QStringLiteral("IPAAudio")) = {ipa, pal.color(QPalette::Text), pal.color(QPalette::Base)};
    for (const char *s : {"Ortho", "Gloss", "Dialect"})
        m->styleSet(QString::fromLatin1(s)) = {sans, pal.color(QPalette::Text), pal.color(QPalette::Base)};

    m_edit = new EditModeView(*this); // after the style sets: it keeps them as built-in fonts

    grid->beforeSelChange = [this] { return selectionAllowed(); };
    grid->rowSelectable = [this](int row) { return m_editMode || grid->model->rowPlayable(row); };
    connect(grid, &WordGrid::columnResized, this, [this](int col) { autoSizeColumns(col); });
    // The widest transcription is measured again once rows or fonts change.
    const auto remeasure = [this] { m_widestPhonetic.reset(); };
    connect(grid->model, &QAbstractItemModel::modelReset, this, remeasure);
    connect(grid->model, &QAbstractItemModel::rowsInserted, this, remeasure);
    connect(grid->model, &QAbstractItemModel::rowsRemoved, this, remeasure);
    connect(grid->model, &QAbstractItemModel::dataChanged, this, remeasure);
    connect(grid->view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &cur, const QModelIndex &prev) {
                onCurrentRowChanged(cur.isValid() ? cur.row() : -1, prev.isValid() ? prev.row() : -1);
            });
    connect(categoryTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *cur, QTreeWidgetItem *) { nodeClick(cur, true); });
    // A click on the category already on show is a node click too.
    connect(categoryTree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *it, int) { nodeClick(it, it == m_nodeAtPress); });

    // The window sees keys before its controls; the grid's and tree's mouse are watched too.
    for (QObject *o : std::initializer_list<QObject *>{categoryTree, categoryTree->viewport(), grid->view,
                                                       grid->view->viewport(), splitterView, dragBarView})
        o->installEventFilter(this);
}

WordListWindow::~WordListWindow()
{
    if (!m_closed)
        closing(false);
    // Before the list it tests goes.
    m_testPane.reset();
}

// ---------------------------------------------------------------- opening

void WordListWindow::initialize(const QString &formTag)
{
    m_formTag = formTag;
    const int i = leadingInt16(formTag).value_or(0);
    m_title.clear();
    m_filePath.clear();
    if (wordListCatalogue() && i >= 0 && i < wordListCatalogue()->size()) {
        m_title = (*wordListCatalogue())[i].title;
        m_filePath = (*wordListCatalogue())[i].fullPath();
    }
    formLoad();
}

void WordListWindow::formLoad()
{
    // 1: the frame shows the toolbar, status bar and Test menu for us.
    emit childSignals()->stateChanged();
    // 2
    persistColumnWidths(false);
    // 3
    m_player.reset();
    emit childSignals()->statusTextChanged(QString());
    // 4
    setWindowTitle(m_title + QStringLiteral(" Word List"));
    // 5
    grid->setRedraw(false);
    grid->model->clear();
    for (int c : {gcOrtho, gcWavFile, gcGraphicFile, gcEditWavButton})
        grid->setColumnHidden(c, true);
    QSize inner = size();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()); sub && sub->mdiArea())
        inner = sub->mdiArea()->viewport()->size();
    resize(inner);
    // 7 (first: the grid's place depends on the splitter). The window may
    // not have its final width yet: the value is bounded by the screen here
    // and by the window whenever it is laid out.
    int room = inner.width();
    if (QScreen *sc = screen())
        room = std::max(room, sc->availableGeometry().width());
    const int left = splitterFromSetting(readIni(QStringLiteral("WordList"), QStringLiteral("SplitterLeft")),
                                         maxSplitterLeft(room));
    const int gridLeft = left + kSplitterWidth + 1;
    const int gridWidth = std::max(inner.width() - gridLeft, 0);
    const double avail = pixelsToTwipsX(gridWidth - 40);
    m_minPhoneticWidth = roundHalfEven(avail * 0.33);
    m_maxPhoneticWidth = roundHalfEven(avail * 0.66);
    grid->setGeometry(gridLeft, 0, gridWidth, inner.height());
    grid->setRedraw(true);
    // 6, 7
    setSplitterLeft(left);
    dragBarView->setGeometry(splitterView->geometry());
    dragBarView->hide();
    // 8
    loadWordList();
    // 9
    categoryTree->lower();
    // 10
    m_editMode = false;
    arrangeControls();
}

void WordListWindow::loadWordList()
{
    // 1: a file that fails to load shows an empty tree and grid; one that is
    // refused (it would change on a save) says why.
    m_doc = std::make_unique<WordListDocument>();
    if (!m_doc->load(m_filePath) && m_doc->loadRefused())
        WordListDocument::showWarning(m_doc->lastError());
    // 2
    takeSoundPath();
    // 3
    const QSignalBlocker block(categoryTree);
    categoryTree->clear();
    m_currentNode = nullptr;
    QList<QTreeWidgetItem *> nodes;
    for (const QString &name : m_doc->categoryNames())
        nodes << new QTreeWidgetItem(QStringList{name});
    categoryTree->addTopLevelItems(nodes);
    // 4
    QTreeWidgetItem *first = categoryTree->topLevelItem(0);
    if (first) {
        categoryTree->setCurrentItem(first);
    } else {
        // No category: no rows of the list shown before.
        fillGridAt(-1);
        grid->setCaption(QString());
    }
    showCategory(first);
    categoryTree->setFocus();
    // 5
    applyWordListFonts();
    adjustRowHeight();
}

void WordListWindow::takeSoundPath()
{
    // The document resolves a relative sound folder against the list file's
    // folder; an empty one is that folder itself.
    m_soundPath = m_doc && !m_doc->fileSpec().isEmpty()
                      ? m_doc->soundFolder()
                      : withTrailingSlash(QFileInfo(m_filePath).absolutePath());
    grid->model->setSoundPath(m_soundPath);
}

QString WordListWindow::formTag() const
{
    // Known by its file: the catalogue's rows may have moved since it opened.
    if (m_filePath.isEmpty())
        return m_formTag;
    const int row = catalogueRowOfFile(m_filePath);
    return row >= 0 ? QString::number(row) : QString();
}

void WordListWindow::showList(const QString &filePath, const QString &title)
{
    m_filePath = filePath;
    m_title = title;
    setWindowTitle(m_title + QStringLiteral(" Word List"));
    loadWordList();
    emit childSignals()->stateChanged();
}

// ---------------------------------------------------------------- categories

void WordListWindow::showCategory(QTreeWidgetItem *node)
{
    if (!node)
        return;
    if (node != m_currentNode) {
        // Edit mode stores the category on show first; when that fails the
        // grid stays on it, so nothing typed is lost.
        if (m_editMode && !m_edit->storeShownCategory()) {
            const QSignalBlocker block(categoryTree);
            categoryTree->setCurrentItem(m_currentNode);
            return;
        }
        fillGridAt(categoryTree->indexOfTopLevelItem(node));
        grid->setCaption(node->text(0));
        autoSizeColumns();
        adjustRowHeight(); // also once widths are saved: two-line words keep both lines
    }
    m_currentNode = node;
}

void WordListWindow::nodeClick(QTreeWidgetItem *node, bool testStep)
{
    showCategory(node);
    // Where the learner picks the categories, a click asks for a word from it.
    if (testStep && node && m_testPane && m_testPane->running() && m_testPane->runsHere())
        m_testPane->categoryClicked();
}

void WordListWindow::fillGrid(const QString &categoryName)
{
    fillGridAt(m_doc ? int(m_doc->categoryNames().indexOf(categoryName)) : -1);
}

void WordListWindow::fillGridAt(int category)
{
    if (m_player)
        m_player->setCancel(true);
    m_loading = true;
    grid->setRedraw(false);
    // Only the words' handles: the rows are read as they come into view.
    if (m_doc) {
        const WordListDocument::CategoryWords words = m_doc->wordRefsAt(category);
        // A new row height is set while the grid has no rows: with rows, Qt
        // would visit every one of them.
        if (const int height = rowHeightFor(words.lineBreak); height != grid->rowHeight()) {
            grid->model->clear();
            grid->setRowHeight(height);
        }
        grid->model->setWords(words, m_doc->wordsRevision());
    } else {
        grid->model->clear();
    }
    m_nextSelectedRow = 0;
    grid->setRedraw(true);
    m_loading = false;
}

// ---------------------------------------------------------------- fonts, sizes

QFont WordListWindow::listFont(const QString &name, int size, bool bold, bool italic) const
{
    QString family = name;
    // The maker's phonetic fonts are not on this system; the IPA font stands in.
    if (name.contains(QLatin1String("Brenlow"), Qt::CaseInsensitive))
        family = QStringLiteral("Noto Serif");
    else if (name.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0)
        family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    QFont f(family);
    f.setPointSize(size > 0 ? size : 10);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

void WordListWindow::applyWordListFonts()
{
    if (!m_doc)
        return;
    WordGridModel *m = grid->model;
    static const char *const sets[kFontColumnCount] = {"IPA", "Ortho", "Gloss", "Dialect"};
    const WordListFonts fonts = readWordListFonts(*m_doc);
    for (int i = 0; i < kFontColumnCount; ++i) {
        const WordListFont &f = fonts[i];
        if (f.name.isEmpty())
            continue; // the column keeps its built-in font
        const QFont font = listFont(f.name, f.size, f.bold, f.italic);
        m->styleSet(QString::fromLatin1(sets[i])).font = font;
        if (i == static_cast<int>(FontColumn::Phonetic))
            m->styleSet(QStringLiteral("IPAAudio")).font = font;
    }
    m->stylesChanged();
}

void WordListWindow::applyPhoneticFontStyle()
{
    WordGridModel *m = grid->model;
    m->styleSet(QStringLiteral("IPAAudio")).font = m->styleSet(QStringLiteral("IPA")).font;
    m->stylesChanged();
}

int WordListWindow::rowHeightFor(bool twoLines) const
{
    int tallest = 0; // pixels
    for (int c = 0; c < kWordGridColumnCount; ++c)
        tallest = std::max(tallest, QFontMetrics(grid->model->columnFont(c)).height());
    return (twoLines ? 2 : 1) * tallest + 3;
}

void WordListWindow::adjustRowHeight(std::optional<bool> twoLines)
{
    grid->setRowHeight(rowHeightFor(twoLines.value_or(grid->model->hasLineBreak())));
}

QVector<IniEntry> WordListWindow::columnWidthEntries() const
{
    const QString prefix = m_editMode ? QStringLiteral("EditModeColWidths") : QStringLiteral("ColWidths");
    QVector<IniEntry> entries;
    for (int c = 0; c < kWordGridColumnCount; ++c)
        entries.append({QStringLiteral("Settings"), prefix + QString::number(c),
                        QString::number(qRound64(grid->columnWidth(c)))});
    return entries;
}

void WordListWindow::persistColumnWidths(bool save)
{
    if (save) {
        writeSettings(columnWidthEntries());
        return;
    }
    const QString prefix = m_editMode ? QStringLiteral("EditModeColWidths") : QStringLiteral("ColWidths");
    for (int c = 0; c < kWordGridColumnCount; ++c) {
        const double w = leadingNumber(readIni(QStringLiteral("Settings"), prefix + QString::number(c)));
        if (w > 0)
            grid->setColumnWidth(c, w);
    }
}

void WordListWindow::autoSizeColumns(std::optional<int> column)
{
    // Saved widths rule once any word list window has been closed.
    if (leadingNumber(readIni(QStringLiteral("Settings"), QStringLiteral("ColWidths0"))) != 0)
        return;
    if (column) {
        if (*column == gcPhonetic)
            adjustRowHeight();
        return;
    }
    const double px = appContext().twipsPerPixelX;
    const double available = roundHalfEven(pixelsToTwipsX(grid->width() - 40));
    const int visible = grid->visibleColumnCount();
    if (visible <= 0)
        return;
    const QFontMetrics fm(grid->model->columnFont(gcPhonetic));
    double width = roundHalfEven(available / visible);
    const WordGridModel *m = grid->model;
    // Widths add up from per-character advances (combining marks take no
    // room), which keeps long lists fast; text with surrogates is measured whole.
    std::vector<int> advance(m_widestPhonetic ? 0 : 0x10000, -1);
    auto textWidth = [&](QStringView text) {
        int w = 0;
        for (const QChar ch : text) {
            if (ch.isSurrogate())
                return fm.horizontalAdvance(text.toString());
            int &a = advance[ch.unicode()];
            if (a < 0) {
                const QChar::Category cat = ch.category();
                a = cat == QChar::Mark_NonSpacing || cat == QChar::Mark_Enclosing ? 0 : fm.horizontalAdvance(ch);
            }
            w += a;
        }
        return w;
    };
    if (!m_widestPhonetic) {
        int widestPx = 0;
        m->forEachPhonetic([&](const QString &text) {
            const int br = text.indexOf(QLatin1String("\r\n"));
            int needed;
            if (br < 0) {
                needed = textWidth(text) + 6;
            } else {
                const int first = textWidth(QStringView(text).left(br));
                const int second = textWidth(QStringView(text).mid(br + 2));
                needed = second > first ? second + 6 : first;
            }
            widestPx = std::max(widestPx, needed);
        });
        m_widestPhonetic = widestPx;
    }
    const int widestPx = *m_widestPhonetic;
    width = std::max(width, widestPx * px);
    width = std::clamp(width, m_minPhoneticWidth, std::max(m_minPhoneticWidth, m_maxPhoneticWidth));
    grid->setColumnWidth(gcPhonetic, width);
    const double rest = available - width;
    const double gloss = m_minPhoneticWidth < rest ? rest / 2 : m_minPhoneticWidth / 2;
    grid->setColumnWidth(gcGloss, roundHalfEven(gloss));
    grid->setColumnWidth(gcDialect, roundHalfEven(gloss));
    adjustRowHeight();
}

// ---------------------------------------------------------------- layout, splitter

void WordListWindow::setSplitterLeft(int pixels)
{
    m_splitterWanted = pixels;
    splitterView->setGeometry(std::min(pixels, maxSplitterLeft(width())), 0, kSplitterWidth, height());
}

void WordListWindow::arrangeControls()
{
    const int h = height(), w = width();
    if (!m_dragging) {
        // A narrower window pulls the splitter in, so the grid never vanishes;
        // the position asked for comes back when there is room again.
        const int left = std::min(m_splitterWanted, maxSplitterLeft(w));
        splitterView->setGeometry(left, 0, kSplitterWidth, h);
        dragBarView->setGeometry(left, 0, kSplitterWidth, h);
    }
    const int barLeft = dragBarView->x();
    categoryTree->setGeometry(-2, -2, barLeft + 4, h + 4);
    const int gridLeft = barLeft + dragBarView->width() + 1;
    grid->setGeometry(gridLeft, 0, std::max(w - gridLeft, 0), h);
    grid->setRedraw(false);
    autoSizeColumns();
    grid->setRedraw(true);
    // The test panel lays out its own controls.
    if (m_testPane)
        m_testPane->widget()->setGeometry(gridLeft, 18, grid->width(), std::max(h - 18, 0));
}

void WordListWindow::splitterMouse(QMouseEvent *e)
{
    // Positions in this window's coordinates, wherever the event was sent.
    const int x = mapFromGlobal(e->globalPosition().toPoint()).x();
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (e->button() != Qt::LeftButton || m_dragging)
            return;
        m_dragOffset = x - splitterView->x();
        m_dragging = true;
        dragBarView->setGeometry(splitterView->geometry());
        dragBarView->show();
        dragBarView->raise();
        dragBarView->grabMouse(); // the splitter hides; the bar takes the drag
        splitterView->hide();
        break;
    case QEvent::MouseMove:
        if (m_dragging) {
            // Kept inside the window.
            const int left = std::clamp(x - m_dragOffset, 0, maxSplitterLeft(width()));
            dragBarView->move(left, 0);
        }
        break;
    case QEvent::MouseButtonRelease:
        if (!m_dragging)
            return;
        m_dragging = false;
        dragBarView->releaseMouse();
        dragBarView->hide();
        splitterView->setGeometry(dragBarView->geometry());
        m_splitterWanted = splitterView->x();
        splitterView->show();
        arrangeControls();
        break;
    default:
        break;
    }
}

void WordListWindow::resizeEvent(QResizeEvent *)
{
    arrangeControls();
}

// ---------------------------------------------------------------- grid events

bool WordListWindow::selectionAllowed() const
{
    if (m_editMode)
        return true;
    return grid->model->rowPlayable(grid->currentRow());
}

void WordListWindow::enableButtonsForRow(int row)
{
    m_enabledButtons = grid->model->rowPlayable(row) ? kButtonSet : kNoSoundButtonSet;
    emit childSignals()->stateChanged();
}

void WordListWindow::onCurrentRowChanged(int row, int previous)
{
    if (previous < 0 || !m_testPane || m_testPane->widget()->isVisible() || m_loading || m_editMode)
        return;
    QFile::remove(appContext().tempFolder + appContext().recordingFile);
    enableButtonsForRow(row);
}

bool WordListWindow::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == categoryTree->viewport() && e->type() == QEvent::MouseButtonPress)
        m_nodeAtPress = categoryTree->currentItem();
    if (obj == splitterView || obj == dragBarView) {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseMove ||
            e->type() == QEvent::MouseButtonRelease)
            splitterMouse(static_cast<QMouseEvent *>(e));
        return false;
    }
    if (e->type() == QEvent::KeyPress && (obj == categoryTree || obj == grid->view))
        return m_editMode ? m_edit->handleKey(static_cast<QKeyEvent *>(e), obj == grid->view)
                          : handleKey(static_cast<QKeyEvent *>(e));
    if (m_editMode && m_edit->filter(obj, e))
        return true;
    if (obj == grid->view->viewport() && !m_editMode) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto *me = static_cast<QMouseEvent *>(e);
            if (!(me->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
                grid->clearSelection();
        } else if (e->type() == QEvent::MouseButtonRelease) {
            auto *me = static_cast<QMouseEvent *>(e);
            const QModelIndex idx = grid->view->indexAt(me->position().toPoint());
            if (idx.isValid()) {
                // Played once the click is fully handled: playback lets events
                // run, and the view must not be inside its own handler then.
                QTimer::singleShot(0, this, [this] { play(-1); });
            }
        }
    }
    return false;
}

bool WordListWindow::handleKey(QKeyEvent *e)
{
    if (m_editMode)
        return m_edit->handleKey(e, false);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        QTimer::singleShot(0, this, [this] { play(0); });
        return true;
    }
    if (e->key() == Qt::Key_Escape) {
        QTimer::singleShot(0, this, [this] { closeWindow(); });
        return true;
    }
    return false;
}

void WordListWindow::keyPressEvent(QKeyEvent *e)
{
    if (!handleKey(e))
        QWidget::keyPressEvent(e);
}

void WordListWindow::mouseMoveEvent(QMouseEvent *e)
{
    emit childSignals()->statusTextChanged(QString());
    QWidget::mouseMoveEvent(e);
}

// ---------------------------------------------------------------- protocol

QString WordListWindow::soundFile() const
{
    return joinPath(m_soundPath, grid->model->cell(grid->currentRow(), gcWavFile));
}

QString WordListWindow::getGridData(const QString &Column) const
{
    return grid->model->cell(grid->currentRow(), WordGridModel::columnByName(Column));
}

int WordListWindow::playableWordCount() const { return grid->model->playableCount(); }

void WordListWindow::updateAfterRecordAndPlayback()
{
    m_enabledButtons = kButtonSet;
    emit childSignals()->stateChanged();
}

QuilletChild::Menus WordListWindow::frameMenus() const
{
    return appContext().writeAccess ? Menu::Playback | Menu::Edit : Menus(Menu::Playback);
}

void WordListWindow::activate()
{
    // Activation enables the whole button set again.
    m_enabledButtons = kButtonSet;
    const bool testing = m_testPane && m_testPane->running();
    emit childSignals()->statusTextChanged(testing ? m_testPane->statusText() : QStringLiteral("Click to select"));
    if (!testing)
        categoryTree->setFocus();
}

// ---------------------------------------------------------------- the test

bool WordListWindow::testRunsHere() const
{
    return m_testPane && m_testPane->runsHere();
}

void WordListWindow::updateFormForTest()
{
    if (m_closed)
        return;
    grid->clearSelection();
    if (m_testPane)
        m_testPane->begin(grid->model->styleSetValue(QStringLiteral("IPA")).font);
    updateGeometry(); // the panel's minimum holds while it shows
}

QSize WordListWindow::minimumSizeHint() const
{
    if (!m_testPane || !m_testPane->running())
        return QWidget::minimumSizeHint();
    const QSize panel = m_testPane->widget()->minimumSizeHint();
    return {m_splitterWanted + kSplitterWidth + 1 + panel.width(), 18 + panel.height()};
}

void WordListWindow::testPlay()
{
    if (!m_closed && m_testPane)
        m_testPane->play();
}

void WordListWindow::updateFormAfterTest()
{
    if (m_closed)
        return;
    // 1: the grid comes back on the first category.
    categoryTree->setFocus();
    if (QTreeWidgetItem *first = categoryTree->topLevelItem(0)) {
        categoryTree->setCurrentItem(first);
        showCategory(first);
    }
    // 2
    if (m_testPane)
        m_testPane->end();
    updateGeometry();
    // 3
    m_enabledButtons = kButtonSet;
    emit childSignals()->stateChanged();
    emit childSignals()->statusTextChanged(QStringLiteral("Click to select"));
}

void WordListWindow::editMode()
{
    m_edit->editMode();
}

void WordListWindow::editFonts() { m_edit->editFonts(); }
void WordListWindow::editTitle() { m_edit->editTitle(); }
void WordListWindow::editSoundPath() { m_edit->editSoundPath(); }
void WordListWindow::addNewCategory(int index) { m_edit->addNewCategory(index); }
void WordListWindow::deleteCategory() { m_edit->deleteCategory(); }
QString WordListWindow::undoText() const { return m_edit->undoText(); }
QString WordListWindow::redoText() const { return m_edit->redoText(); }
void WordListWindow::editUndo() { m_edit->undo(); }
void WordListWindow::editRedo() { m_edit->redo(); }

void WordListWindow::updateAfterLeavingEditMode()
{
    m_enabledButtons = grid->model->cell(grid->currentRow(), gcWavFile).isEmpty() ? kNoSoundButtonSet : kButtonSet;
    emit childSignals()->stateChanged();
}

void WordListWindow::closeWindow()
{
    if (!childSignals()->requestClose())
        close();
}

void WordListWindow::closeEvent(QCloseEvent *e)
{
    if (!m_closed)
        closing(true);
    e->accept();
}

void WordListWindow::closing(bool closed)
{
    m_closed = true;
    // A test on this window ends with it: the frame releases the Test
    // button and the menus. (Destroyed with the frame, there is no frame to tell.)
    const bool testing = testRunsHere();
    if (m_testPane && m_testPane->running())
        m_testPane->end();
    if (closed && testing)
        emit childSignals()->stopTestRequested();
    // A sequence still waiting must not play on: it notices the new sequence number.
    ++m_sequence;
    if (m_player)
        m_player->setCancel(true);
    deactivate();
    // Leaving asks about keeping the changes. Should it fail to save, the
    // backup stays and is offered back at the next start.
    if (m_editMode && !m_edit->leave(true))
        m_editMode = false;
    // The splitter and the widths go in one write: a failure is said once.
    QVector<IniEntry> entries{{QStringLiteral("WordList"), QStringLiteral("SplitterLeft"),
                               QString::number(qRound64(pixelsToTwipsX(splitterView->x())))}};
    entries += columnWidthEntries();
    writeSettings(entries);
    m_doc.reset();
}

// ---------------------------------------------------------------- playback

QString WordListWindow::nextSelectedSoundFile(bool restart, bool makeCurrent)
{
    if (restart)
        m_nextSelectedRow = 0;
    const QList<int> selected = grid->selectedRows();
    int found = -1;
    QString cell;
    if (!selected.isEmpty()) {
        for (int r : selected)
            if (r >= m_nextSelectedRow) {
                found = r;
                break;
            }
        if (found >= 0) {
            cell = grid->model->cell(found, gcWavFile);
            if (makeCurrent)
                grid->setCurrentRow(found);
        }
    } else {
        cell = grid->model->cell(grid->currentRow(), gcWavFile);
        found = 0; // the current row counts as row 0
    }
    const QString path = joinPath(m_soundPath, cell);
    if (soundFileExists(path)) {
        m_nextSelectedRow = found + 1;
        return path;
    }
    m_nextSelectedRow = 0;
    return QString();
}

void WordListWindow::play(int button)
{
    if (!currentBusyTag().isEmpty() || m_closed)
        return;
    if (m_player)
        m_player->setCancel(true);
    // At most one sequence per window: a newer Play (the second click of a
    // double click) supersedes one still in its initial delay.
    const quint64 seq = ++m_sequence;
    QPointer<WordListWindow> self(this);
    auto alive = [&] { return self && m_sequence == seq; };
    auto player = std::make_shared<WordListPlayer>();

    // -1: the current word; anything else: the selected words, one per pass.
    const bool selection = button != -1;
    const int remembered = grid->currentRow();
    QString path;
    int n = 0;
    if (selection) {
        path = nextSelectedSoundFile(true, true);
        n = repeatCount();
    } else {
        path = joinPath(m_soundPath, grid->model->cell(remembered, gcWavFile));
        if (!soundFileExists(path))
            path.clear();
    }
    if (path.isEmpty())
        return;
    m_player = player;
    pause(settingNumber("InitialPlaybackDelay"));
    if (!alive())
        return;
    if (!selection)
        n = repeatCount();
    BusyGuard busy;
    if (!currentBusyTag().isEmpty()) {
        m_player.reset(); // another window began to play meanwhile
        return;
    }
    busy.hold();
    for (int pass = 1; pass <= n; ++pass) {
        player->play(path);
        if (!self)
            return;
        if (selection) {
            path = nextSelectedSoundFile(false, true);
            if (path.isEmpty())
                break;
        }
        if (player->cancel() || n <= 1)
            break;
        pause(settingNumber("DelayBetweenRepeatedPlaybacks"));
        if (!self)
            return;
    }
    if (selection && remembered >= 0 && remembered < grid->model->rowCount())
        grid->setCurrentRow(remembered);
    if (m_player == player)
        m_player.reset();
}

// ---------------------------------------------------------------- Ondrel

namespace {
// The application title. The frame's own caption gains " - [child]" while a
// child window is maximised, which is not what Ondrel is told.
QString frameCaption() { return QStringLiteral("Quillet"); }

// A line break would let the name add lines of its own to the list file.
bool fitsOnOneLine(const QString &path)
{
    return !path.contains(QLatin1Char('\n')) && !path.contains(QLatin1Char('\r'));
}

QString listNotWritten() { return QStringLiteral("The list file %1 could not be written.").arg(appContext().analysisListFile); }
} // namespace

void WordListWindow::playSlow()
{
    QFile::remove(appContext().analysisListFile);
    const QString cell = grid->model->cell(grid->currentRow(), gcWavFile);
    if (cell.isEmpty())
        return;
    grid->clearSelection();
    const QString path = joinPath(m_soundPath, cell);
    if (!soundFileExists(path) || !fitsOnOneLine(path))
        return;
    QWidget *focus = focusWidget();
    if (writeSlowedReplayList(appContext().analysisListFile, frameCaption(), resolvePathCase(path), appContext().slowedReplaySpeed))
        emit childSignals()->ondrelRequested();
    else
        emit childSignals()->statusTextChanged(listNotWritten());
    if (focus)
        focus->setFocus();
}

void WordListWindow::showPitchPlot()
{
    QFile::remove(appContext().analysisListFile);
    QString path = nextSelectedSoundFile(true, false);
    if (path.isEmpty())
        return;
    QStringList files;
    while (!path.isEmpty()) {
        // A name with a line break is left out with its row.
        if (fitsOnOneLine(path))
            files << resolvePathCase(path);
        if (grid->selectedRows().isEmpty())
            break;
        path = nextSelectedSoundFile(false, false);
    }
    if (files.isEmpty())
        return;
    QWidget *top = window(); // the frame, whose outer rectangle places the graph
    const QRect g = top->frameGeometry();
    QString showWindow;
    if (claimFirstPitchPlot(appContext().settingsFile))
        showWindow = pitchPlotShowWindow(pitchPlotPlacement(pixelsToTwipsX(g.x()), pixelsToTwipsY(g.y()),
                                                            pixelsToTwipsX(g.width()), pixelsToTwipsY(g.height()),
                                                            appContext().twipsPerPixelX, appContext().twipsPerPixelY));
    if (writePitchPlotList(appContext().analysisListFile, frameCaption(), showWindow, files))
        emit childSignals()->ondrelRequested();
    else
        emit childSignals()->statusTextChanged(listNotWritten());
}
