#include "wordlists/WordGridModel.h"
#include "wordlists/XmlEntities.h"

#include "foundation/ApplicationContext.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {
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
    return col >= 0 && col < kWordGridColumnCount ? QString::fromLatin1(kCaptions[col]) : QString();
}

QString WordGridModel::columnName(int col)
{
    return col >= 0 && col < kWordGridColumnCount ? QString::fromLatin1(kNames[col]) : QString();
}

int WordGridModel::columnByName(const QString &name)
{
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
    r[gcPhonetic] = w[wfPitch].isEmpty() ? w[wfPhonetic] : w[wfPitch] + kCrLf + w[wfPhonetic];
    r[gcOrtho] = w[wfOrthographic];
    r[gcGloss] = w[wfGloss];
    r[gcDialect] = w[wfDialect];
    r[gcWavFile] = w[wfSoundFile].toLower();
    r[gcGraphicFile] = w[wfGraphicFile];
    return r;
}

void WordGridModel::setRows(QVector<GridRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_playable.fill(-1, m_rows.size());
    m_hasLineBreak = false;
    for (const GridRow &r : m_rows)
        if (r[gcPhonetic].contains(kCrLf)) {
            m_hasLineBreak = true;
            break;
        }
    endResetModel();
}

void WordGridModel::clear() { setRows({}); }

QString WordGridModel::cell(int row, int col) const
{
    if (row < 0 || row >= m_rows.size() || col < 0 || col >= kWordGridColumnCount - 1)
        return QString();
    return m_rows[row][col];
}

void WordGridModel::setSoundPath(const QString &path)
{
    m_soundPath = path;
    m_playable.fill(-1, m_rows.size());
    m_folderNames.reset();
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, gcPhonetic), index(m_rows.size() - 1, gcPhonetic));
}

QString WordGridModel::rowSoundFile(int row) const { return joinPath(m_soundPath, cell(row, gcWavFile)); }

bool WordGridModel::rowPlayable(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return false;
    qint8 &p = m_playable[row];
    if (p < 0) {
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
    int n = 0;
    for (int i = 0; i < m_rows.size(); ++i)
        n += rowPlayable(i) ? 1 : 0;
    return n;
}

QFont WordGridModel::columnFont(int col) const
{
    const QString set = columnStyleSet(col);
    return set.isEmpty() || !m_styles.contains(set) ? m_gridFont : m_styles.value(set).font;
}

void WordGridModel::stylesChanged()
{
    emit headerDataChanged(Qt::Horizontal, 0, kWordGridColumnCount - 1);
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows.size() - 1, kWordGridColumnCount - 1));
}

int WordGridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows.size(); }

int WordGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kWordGridColumnCount;
}

const GridStyleSet *WordGridModel::cellStyle(int row, int col) const
{
    QString set = columnStyleSet(col);
    if (col == gcPhonetic && rowPlayable(row))
        set = QStringLiteral("IPAAudio");
    const auto it = m_styles.constFind(set);
    return it == m_styles.constEnd() ? nullptr : &it.value();
}

QVariant WordGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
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
    if (m_editable && index.column() != gcWavFile && index.column() != gcEditWavButton)
        f |= Qt::ItemIsEditable;
    return f;
}

void WordGridModel::setEditable(bool editable)
{
    m_editable = editable;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows.size() - 1, kWordGridColumnCount - 1));
}

bool WordGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= m_rows.size() ||
        index.column() >= kWordGridColumnCount - 1)
        return false;
    QString text = withoutControlChars(value.toString());
    if (index.column() == gcPhonetic) {
        // Editors give LF; the cell keeps the two-line form with CR LF.
        text.replace(kCrLf, QStringLiteral("\n")).replace(QLatin1Char('\n'), kCrLf);
        m_hasLineBreak = m_hasLineBreak || text.contains(kCrLf);
    }
    if (index.column() == gcWavFile)
        m_playable[index.row()] = -1;
    m_rows[index.row()][index.column()] = text;
    emit dataChanged(index, index);
    return true;
}
