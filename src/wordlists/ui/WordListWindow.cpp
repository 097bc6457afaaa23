#include "wordlists/ui/WordListWindow.h"

#include "analysis/AnalysisHandOff.h"
#include "foundation/WindowRegistry.h"
#include "foundation/ApplicationContext.h"
#include "foundation/SettingsFile.h"
#include "audio/WaveDevice.h"
#include "listening/TestSession.h"
#include "listening/ui/WordTestPanel.h"
#include "wordlists/WordListCatalogue.h"
#include "wordlists/WordListFont.h"
#include "foundation/Pause.h"
#include "wordlists/ui/EditModeView.h"
#include "wordlists/ui/SplitterBar.h"
#include "wordlists/ui/WordGrid.h"
#include "wordlists/ui/WordGridDelegate.h"
#include "wordlists/ui/WordTestHost.h"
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
int MaxSplitterLeft(int iWindowWidth) { return std::max(iWindowWidth - kSplitterWidth - 1 - kMinGridWidth, 0); }

// The saved position (twips) in pixels, kept inside the window; absent, 0,
// negative or not a number gives the design position. A huge value must not
// overflow on its way to pixels.
int SplitterFromSetting(const QString &sValue, int iMaxLeft)
{
    const double twips = LeadingNumber(sValue);
    const double px = std::isfinite(twips) && twips > 0 ? twips / giTwipsPerPixelX : double(kDefaultSplitter);
    return int(std::lround(std::clamp(px, 0.0, double(iMaxLeft))));
}
const int kSelectorWidthPx = 13;

QString CurrentBusyTag() { return gWaveDevice ? gWaveDevice->Tag : QString(); }

double SettingNumber(const char *key)
{
    return LeadingNumber(ReadIni(QStringLiteral("Settings"), QString::fromLatin1(key)));
}

int RepeatCount()
{
    return LeadingInt16(ReadIni(QStringLiteral("Settings"), QStringLiteral("RepeatCount"))).value_or(0);
}

bool SoundFileExists(const QString &sPath)
{
    return !sPath.isEmpty() && !sPath.contains(QLatin1Char('*')) && !sPath.contains(QLatin1Char('?')) &&
           FileExists(sPath);
}

// Ends a play sequence: the busy tag is cleared on the device that was set busy,
// even when the window has gone meanwhile.
struct BusyGuard {
    QPointer<WaveDevice> dev;
    bool set = false;
    void Set()
    {
        dev = gWaveDevice;
        if (dev) {
            dev->Wait = true;
            dev->Tag.Set();
            set = true;
        }
    }
    ~BusyGuard()
    {
        if (set && dev)
            dev->Tag.clear();
    }
};

} // namespace

