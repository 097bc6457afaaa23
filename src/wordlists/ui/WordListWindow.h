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
class WordTestPanel;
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
    QString Name() const override { return QLatin1String(WindowNames::WordList); }
    QWidget *Widget() override { return this; }
    void Initialize(const QString &FormTag) override;
    // The list's first row in the catalogue now (empty when it has none).
    QString FormTag() const override;
    void Play(int iButton) override;
    void PlaySlow() override;
    void ShowPitchPlot() override;
    void UpdateAfterRecordAndPlayback() override;
    QString SoundFile() const override;
    Kind WindowKind() const override { return Kind::WordList; }
    QString TBarButtons() const override { return kButtonSet; }
    QString TBarEnabledButtons() const override { return mbEditMode ? QStringLiteral("Exit;") : m_enabledButtons; }
    Menus FrameMenus() const override;
    bool EditModeOn() const override { return mbEditMode; }
    void Activate() override;

    // The word list test (WordTestPanel does the test; these host it).
    void UpdateFormForTest() override;
    void TestPlay() override;
    void UpdateFormAfterTest() override;
    // During a test, room for the tree as the user left it and the test panel's needs.
    QSize minimumSizeHint() const override;

    // Edit mode (EditModeView).
    void EditMode() override;
    void EditFonts() override;
    void EditTitle() override;
    void EditSoundPath() override;
    void AddNewCategory(int Index) override;
    void DeleteCategory() override;
    QString UndoText() const override;
    QString RedoText() const override;
    void EditUndo() override;
    void EditRedo() override;
    EditModeView *Editing() const { return m_edit; }
    // msSoundPath from the document's SoundPath; the grid's colours follow.
    void TakeSoundPath();
    // The toolbar after edit mode: all of it for a word with a sound file name.
    void UpdateAfterLeavingEditMode();

    void ApplyPhoneticFontStyle();
    QString GetGridData(const QString &Column) const;
    int PlayableWordCount() const;

    // Loading and showing (edit mode reloads and refills through these).
    void LoadWordList();
    void ShowCategory(QTreeWidgetItem *node); // the tree's node click
    void FillGrid(const QString &sCategoryName);
    void FillGridAt(int iCategory); // by position: two categories may share a name
    // Shows another list file in this window (the user's own copy of a list).
    void ShowList(const QString &sFilePath, const QString &sTitle);
    void ApplyWordListFonts();
    void AdjustRowHeight(std::optional<bool> bTwoLines = std::nullopt);
    void AutoSizeColumns(std::optional<int> iColumn = std::nullopt);
    void PersistColumnWidths(bool bSave);
    QVector<IniEntry> ColumnWidthEntries() const; // the widths to save, in the current mode's keys
    void ArrangeControls();
    // Returns true when the key was used up.
    bool HandleKey(QKeyEvent *e);

    // The next selected row's sound file (or the current row's when none is
    // selected); empty when there is none or it does not exist.
    QString NextSelectedSoundFile(bool bRestart = false, bool bMakeCurrent = false);

    // Values other parts read.
    QString msTitle;
    QString msFilePath;
    QString msSoundPath;
    bool Playing() const { return static_cast<bool>(m_player); }
    WordListDocument *Document() const { return m_doc.get(); }
    QTreeWidgetItem *CurrentNode() const { return m_currentNode; }
    double MinPhoneticWidth() const { return m_minPhoneticWidth; }
    double MaxPhoneticWidth() const { return m_maxPhoneticWidth; }

    // Controls.
    QTreeWidget *tvSections = nullptr;
    SplitterBar *picSplitter = nullptr;
    SplitterBar *picDragBar = nullptr;
    WordGrid *ssGrid = nullptr;
    WordTestPanel *picTestMode = nullptr;

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

    bool mbEditMode = false;
    bool mbLoading = false;

private:
    friend class EditModeView;
    void Form_Load();
    // bClosed: the window is being closed (not just destroyed with the frame).
    void Closing(bool bClosed);
    bool TestRunsHere() const;
    void NodeClick(QTreeWidgetItem *node, bool bTestStep);
    void CloseWindow();
    void OnCurrentRowChanged(int iRow, int iPrevious);
    bool SelectionAllowed() const;
    void SplitterMouse(QMouseEvent *e);
    void SetSplitterLeft(int iPixels);
    void EnableButtonsForRow(int iRow);
    QFont ListFont(const QString &sName, int iSize, bool bBold, bool bItalic) const;

    QString m_formTag;
    std::unique_ptr<WordListDocument> m_doc;
    std::shared_ptr<WordListPlayer> m_player;
    quint64 m_sequence = 0;
    QTreeWidgetItem *m_currentNode = nullptr;
    QTreeWidgetItem *m_nodeAtPress = nullptr; // the current node when the tree was last pressed
    std::unique_ptr<WordTestHost> m_testHost;
    int m_nextSelectedRow = 0;
    double m_minPhoneticWidth = 0; // twips
    double m_maxPhoneticWidth = 0;
    bool m_dragging = false;
    int m_splitterWanted = 200; // pixels: where the user put it, kept within the window when laid out
    int m_dragOffset = 0;
    bool m_closed = false;
    QString m_enabledButtons = kButtonSet; // the set less Play and Pitch on a row without sound
    EditModeView *m_edit = nullptr;
};
