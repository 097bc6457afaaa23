#pragma once
// The word list window: a category tree, a splitter and a grid of the words
// of the chosen category, with playback, slowed replay and pitch graphs.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "foundation/QuilletChild.h"
#include "foundation/SettingsFile.h"
#include "foundation/WindowNames.h"

class QTreeWidget;
class QTreeWidgetItem;
class WordTestPane;
class EditModeView;
class SplitterBar;
class WordTestHost;
class WordGrid;
class WordListPlayer;
class WordListDocument;

class WordListWindow : public QWidget, public QuilletChild {
    Q_OBJECT
public:
    explicit WordListWindow(QWidget *parent = nullptr);
    ~WordListWindow() override;

    // The toolbar button set of this window.
    static const QString kButtonSet;
    static const QString kNoSoundButtonSet; // "Test;Exit;"

    // Child-window protocol.
    QString name() const override { return QLatin1String(WindowNames::WordList); }
    QWidget *widget() override { return this; }
    void initialize(const QString &formTag) override;
    // The list's first row in the catalogue now (empty when it has none).
    QString formTag() const override;
    void play(int button) override;
    void playSlow() override;
    void showPitchPlot() override;
    void updateAfterRecordAndPlayback() override;
    QString soundFile() const override;
    Kind windowKind() const override { return Kind::WordList; }
    QString toolbarButtons() const override { return kButtonSet; }
    QString toolbarEnabledButtons() const override { return m_editMode ? QStringLiteral("Exit;") : m_enabledButtons; }
    Menus frameMenus() const override;
    bool editModeOn() const override { return m_editMode; }
    void activate() override;

    // The word list test (its pane does the test; these host it).
    WordTestPane *testPane() const { return m_testPane.get(); }
    void updateFormForTest() override;
    void testPlay() override;
    void updateFormAfterTest() override;
    // During a test, room for the tree as the user left it and the test panel's needs.
    QSize minimumSizeHint() const override;

    // Edit mode (EditModeView).
    void editMode() override;
    void editFonts() override;
    void editTitle() override;
    void editSoundPath() override;
    void addNewCategory(int index) override;
    void deleteCategory() override;
    QString undoText() const override;
    QString redoText() const override;
    void editUndo() override;
    void editRedo() override;
    EditModeView *editing() const { return m_edit; }
    // m_soundPath from the document's soundPath; the grid's colours follow.
    void takeSoundPath();
    // The toolbar after edit mode: all of it for a word with a sound file name.
    void updateAfterLeavingEditMode();

    void applyPhoneticFontStyle();
    QString getGridData(const QString &Column) const;
    int playableWordCount() const;

    // Loading and showing (edit mode reloads and refills through these).
    void loadWordList();
    void showCategory(QTreeWidgetItem *node); // the tree's node click
    void fillGrid(const QString &categoryName);
    void fillGridAt(int category); // by position: two categories may share a name
    // Shows another list file in this window (the user's own copy of a list).
    void showList(const QString &filePath, const QString &title);
    void applyWordListFonts();
    void adjustRowHeight(std::optional<bool> twoLines = std::nullopt);
    int rowHeightFor(bool twoLines) const; // pixels, with the columns' fonts
    void autoSizeColumns(std::optional<int> column = std::nullopt);
    void persistColumnWidths(bool save);
    QVector<IniEntry> columnWidthEntries() const; // the widths to save, in the current mode's keys
    void arrangeControls();
    // Returns true when the key was used up.
    bool handleKey(QKeyEvent *e);

    // The next selected row's sound file (or the current row's when none is
    // selected); empty when there is none or it does not exist.
    QString nextSelectedSoundFile(bool restart = false, bool makeCurrent = false);

    // Values other parts read.
    QString m_title;
    QString m_filePath;
    QString m_soundPath;
    bool playing() const { return static_cast<bool>(m_player); }
    WordListDocument *document() const { return m_doc.get(); }
    QTreeWidgetItem *currentNode() const { return m_currentNode; }
    double minPhoneticWidth() const { return m_minPhoneticWidth; }
    double maxPhoneticWidth() const { return m_maxPhoneticWidth; }

    // Controls.
    QTreeWidget *categoryTree = nullptr;
    SplitterBar *splitterView = nullptr;
    SplitterBar *dragBarView = nullptr;
    WordGrid *grid = nullptr;

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

    bool m_editMode = false;
    bool m_loading = false;

private:
    friend class EditModeView;
    std::unique_ptr<WordTestPane> m_testPane; // hidden until a test runs here
    void formLoad();
    // closed: the window is being closed (not just destroyed with the frame).
    void closing(bool closed);
    bool testRunsHere() const;
    void nodeClick(QTreeWidgetItem *node, bool testStep);
    void closeWindow();
    void onCurrentRowChanged(int row, int previous);
    bool selectionAllowed() const;
    void splitterMouse(QMouseEvent *e);
    void setSplitterLeft(int pixels);
    void enableButtonsForRow(int row);
    QFont listFont(const QString &name, int size, bool bold, bool italic) const;

    QString m_formTag;
    std::unique_ptr<WordListDocument> m_doc;
    std::shared_ptr<WordListPlayer> m_player;
    quint64 m_sequence = 0;
    QTreeWidgetItem *m_currentNode = nullptr;
    QTreeWidgetItem *m_nodeAtPress = nullptr; // the current node when the tree was last pressed
    int m_nextSelectedRow = 0;
    double m_minPhoneticWidth = 0; // twips
    double m_maxPhoneticWidth = 0;
    std::optional<int> m_widestPhonetic; // pixels, of the rows on show
    bool m_dragging = false;
    int m_splitterWanted = 200; // pixels: where the user put it, kept within the window when laid out
    int m_dragOffset = 0;
    bool m_closed = false;
    QString m_enabledButtons = kButtonSet; // the set less Play and Pitch on a row without sound
    EditModeView *m_edit = nullptr;
};