WordListWindow::WordListWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QLatin1String(WindowNames::WordList));
    setWindowTitle(QStringLiteral("Word List"));
    resize(TwipsToPixelsX(9135), TwipsToPixelsY(5985));
    setMouseTracking(true);

    tvSections = new QTreeWidget(this);
    tvSections->setObjectName(QStringLiteral("tvSections"));
    tvSections->setHeaderHidden(true);
    tvSections->setRootIsDecorated(false);
    tvSections->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvSections->setSelectionMode(QAbstractItemView::SingleSelection);

    ssGrid = new WordGrid(this);
    ssGrid->setObjectName(QStringLiteral("ssGrid"));
    ssGrid->View->verticalHeader()->setFixedWidth(kSelectorWidthPx);

    picSplitter = new SplitterBar(SplitterBar::Kind::Splitter, this);
    picSplitter->setObjectName(QStringLiteral("picSplitter"));
    picDragBar = new SplitterBar(SplitterBar::Kind::DragBar, this);
    picDragBar->setObjectName(QStringLiteral("picDragBar"));
    picDragBar->hide();

    // The word list test's panel, hidden until a test runs here.
    m_testHost = std::make_unique<WordTestHost>(*this);
    picTestMode = new WordTestPanel(*m_testHost, this);
    connect(picTestMode, &WordTestPanel::StatusTextChanged, Signals(), &QuilletChildSignals::StatusTextChanged);

    // Default style sets; the list's fonts replace the fonts.
    WordGridModel *m = ssGrid->Model;
    const QPalette pal = palette();
    QFont ipa(QStringLiteral("Noto Serif"));
    ipa.setPointSize(12);
    QFont sans = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    sans.setPointSize(12);
    m->SetGridFont(ipa);
    m->StyleSet(QStringLiteral("IPA")) = {ipa, pal.color(QPalette::Disabled, QPalette::Text), pal.color(QPalette::Button)};
    m->StyleSet(QStringLiteral("IPAAudio")) = {ipa, pal.color(QPalette::Text), pal.color(QPalette::Base)};
    for (const char *s : {"Ortho", "Gloss", "Dialect"})
        m->StyleSet(QString::fromLatin1(s)) = {sans, pal.color(QPalette::Text), pal.color(QPalette::Base)};

    m_edit = new EditModeView(*this); // after the style sets: it keeps them as built-in fonts

    ssGrid->BeforeSelChange = [this] { return SelectionAllowed(); };
    ssGrid->RowSelectable = [this](int iRow) { return mbEditMode || ssGrid->Model->RowPlayable(iRow); };
    connect(ssGrid, &WordGrid::ColumnResized, this, [this](int col) { AutoSizeColumns(col); });
    connect(ssGrid->View->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &cur, const QModelIndex &prev) {
                OnCurrentRowChanged(cur.isValid() ? cur.row() : -1, prev.isValid() ? prev.row() : -1);
            });
    connect(tvSections, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *cur, QTreeWidgetItem *) { NodeClick(cur, true); });
    // A click on the category already on show is a node click too.
    connect(tvSections, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *it, int) { NodeClick(it, it == m_nodeAtPress); });

    // The window sees keys before its controls; the grid's and tree's mouse are watched too.
    for (QObject *o : std::initializer_list<QObject *>{tvSections, tvSections->viewport(), ssGrid->View,
                                                       ssGrid->View->viewport(), picSplitter, picDragBar})
        o->installEventFilter(this);
}

WordListWindow::~WordListWindow()
{
    if (!m_closed)
        Closing(false);
    // Before the list it tests goes.
    delete picTestMode;
    picTestMode = nullptr;
}

// ---------------------------------------------------------------- opening

void WordListWindow::Initialize(const QString &sFormTag)
{
    m_formTag = sFormTag;
    const int i = LeadingInt16(sFormTag).value_or(0);
    msTitle.clear();
    msFilePath.clear();
    if (gaWordLists && i >= 0 && i < gaWordLists->size()) {
        msTitle = (*gaWordLists)[i].title;
        msFilePath = (*gaWordLists)[i].FullPath();
    }
    Form_Load();
}

void WordListWindow::Form_Load()
{
    // 1: the frame shows the toolbar, status bar and Test menu for us.
    emit Signals()->StateChanged();
    // 2
    PersistColumnWidths(false);
    // 3
    m_player.reset();
    emit Signals()->StatusTextChanged(QString());
    // 4
    setWindowTitle(msTitle + QStringLiteral(" Word List"));
    // 5
    ssGrid->SetRedraw(false);
    ssGrid->Model->Clear();
    for (int c : {gcOrtho, gcWavFile, gcGraphicFile, gcEditWavButton})
        ssGrid->SetColumnHidden(c, true);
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
    const int left = SplitterFromSetting(ReadIni(QStringLiteral("WordList"), QStringLiteral("SplitterLeft")),
                                         MaxSplitterLeft(room));
    const int gridLeft = left + kSplitterWidth + 1;
    const int gridWidth = std::max(inner.width() - gridLeft, 0);
    const double avail = PixelsToTwipsX(gridWidth - 40);
    m_minPhoneticWidth = RoundHalfEven(avail * 0.33);
    m_maxPhoneticWidth = RoundHalfEven(avail * 0.66);
    ssGrid->setGeometry(gridLeft, 0, gridWidth, inner.height());
    ssGrid->SetRedraw(true);
    // 6, 7
    SetSplitterLeft(left);
    picDragBar->setGeometry(picSplitter->geometry());
    picDragBar->hide();
    // 8
    LoadWordList();
    // 9
    tvSections->lower();
    // 10
    mbEditMode = false;
    ArrangeControls();
}

