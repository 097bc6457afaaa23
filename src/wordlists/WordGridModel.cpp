/*
 * Serves a word list to a grid view as a seven-column table. Rows either come from shared word
 * handles taken from a WordListDocument, which are turned into GridRow text only when first read,
 * or are held outright (setRows, insertRow, edited rows). m_readAt maps each row to its slot in
 * m_read, with -1 for unread. m_read only ever grows, so slots stay valid while rows are inserted
 * and removed. m_playable caches, per row, whether the row's sound file was found: -1 means
 * unknown, 0 not found, 1 found.
 */
#include "wordlists/WordGridModel.h"
#include "wordlists/XmlEntities.h"

#include "foundation/ApplicationContext.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {
// Three tables indexed by column. The last column, EditWavButton, has no caption, no style set and
// never any text.
const char *const kCaptions[kWordGridColumnCount] = {"Phonetic", "Orthographic", "Gloss", "Dialect",
                                                     "WavFile",  "GraphicFile",  ""};
const char *const kNames[kWordGridColumnCount] = {"Phonetic", "Ortho",       "Gloss",        "Dialect",
                                                  "WavFile",  "GraphicFile", "EditWavButton"};
const char *const kStyleSets[kWordGridColumnCount] = {"IPA", "Ortho", "Gloss", "Dialect", "", "", ""};
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

WordGridModel::WordGridModel(QObject *parent) : QAbstractTableModel(parent) {}

QString WordGridModel::columnCaption(int col)
{
    // Returns an empty string for a column outside 0 to kWordGridColumnCount - 1.
    return col >= 0 && col < kWordGridColumnCount ? QString::fromLatin1(kCaptions[col]) : QString();
}

QString WordGridModel::columnName(int col)
{
    return col >= 0 && col < kWordGridColumnCount ? QString::fromLatin1(kNames[col]) : QString();
}

