#pragma once
// The rows of the word grid: one word per row, seven columns, the grid's
// style sets and the per-row "can be played" state of the Phonetic column.
// Plain data for a QTableView; nothing here is a widget.
#include <QAbstractTableModel>
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "wordlists/WordListDocument.h"

enum WordGridColumn : int {
    gcPhonetic = 0,
    gcOrtho = 1,
    gcGloss = 2,
    gcDialect = 3,
    gcWavFile = 4,
    gcGraphicFile = 5,
    gcEditWavButton = 6,
};
constexpr int kWordGridColumnCount = 7;
// The columns' design widths in twips: a column never sized otherwise (a
// hidden one above all) has these, and they are what is saved for it.
constexpr double kWordGridDesignWidths[kWordGridColumnCount] = {3200, 3200, 3200, 3201, 3201, 3200, 609};

struct GridStyleSet {
    QFont font;
    QColor fore;
    QColor back;
};

class WordGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using GridRow = std::array<QString, kWordGridColumnCount - 1>; // the button column holds no text

    explicit WordGridModel(QObject *parent = nullptr);

    // Column captions and names ("Phonetic", "Ortho", ...), by index.
    static QString columnCaption(int col);
    static QString columnName(int col);
    static int columnByName(const QString &name); // -1 when unknown
    // The style set a column uses ("" for none).
    static QString columnStyleSet(int col);

    // The row as the grid shows a word: Pitch over Phonetic joined by CR LF,
    // the sound file name lower-cased.
    static GridRow rowFromWord(const WordRecord &w);

    // Shows a category's words. Rows are read from the document only when
    // asked for (data, cell), so a category of any size shows at once.
    // revision: the document's wordsRevision(); once it moves on, rows not
    // read yet show empty instead of reading nodes that are gone.
    void setWords(const WordListDocument::CategoryWords &words, std::shared_ptr<const quint64> revision);
    // Shows rows held here.
    void setRows(QVector<GridRow> rows);
    void clear();
    const GridRow &row(int rowValue) const; // read from the document on first use
    QString cell(int row, int col) const;
    // Every row's Phonetic cell in turn; rows not read yet are read for this
    // alone and not kept.
    void forEachPhonetic(const std::function<void(const QString &cell)> &fn) const;
    // Edit mode's Add Word and Delete Word.
    void insertRow(int at, const GridRow &row = GridRow{});
    void removeRow(int at);

    // Sound folder for the rows' sound files (ends with "/").
    void setSoundPath(const QString &path);
    QString soundPath() const { return m_soundPath; }
    // joinPath(sound folder, WavFile cell); empty for an empty cell.
    QString rowSoundFile(int row) const;
    // Whether the row's sound file exists; looked up once per row as rows come into use.
    bool rowPlayable(int row) const;
    int playableCount() const;

    // Any Phonetic cell with CR LF, known without reading the rows.
    bool hasLineBreak() const { return m_hasLineBreak; }

    // Style sets by name: "IPA", "IPAAudio", "Ortho", "Gloss", "Dialect".
    GridStyleSet &styleSet(const QString &name) { return m_styles[name]; }
    const GridStyleSet styleSetValue(const QString &name) const { return m_styles.value(name); }
    bool hasStyleSet(const QString &name) const { return m_styles.contains(name); }
    void setGridFont(const QFont &f) { m_gridFont = f; }
    QFont gridFont() const { return m_gridFont; }
    // The font a column's cells use (style set, else the grid's font).
    QFont columnFont(int col) const;
    // Call after changing style sets so the view repaints.
    void stylesChanged();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Edit mode makes every column but WavFile and the button editable.
    void setEditable(bool editable);
    bool editable() const { return m_editable; }

private:
    const GridStyleSet *cellStyle(int row, int col) const;
    void resetRows(QVector<GridRow> held);
    bool handlesGone() const { return m_revision && *m_revision != m_boundRevision; }

    int &readAt(int row) const;
    qint8 &playableAt(int row) const;

    // A row is a word of the document (its handle), read into m_read when
    // first asked for, or a row held there from the start (no handle).
    QVector<WordListDocument::WordRef> m_words;
    mutable QVector<int> m_readAt; // index into m_read, -1 not read; empty until a row is read
    mutable std::deque<GridRow> m_read; // stays in place as it grows
    std::shared_ptr<const quint64> m_revision;
    quint64 m_boundRevision = 0;
    mutable QVector<qint8> m_playable; // -1 not yet looked up; empty until one is
    mutable std::optional<QSet<QString>> m_folderNames; // lower-cased names in the sound folder
    mutable QDateTime m_folderStamp;
    QString m_soundPath;
    bool m_hasLineBreak = false;
    bool m_editable = false;
    QHash<QString, GridStyleSet> m_styles;
    QFont m_gridFont;
};