void WordListWindow::LoadWordList()
{
    // 1: a file that fails to load shows an empty tree and grid; one that is
    // refused (it would change on a save) says why.
    m_doc = std::make_unique<WordListDocument>();
    if (!m_doc->Load(msFilePath) && m_doc->LoadRefused())
        WordListDocument::ShowWarning(m_doc->LastError());
    // 2
    TakeSoundPath();
    // 3
    const QSignalBlocker block(tvSections);
    tvSections->clear();
    m_currentNode = nullptr;
    QList<QTreeWidgetItem *> nodes;
    for (const QString &name : m_doc->CategoryNames())
        nodes << new QTreeWidgetItem(QStringList{name});
    tvSections->addTopLevelItems(nodes);
    // 4
    QTreeWidgetItem *first = tvSections->topLevelItem(0);
    if (first)
        tvSections->setCurrentItem(first);
    ShowCategory(first);
    tvSections->setFocus();
    // 5
    ApplyWordListFonts();
    AdjustRowHeight();
}

void WordListWindow::TakeSoundPath()
{
    // The document resolves a relative sound folder against the list file's
    // folder; an empty one is that folder itself.
    msSoundPath = m_doc && !m_doc->FileSpec().isEmpty()
                      ? m_doc->SoundFolder()
                      : WithTrailingSlash(QFileInfo(msFilePath).absolutePath());
    ssGrid->Model->SetSoundPath(msSoundPath);
}

QString WordListWindow::FormTag() const
{
    // Known by its file: the catalogue's rows may have moved since it opened.
    if (msFilePath.isEmpty())
        return m_formTag;
    const int row = CatalogueRowOfFile(msFilePath);
    return row >= 0 ? QString::number(row) : QString();
}

void WordListWindow::ShowList(const QString &sFilePath, const QString &sTitle)
{
    msFilePath = sFilePath;
    msTitle = sTitle;
    setWindowTitle(msTitle + QStringLiteral(" Word List"));
    LoadWordList();
    emit Signals()->StateChanged();
}

// ---------------------------------------------------------------- categories

void WordListWindow::ShowCategory(QTreeWidgetItem *node)
{
    if (!node)
        return;
    if (node != m_currentNode) {
        // Edit mode stores the category on show first; when that fails the
        // grid stays on it, so nothing typed is lost.
        if (mbEditMode && !m_edit->StoreShownCategory()) {
            const QSignalBlocker block(tvSections);
            tvSections->setCurrentItem(m_currentNode);
            return;
        }
        FillGridAt(tvSections->indexOfTopLevelItem(node));
        ssGrid->SetCaption(node->text(0));
        AutoSizeColumns();
        AdjustRowHeight(); // also once widths are saved: two-line words keep both lines
    }
    m_currentNode = node;
}

void WordListWindow::NodeClick(QTreeWidgetItem *node, bool bTestStep)
{
    ShowCategory(node);
    // Where the learner picks the categories, a click asks for a word from it.
    if (bTestStep && node && gbTestMode && picTestMode && picTestMode->Running())
        picTestMode->CategoryClicked();
}

void WordListWindow::FillGrid(const QString &sCategoryName)
{
    FillGridAt(m_doc ? int(m_doc->CategoryNames().indexOf(sCategoryName)) : -1);
}

void WordListWindow::FillGridAt(int iCategory)
{
    if (m_player)
        m_player->SetCancel(true);
    const std::optional<WordTable> words = m_doc ? m_doc->WordsInCategoryAt(iCategory) : std::nullopt;
    mbLoading = true;
    ssGrid->SetRedraw(false);
    QVector<WordGridModel::GridRow> rows;
    if (words) {
        rows.reserve(words->size());
        for (const WordRecord &w : *words)
            rows.append(WordGridModel::RowFromWord(w));
    }
    ssGrid->Model->SetRows(std::move(rows));
    m_nextSelectedRow = 0;
    ssGrid->SetRedraw(true);
    mbLoading = false;
}

// ---------------------------------------------------------------- fonts, sizes