int WordGridModel::columnByName(const QString &name)
{
    // Matching ignores case, so "ortho" gives column 1. An unknown name gives -1.
    for (int i = 0; i < kWordGridColumnCount; ++i)
        if (name.compare(QLatin1String(kNames[i]), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString WordGridModel::columnStyleSet(int col)
{
    return col >= 0 && col < kWordGridColumnCount ? QString::fromLatin1(kStyleSets[col]) : QString();
}

WordGridModel::GridRow WordGridModel::rowFromWord(const WordRecord &w)
{
    GridRow r;
    // When a pitch line exists, the phonetic cell holds the pitch line and the phonetic text
    // joined by CR LF; otherwise it holds the phonetic text alone.
    r[gcPhonetic] = w[wfPitch].isEmpty() ? w[wfPhonetic] : w[wfPitch] + kCrLf + w[wfPhonetic];
    r[gcOrtho] = w[wfOrthographic];
    r[gcGloss] = w[wfGloss];
    r[gcDialect] = w[wfDialect];
    // Sound file names are lower-cased on the way in.
    r[gcWavFile] = w[wfSoundFile].toLower();
    r[gcGraphicFile] = w[wfGraphicFile];
    return r;
}

// After this, every row is held: row i sits in m_read slot i, and m_readAt[i] = i. m_words is
// given the same count of null handles. The revision is dropped.
void WordGridModel::resetRows(QVector<GridRow> held)
{
    m_words.clear();
    m_readAt.clear();
    m_read.clear();
    m_playable.clear();
    m_words.resize(held.size()); // no handles: every row is held
    m_readAt.reserve(held.size());
    for (GridRow &r : held) {
        m_readAt.append(int(m_read.size()));
        m_read.push_back(std::move(r));
    }
    m_revision.reset();
}

// No rows are read here, and the per-row tables are left empty until first used. The revision's
// value at the time of binding is kept in m_boundRevision, or 0 when there is no revision.
void WordGridModel::setWords(const WordListDocument::CategoryWords &words, std::shared_ptr<const quint64> revision)
{
    beginResetModel();
    resetRows({});
    m_words = words.words; // shared, not copied: a switch costs the same for any number of words
    m_revision = std::move(revision);
    m_boundRevision = m_revision ? *m_revision : 0;
    m_hasLineBreak = words.lineBreak;
    endResetModel();
}

void WordGridModel::setRows(QVector<GridRow> rows)
{
    beginResetModel();
    m_hasLineBreak = false;
    // The line-break flag is worked out before the rows are moved into resetRows.
    for (const GridRow &r : rows)
        if (r[gcPhonetic].contains(kCrLf)) {
            m_hasLineBreak = true;
            break;
        }
    resetRows(std::move(rows));
    endResetModel();
}

void WordGridModel::clear() { setRows({}); }

qint8 &WordGridModel::playableAt(int rowValue) const
{
    // The table is filled with -1 up to the word count on first use, or after the count has
    // changed. rowValue must be a valid row.
    if (m_playable.size() != m_words.size())
        m_playable.fill(-1, m_words.size());
    return m_playable[rowValue];
}

int &WordGridModel::readAt(int rowValue) const
{
    // Made when the first row is read, not at every switch.
    if (m_readAt.size() != m_words.size())
        m_readAt.fill(-1, m_words.size());
    // rowValue must be in range; the caller checks this.
    return m_readAt[rowValue];
}

const WordGridModel::GridRow &WordGridModel::row(int rowValue) const
{
    // Out-of-range rows, null handles and gone handles all return this shared empty row. A row
    // read this way is not cached, so a later read tries the handle again.
    static const GridRow kNone;
    if (rowValue < 0 || rowValue >= m_words.size())
        return kNone;
    int &at = readAt(rowValue);
    if (at < 0) {
        const WordListDocument::WordRef word = m_words[rowValue];
        if (!word || handlesGone())
            return kNone;
        m_read.push_back(rowFromWord(WordListDocument::wordAt(word)));
        at = int(m_read.size()) - 1;
    }
    return m_read[size_t(at)];
}

QString WordGridModel::cell(int rowValue, int col) const
{
    // The last column never has text, so it gives an empty string like a column out of range.
    if (col < 0 || col >= kWordGridColumnCount - 1)
        return QString();
    return row(rowValue)[col];
}

// Rows already read use their cached cell. Unread rows are converted on the spot from their
// handle, passing wfPhonetic + 1 to wordAt, and nothing is added to m_read, so a full pass leaves
// the read table as it was. Unread rows with a null handle are skipped.
void WordGridModel::forEachPhonetic(const std::function<void(const QString &cell)> &fn) const
{
    for (int r = 0; r < m_words.size(); ++r) {
        // An empty m_readAt means no row has been read since the words were set.
        const int at = m_readAt.isEmpty() ? -1 : m_readAt[r];
        if (at >= 0)
            fn(m_read[size_t(at)][gcPhonetic]);
        else if (m_words[r] && !handlesGone())
            fn(rowFromWord(WordListDocument::wordAt(m_words[r], wfPhonetic + 1))[gcPhonetic]);
    }
}

void WordGridModel::insertRow(int at, const GridRow &rowValue)
{
    // The position is clamped, so -3 inserts at the top and 100 with five rows appends at the end.
    at = std::clamp(at, 0, int(m_words.size()));
    // The per-row tables are made before they shift.
    if (m_readAt.size() != m_words.size())
        m_readAt.fill(-1, m_words.size());
    if (m_playable.size() != m_words.size())
        m_playable.fill(-1, m_words.size());
    beginInsertRows(QModelIndex(), at, at);
    m_read.push_back(rowValue);
    // The inserted row gets a null handle, and its text lives in a new m_read slot.
    m_words.insert(at, nullptr);
    m_readAt.insert(at, int(m_read.size()) - 1);
    m_playable.insert(at, qint8(-1));
    m_hasLineBreak = m_hasLineBreak || rowValue[gcPhonetic].contains(kCrLf);
    endInsertRows();
}

// Rows out of range are ignored. Only the row's mapping is removed: its m_read slot stays where it
// is, so the slots of other rows keep their indexes. When the removed row had a line break, the
// remaining rows are read until one with a break is found; this may convert every row.
void WordGridModel::removeRow(int at)
{
    if (at < 0 || at >= m_words.size())
        return;
    const bool hadBreak = row(at)[gcPhonetic].contains(kCrLf); // makes the read table
    if (m_playable.size() != m_words.size())
        m_playable.fill(-1, m_words.size());
    beginRemoveRows(QModelIndex(), at, at);
    m_words.remove(at);
    m_readAt.remove(at);
    m_playable.remove(at);
    endRemoveRows();
    // The rows left decide whether two lines are still needed.
    if (hadBreak) {
        m_hasLineBreak = false;
        for (int r = 0; r < m_words.size() && !m_hasLineBreak; ++r)
            m_hasLineBreak = row(r)[gcPhonetic].contains(kCrLf);
    }
}

// A new sound folder drops the playability cache and the folder listing. The phonetic column is
// repainted because its style depends on whether the row is playable.
void WordGridModel::setSoundPath(const QString &path)
{
    m_soundPath = path;
    m_playable.clear();
    m_folderNames.reset();
    if (!m_words.isEmpty())
        emit dataChanged(index(0, gcPhonetic), index(m_words.size() - 1, gcPhonetic));
}

QString WordGridModel::rowSoundFile(int row) const { return joinPath(m_soundPath, cell(row, gcWavFile)); }

bool WordGridModel::rowPlayable(int row) const
{
    if (row < 0 || row >= m_words.size())
        return false;
    qint8 &p = playableAt(row);
    if (p < 0) {
        // Checks run in this order. An empty cell or one with a wildcard gives 0. Otherwise a path
        // that names an existing file, or a cell with a '/', is decided by fileExists. Any other
        // name is looked up, ignoring case, in the folder listing; for example, "A.WAV" matches a
        // file named "a.wav".
        const QString cellText = cell(row, gcWavFile).trimmed();
        const QString path = rowSoundFile(row);
        if (cellText.isEmpty() || cellText.contains(QLatin1Char('*')) || cellText.contains(QLatin1Char('?'))) {
            p = 0; // wildcards would make the lookup match some other file
        } else if (QFileInfo(path).isFile()) {
            p = fileExists(path) ? 1 : 0;
        } else if (cellText.contains(QLatin1Char('/'))) {
            p = fileExists(path) ? 1 : 0;
        } else {
            // Other letter case: one listing of the folder serves every row,
            // and is read again only when the folder changes.
            const QString dir = resolvePathCase(m_soundPath);
            const QDateTime stamp = QFileInfo(dir).lastModified();
            // The listing is read again only when there is none yet or the folder's modification
            // time has changed. An empty resolved folder leaves the listing empty, so every such
            // row gives 0.
            if (!m_folderNames || stamp != m_folderStamp) {
                m_folderNames.emplace();
                m_folderStamp = stamp;
                if (!dir.isEmpty())
                    for (const QString &n : QDir(dir).entryList(QDir::Files))
                        m_folderNames->insert(n.toLower());
            }
            p = m_folderNames->contains(cellText.toLower()) ? 1 : 0;
        }
    }
    return p == 1;
}

int WordGridModel::playableCount() const
{
    // Checks every row, which also fills the playability cache for all of them.
    int n = 0;
    for (int i = 0; i < m_words.size(); ++i)
        n += rowPlayable(i) ? 1 : 0;
    return n;
}

QFont WordGridModel::columnFont(int col) const
{
    const QString set = columnStyleSet(col);
    // Falls back to the grid font when the column has no style set or its set is not in m_styles.
    return set.isEmpty() || !m_styles.contains(set) ? m_gridFont : m_styles.value(set).font;
}

void WordGridModel::stylesChanged()
{
    // The headers and every cell are repainted, so fonts and colours are fetched again.
    emit headerDataChanged(Qt::Horizontal, 0, kWordGridColumnCount - 1);
    if (!m_words.isEmpty())
        emit dataChanged(index(0, 0), index(m_words.size() - 1, kWordGridColumnCount - 1));
}

// The table is flat: an index with a valid parent has no rows or columns.
int WordGridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_words.size(); }

int WordGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kWordGridColumnCount;
}

const GridStyleSet *WordGridModel::cellStyle(int row, int col) const
{
    QString set = columnStyleSet(col);
    // The phonetic cell of a playable row uses the "IPAAudio" set instead of its column's set. The
    // result is null when the set is not in m_styles.
    if (col == gcPhonetic && rowPlayable(row))
        set = QStringLiteral("IPAAudio");
    const auto it = m_styles.constFind(set);
    return it == m_styles.constEnd() ? nullptr : &it.value();
}

QVariant WordGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_words.size())
        return QVariant();
    const int r = index.row(), c = index.column();
    switch (role) {
    case Qt::DisplayRole:
        // The view breaks lines at LF; a lone CR would show as a box.
        return c == gcPhonetic ? QString(cell(r, c)).replace(kCrLf, QStringLiteral("\n")) : cell(r, c);
    case Qt::EditRole:
        return cell(r, c);
    case Qt::FontRole:
        if (const GridStyleSet *s = cellStyle(r, c))
            return s->font;
        return m_gridFont;
    case Qt::ForegroundRole:
        if (const GridStyleSet *s = cellStyle(r, c); s && s->fore.isValid())
            return s->fore;
        return QVariant();
    case Qt::BackgroundRole:
        if (const GridStyleSet *s = cellStyle(r, c); s && s->back.isValid())
            return s->back;
        return QVariant();
    case Qt::TextAlignmentRole:
        // Every cell is left-aligned and vertically centred.
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return QVariant();
    }
}