QFont WordListWindow::ListFont(const QString &sName, int iSize, bool bBold, bool bItalic) const
{
    QString family = sName;
    // The maker's phonetic fonts are not on this system; the IPA font stands in.
    if (sName.contains(QLatin1String("Brenlow"), Qt::CaseInsensitive))
        family = QStringLiteral("Noto Serif");
    else if (sName.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0)
        family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    QFont f(family);
    f.setPointSize(iSize > 0 ? iSize : 10);
    f.setBold(bBold);
    f.setItalic(bItalic);
    return f;
}

void WordListWindow::ApplyWordListFonts()
{
    if (!m_doc)
        return;
    WordGridModel *m = ssGrid->Model;
    static const char *const sets[kFontColumnCount] = {"IPA", "Ortho", "Gloss", "Dialect"};
    const WordListFonts fonts = ReadWordListFonts(*m_doc);
    for (int i = 0; i < kFontColumnCount; ++i) {
        const WordListFont &f = fonts[i];
        if (f.name.isEmpty())
            continue; // the column keeps its built-in font
        const QFont font = ListFont(f.name, f.size, f.bold, f.italic);
        m->StyleSet(QString::fromLatin1(sets[i])).font = font;
        if (i == static_cast<int>(FontColumn::Phonetic))
            m->StyleSet(QStringLiteral("IPAAudio")).font = font;
    }
    m->StylesChanged();
}

void WordListWindow::ApplyPhoneticFontStyle()
{
    WordGridModel *m = ssGrid->Model;
    m->StyleSet(QStringLiteral("IPAAudio")).font = m->StyleSet(QStringLiteral("IPA")).font;
    m->StylesChanged();
}

void WordListWindow::AdjustRowHeight(std::optional<bool> bTwoLines)
{
    int tallest = 0; // pixels
    for (int c = 0; c < kWordGridColumnCount; ++c)
        tallest = std::max(tallest, QFontMetrics(ssGrid->Model->ColumnFont(c)).height());
    const int lines = bTwoLines ? (*bTwoLines ? 2 : 1) : (ssGrid->Model->HasLineBreak() ? 2 : 1);
    ssGrid->SetRowHeight(lines * tallest + 3);
}

QVector<IniEntry> WordListWindow::ColumnWidthEntries() const
{
    const QString prefix = mbEditMode ? QStringLiteral("EditModeColWidths") : QStringLiteral("ColWidths");
    QVector<IniEntry> entries;
    for (int c = 0; c < kWordGridColumnCount; ++c)
        entries.append({QStringLiteral("Settings"), prefix + QString::number(c),
                        QString::number(qRound64(ssGrid->ColumnWidth(c)))});
    return entries;
}

void WordListWindow::PersistColumnWidths(bool bSave)
{
    if (bSave) {
        WriteSettings(ColumnWidthEntries());
        return;
    }
    const QString prefix = mbEditMode ? QStringLiteral("EditModeColWidths") : QStringLiteral("ColWidths");
    for (int c = 0; c < kWordGridColumnCount; ++c) {
        const double w = LeadingNumber(ReadIni(QStringLiteral("Settings"), prefix + QString::number(c)));
        if (w > 0)
            ssGrid->SetColumnWidth(c, w);
    }
}

void WordListWindow::AutoSizeColumns(std::optional<int> iColumn)
{
    // Saved widths rule once any word list window has been closed.
    if (LeadingNumber(ReadIni(QStringLiteral("Settings"), QStringLiteral("ColWidths0"))) != 0)
        return;
    if (iColumn) {
        if (*iColumn == gcPhonetic)
            AdjustRowHeight();
        return;
    }
    const double px = giTwipsPerPixelX;
    const double available = RoundHalfEven(PixelsToTwipsX(ssGrid->width() - 40));
    const int visible = ssGrid->VisibleColumnCount();
    if (visible <= 0)
        return;
    const QFontMetrics fm(ssGrid->Model->ColumnFont(gcPhonetic));
    double width = RoundHalfEven(available / visible);
    const WordGridModel *m = ssGrid->Model;
    // Widths add up from per-character advances (combining marks take no
    // room), which keeps long lists fast; text with surrogates is measured whole.
    std::vector<int> advance(0x10000, -1);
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
    int widestPx = 0;
    for (int r = 0, n = m->rowCount(); r < n; ++r) {
        const QString &text = m->Row(r)[gcPhonetic];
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
    }
    width = std::max(width, widestPx * px);
    width = std::clamp(width, m_minPhoneticWidth, std::max(m_minPhoneticWidth, m_maxPhoneticWidth));
    ssGrid->SetColumnWidth(gcPhonetic, width);
    const double rest = available - width;
    const double gloss = m_minPhoneticWidth < rest ? rest / 2 : m_minPhoneticWidth / 2;
    ssGrid->SetColumnWidth(gcGloss, RoundHalfEven(gloss));
    ssGrid->SetColumnWidth(gcDialect, RoundHalfEven(gloss));
    AdjustRowHeight();
}

// ---------------------------------------------------------------- layout, splitter

void WordListWindow::SetSplitterLeft(int iPixels)
{
    m_splitterWanted = iPixels;
    picSplitter->setGeometry(std::min(iPixels, MaxSplitterLeft(width())), 0, kSplitterWidth, height());
}

void WordListWindow::ArrangeControls()
{
    const int h = height(), w = width();
    if (!m_dragging) {
        // A narrower window pulls the splitter in, so the grid never vanishes;
        // the position asked for comes back when there is room again.
        const int left = std::min(m_splitterWanted, MaxSplitterLeft(w));
        picSplitter->setGeometry(left, 0, kSplitterWidth, h);
        picDragBar->setGeometry(left, 0, kSplitterWidth, h);
    }
    const int barLeft = picDragBar->x();
    tvSections->setGeometry(-2, -2, barLeft + 4, h + 4);
    const int gridLeft = barLeft + picDragBar->width() + 1;
    ssGrid->setGeometry(gridLeft, 0, std::max(w - gridLeft, 0), h);
    ssGrid->SetRedraw(false);
    AutoSizeColumns();
    ssGrid->SetRedraw(true);
    // The test panel lays out its own controls.
    picTestMode->setGeometry(gridLeft, 18, ssGrid->width(), std::max(h - 18, 0));
}

void WordListWindow::SplitterMouse(QMouseEvent *e)
{
    // Positions in this window's coordinates, wherever the event was sent.
    const int x = mapFromGlobal(e->globalPosition().toPoint()).x();
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (e->button() != Qt::LeftButton || m_dragging)
            return;
        m_dragOffset = x - picSplitter->x();
        m_dragging = true;
        picDragBar->setGeometry(picSplitter->geometry());
        picDragBar->show();
        picDragBar->raise();
        picDragBar->grabMouse(); // the splitter hides; the bar takes the drag
        picSplitter->hide();
        break;
    case QEvent::MouseMove:
        if (m_dragging) {
            // Kept inside the window.
            const int left = std::clamp(x - m_dragOffset, 0, MaxSplitterLeft(width()));
            picDragBar->move(left, 0);
        }
        break;
    case QEvent::MouseButtonRelease:
        if (!m_dragging)
            return;
        m_dragging = false;
        picDragBar->releaseMouse();
        picDragBar->hide();
        picSplitter->setGeometry(picDragBar->geometry());
        m_splitterWanted = picSplitter->x();
        picSplitter->show();
        ArrangeControls();
        break;
    default:
        break;
    }
}

void WordListWindow::resizeEvent(QResizeEvent *)
{
    ArrangeControls();
}

// ---------------------------------------------------------------- grid events

bool WordListWindow::SelectionAllowed() const
{
    if (mbEditMode)
        return true;
    return ssGrid->Model->RowPlayable(ssGrid->CurrentRow());
}

void WordListWindow::EnableButtonsForRow(int iRow)
{
    m_enabledButtons = ssGrid->Model->RowPlayable(iRow) ? kButtonSet : kNoSoundButtonSet;
    emit Signals()->StateChanged();
}

void WordListWindow::OnCurrentRowChanged(int iRow, int iPrevious)
{
    if (iPrevious < 0 || !picTestMode || picTestMode->isVisible() || mbLoading || mbEditMode)
        return;
    QFile::remove(gsTempPath + gsRecordingFile);
    EnableButtonsForRow(iRow);
}