QVariant WordGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return columnCaption(section);
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return QString(); // plain row selectors
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags WordGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Cells are editable only in edit mode, and never in the sound file or button columns.
    if (m_editable && index.column() != gcWavFile && index.column() != gcEditWavButton)
        f |= Qt::ItemIsEditable;
    return f;
}

void WordGridModel::setEditable(bool editable)
{
    m_editable = editable;
    // Every cell is refreshed so that views fetch the new flags.
    if (!m_words.isEmpty())
        emit dataChanged(index(0, 0), index(m_words.size() - 1, kWordGridColumnCount - 1));
}

bool WordGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Refused for roles other than edit, for rows out of range and for the button column.
    if (!index.isValid() || role != Qt::EditRole || index.row() >= m_words.size() ||
        index.column() >= kWordGridColumnCount - 1)
        return false;
    QString text = withoutControlChars(value.toString());
    if (index.column() == gcPhonetic) {
        // Editors give LF; the cell keeps the two-line form with CR LF.
        text.replace(kCrLf, QStringLiteral("\n")).replace(QLatin1Char('\n'), kCrLf);
        m_hasLineBreak = m_hasLineBreak || text.contains(kCrLf);
    }
    if (index.column() == gcWavFile)
        playableAt(index.row()) = -1;
    row(index.row()); // read first: the other cells keep their text
    int &at = readAt(index.row());
    if (at < 0) { // its node is gone: the row is held here from now on
        m_read.push_back(GridRow{});
        at = int(m_read.size()) - 1;
    }
    // The edited cell is written into the row's m_read slot, which is held from now on.
    m_read[size_t(at)][index.column()] = text;
    emit dataChanged(index, index);
    return true;
}