bool WordListWindow::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == tvSections->viewport() && e->type() == QEvent::MouseButtonPress)
        m_nodeAtPress = tvSections->currentItem();
    if (obj == picSplitter || obj == picDragBar) {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseMove ||
            e->type() == QEvent::MouseButtonRelease)
            SplitterMouse(static_cast<QMouseEvent *>(e));
        return false;
    }
    if (e->type() == QEvent::KeyPress && (obj == tvSections || obj == ssGrid->View))
        return mbEditMode ? m_edit->HandleKey(static_cast<QKeyEvent *>(e), obj == ssGrid->View)
                          : HandleKey(static_cast<QKeyEvent *>(e));
    if (mbEditMode && m_edit->Filter(obj, e))
        return true;
    if (obj == ssGrid->View->viewport() && !mbEditMode) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto *me = static_cast<QMouseEvent *>(e);
            if (!(me->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
                ssGrid->ClearSelection();
        } else if (e->type() == QEvent::MouseButtonRelease) {
            auto *me = static_cast<QMouseEvent *>(e);
            const QModelIndex idx = ssGrid->View->indexAt(me->position().toPoint());
            if (idx.isValid()) {
                // Played once the click is fully handled: playback lets events
                // run, and the view must not be inside its own handler then.
                QTimer::singleShot(0, this, [this] { Play(-1); });
            }
        }
    }
    return false;
}

bool WordListWindow::HandleKey(QKeyEvent *e)
{
    if (mbEditMode)
        return m_edit->HandleKey(e, false);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        QTimer::singleShot(0, this, [this] { Play(0); });
        return true;
    }
    if (e->key() == Qt::Key_Escape) {
        QTimer::singleShot(0, this, [this] { CloseWindow(); });
        return true;
    }
    return false;
}

void WordListWindow::keyPressEvent(QKeyEvent *e)
{
    if (!HandleKey(e))
        QWidget::keyPressEvent(e);
}

void WordListWindow::mouseMoveEvent(QMouseEvent *e)
{
    emit Signals()->StatusTextChanged(QString());
    QWidget::mouseMoveEvent(e);
}

// ---------------------------------------------------------------- protocol

QString WordListWindow::SoundFile() const
{
    return JoinPath(msSoundPath, ssGrid->Model->Cell(ssGrid->CurrentRow(), gcWavFile));
}

QString WordListWindow::GetGridData(const QString &Column) const
{
    return ssGrid->Model->Cell(ssGrid->CurrentRow(), WordGridModel::ColumnByName(Column));
}

int WordListWindow::PlayableWordCount() const { return ssGrid->Model->PlayableCount(); }

void WordListWindow::UpdateAfterRecordAndPlayback()
{
    m_enabledButtons = kButtonSet;
    emit Signals()->StateChanged();
}

QuilletChild::Menus WordListWindow::FrameMenus() const
{
    return gbWriteAccess ? Menu::Playback | Menu::Edit : Menus(Menu::Playback);
}

void WordListWindow::Activate()
{
    // Activation enables the whole button set again.
    m_enabledButtons = kButtonSet;
    const bool testing = picTestMode->Running();
    emit Signals()->StatusTextChanged(testing ? WordTestPanel::StatusText() : QStringLiteral("Click to select"));
    if (!testing)
        tvSections->setFocus();
}

// ---------------------------------------------------------------- the test

bool WordListWindow::TestRunsHere() const
{
    return gbTestMode && gsTestForm == Name() && gsTestWordList == FormTag();
}

void WordListWindow::UpdateFormForTest()
{
    if (m_closed)
        return;
    ssGrid->ClearSelection();
    picTestMode->UpdateFormForTest(ssGrid->Model->StyleSetValue(QStringLiteral("IPA")).font);
    updateGeometry(); // the panel's minimum holds while it shows
}

QSize WordListWindow::minimumSizeHint() const
{
    if (!picTestMode || !picTestMode->Running())
        return QWidget::minimumSizeHint();
    const QSize panel = picTestMode->minimumSizeHint();
    return {m_splitterWanted + kSplitterWidth + 1 + panel.width(), 18 + panel.height()};
}

void WordListWindow::TestPlay()
{
    if (!m_closed)
        picTestMode->TestPlay();
}

void WordListWindow::UpdateFormAfterTest()
{
    if (m_closed)
        return;
    // 1: the grid comes back on the first category.
    tvSections->setFocus();
    if (QTreeWidgetItem *first = tvSections->topLevelItem(0)) {
        tvSections->setCurrentItem(first);
        ShowCategory(first);
    }
    // 2
    picTestMode->UpdateFormAfterTest();
    updateGeometry();
    // 3
    m_enabledButtons = kButtonSet;
    emit Signals()->StateChanged();
    emit Signals()->StatusTextChanged(QStringLiteral("Click to select"));
}

void WordListWindow::EditMode()
{
    m_edit->EditMode();
}

void WordListWindow::EditFonts() { m_edit->EditFonts(); }
void WordListWindow::EditTitle() { m_edit->EditTitle(); }
void WordListWindow::EditSoundPath() { m_edit->EditSoundPath(); }
void WordListWindow::AddNewCategory(int Index) { m_edit->AddNewCategory(Index); }
void WordListWindow::DeleteCategory() { m_edit->DeleteCategory(); }
QString WordListWindow::UndoText() const { return m_edit->UndoText(); }
QString WordListWindow::RedoText() const { return m_edit->RedoText(); }
void WordListWindow::EditUndo() { m_edit->Undo(); }
void WordListWindow::EditRedo() { m_edit->Redo(); }

void WordListWindow::UpdateAfterLeavingEditMode()
{
    m_enabledButtons = ssGrid->Model->Cell(ssGrid->CurrentRow(), gcWavFile).isEmpty() ? kNoSoundButtonSet : kButtonSet;
    emit Signals()->StateChanged();
}

void WordListWindow::CloseWindow()
{
    if (!Signals()->RequestClose())
        close();
}

void WordListWindow::closeEvent(QCloseEvent *e)
{
    if (!m_closed)
        Closing(true);
    e->accept();
}

void WordListWindow::Closing(bool bClosed)
{
    m_closed = true;
    // A test on this window ends with it: the frame releases the Test
    // button and the menus. (Destroyed with the frame, there is no frame to tell.)
    const bool testing = TestRunsHere();
    if (picTestMode->Running())
        picTestMode->UpdateFormAfterTest();
    if (bClosed && testing)
        emit Signals()->StopTestRequested();
    // A sequence still waiting must not play on: it notices the new sequence number.
    ++m_sequence;
    if (m_player)
        m_player->SetCancel(true);
    Deactivate();
    // Leaving asks about keeping the changes. Should it fail to save, the
    // backup stays and is offered back at the next start.
    if (mbEditMode && !m_edit->Leave(true))
        mbEditMode = false;
    // The splitter and the widths go in one write: a failure is said once.
    QVector<IniEntry> entries{{QStringLiteral("WordList"), QStringLiteral("SplitterLeft"),
                               QString::number(qRound64(PixelsToTwipsX(picSplitter->x())))}};
    entries += ColumnWidthEntries();
    WriteSettings(entries);
    m_doc.reset();
}

// ---------------------------------------------------------------- playback

QString WordListWindow::NextSelectedSoundFile(bool bRestart, bool bMakeCurrent)
{
    if (bRestart)
        m_nextSelectedRow = 0;
    const QList<int> selected = ssGrid->SelectedRows();
    int found = -1;
    QString cell;
    if (!selected.isEmpty()) {
        for (int r : selected)
            if (r >= m_nextSelectedRow) {
                found = r;
                break;
            }
        if (found >= 0) {
            cell = ssGrid->Model->Cell(found, gcWavFile);
            if (bMakeCurrent)
                ssGrid->SetCurrentRow(found);
        }
    } else {
        cell = ssGrid->Model->Cell(ssGrid->CurrentRow(), gcWavFile);
        found = 0; // the current row counts as row 0
    }
    const QString path = JoinPath(msSoundPath, cell);
    if (SoundFileExists(path)) {
        m_nextSelectedRow = found + 1;
        return path;
    }
    m_nextSelectedRow = 0;
    return QString();
}

void WordListWindow::Play(int iButton)
{
    if (!CurrentBusyTag().isEmpty() || m_closed)
        return;
    if (m_player)
        m_player->SetCancel(true);
    // At most one sequence per window: a newer Play (the second click of a
    // double click) supersedes one still in its initial delay.
    const quint64 seq = ++m_sequence;
    QPointer<WordListWindow> self(this);
    auto alive = [&] { return self && m_sequence == seq; };
    auto player = std::make_shared<WordListPlayer>();

    // -1: the current word; anything else: the selected words, one per pass.
    const bool bSelection = iButton != -1;
    const int remembered = ssGrid->CurrentRow();
    QString path;
    int n = 0;
    if (bSelection) {
        path = NextSelectedSoundFile(true, true);
        n = RepeatCount();
    } else {
        path = JoinPath(msSoundPath, ssGrid->Model->Cell(remembered, gcWavFile));
        if (!SoundFileExists(path))
            path.clear();
    }
    if (path.isEmpty())
        return;
    m_player = player;
    Pause(SettingNumber("InitialPlaybackDelay"));
    if (!alive())
        return;
    if (!bSelection)
        n = RepeatCount();
    BusyGuard busy;
    if (!CurrentBusyTag().isEmpty()) {
        m_player.reset(); // another window began to play meanwhile
        return;
    }
    busy.Set();
    for (int pass = 1; pass <= n; ++pass) {
        player->Play(path);
        if (!self)
            return;
        if (bSelection) {
            path = NextSelectedSoundFile(false, true);
            if (path.isEmpty())
                break;
        }
        if (player->Cancel() || n <= 1)
            break;
        Pause(SettingNumber("DelayBetweenRepeatedPlaybacks"));
        if (!self)
            return;
    }
    if (bSelection && remembered >= 0 && remembered < ssGrid->Model->rowCount())
        ssGrid->SetCurrentRow(remembered);
    if (m_player == player)
        m_player.reset();
}

// ---------------------------------------------------------------- Ondrel

namespace {
// The application title. The frame's own caption gains " - [child]" while a
// child window is maximised, which is not what Ondrel is told.
QString FrameCaption() { return QStringLiteral("Quillet"); }

// A line break would let the name add lines of its own to the list file.
bool FitsOnOneLine(const QString &sPath)
{
    return !sPath.contains(QLatin1Char('\n')) && !sPath.contains(QLatin1Char('\r'));
}

QString ListNotWritten() { return QStringLiteral("The list file %1 could not be written.").arg(gsOndrelListFile); }
} // namespace

void WordListWindow::PlaySlow()
{
    QFile::remove(gsOndrelListFile);
    const QString cell = ssGrid->Model->Cell(ssGrid->CurrentRow(), gcWavFile);
    if (cell.isEmpty())
        return;
    ssGrid->ClearSelection();
    const QString path = JoinPath(msSoundPath, cell);
    if (!SoundFileExists(path) || !FitsOnOneLine(path))
        return;
    QWidget *focus = focusWidget();
    if (WriteSlowedReplayList(gsOndrelListFile, FrameCaption(), ResolvePathCase(path), giSlowedReplaySpeed))
        emit Signals()->OndrelRequested();
    else
        emit Signals()->StatusTextChanged(ListNotWritten());
    if (focus)
        focus->setFocus();
}

void WordListWindow::ShowPitchPlot()
{
    QFile::remove(gsOndrelListFile);
    QString path = NextSelectedSoundFile(true, false);
    if (path.isEmpty())
        return;
    QStringList files;
    while (!path.isEmpty()) {
        // A name with a line break is left out with its row.
        if (FitsOnOneLine(path))
            files << ResolvePathCase(path);
        if (ssGrid->SelectedRows().isEmpty())
            break;
        path = NextSelectedSoundFile(false, false);
    }
    if (files.isEmpty())
        return;
    QWidget *top = window(); // the frame, whose outer rectangle places the graph
    const QRect g = top->frameGeometry();
    QString showWindow;
    if (ClaimFirstPitchPlot(gsIniFile))
        showWindow = PitchPlotShowWindow(PitchPlotPlacement(PixelsToTwipsX(g.x()), PixelsToTwipsY(g.y()),
                                                            PixelsToTwipsX(g.width()), PixelsToTwipsY(g.height()),
                                                            giTwipsPerPixelX, giTwipsPerPixelY));
    if (WritePitchPlotList(gsOndrelListFile, FrameCaption(), showWindow, files))
        emit Signals()->OndrelRequested();
    else
        emit Signals()->StatusTextChanged(ListNotWritten());
}
