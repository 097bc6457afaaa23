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

QString WordGridModel::ColumnCaption(int iCol)
{
    return iCol >= 0 && iCol < kWordGridColumnCount ? QString::fromLatin1(kCaptions[iCol]) : QString();
}

QString WordGridModel::ColumnName(int iCol)
{
    return iCol >= 0 && iCol < kWordGridColumnCount ? QString::fromLatin1(kNames[iCol]) : QString();
}

int WordGridModel::ColumnByName(const QString &sName)
{
    for (int i = 0; i < kWordGridColumnCount; ++i)
        if (sName.compare(QLatin1String(kNames[i]), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString WordGridModel::ColumnStyleSet(int iCol)
{
    return iCol >= 0 && iCol < kWordGridColumnCount ? QString::fromLatin1(kStyleSets[iCol]) : QString();
}

WordGridModel::GridRow WordGridModel::RowFromWord(const WordRecord &w)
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

void WordGridModel::SetRows(QVector<GridRow> rows)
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

void WordGridModel::Clear() { SetRows({}); }

QString WordGridModel::Cell(int iRow, int iCol) const
{
    if (iRow < 0 || iRow >= m_rows.size() || iCol < 0 || iCol >= kWordGridColumnCount - 1)
        return QString();
    return m_rows[iRow][iCol];
}

void WordGridModel::SetSoundPath(const QString &sPath)
{
    m_soundPath = sPath;
    m_playable.fill(-1, m_rows.size());
    m_folderNames.reset();
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, gcPhonetic), index(m_rows.size() - 1, gcPhonetic));
}

QString WordGridModel::RowSoundFile(int iRow) const { return JoinPath(m_soundPath, Cell(iRow, gcWavFile)); }

bool WordGridModel::RowPlayable(int iRow) const
{
    if (iRow < 0 || iRow >= m_rows.size())
        return false;
    qint8 &p = m_playable[iRow];
    if (p < 0) {
        const QString cell = Cell(iRow, gcWavFile).trimmed();
        const QString path = RowSoundFile(iRow);
        if (cell.isEmpty() || cell.contains(QLatin1Char('*')) || cell.contains(QLatin1Char('?'))) {
            p = 0; // wildcards would make the lookup match some other file
        } else if (QFileInfo(path).isFile()) {
            p = FileExists(path) ? 1 : 0;
        } else if (cell.contains(QLatin1Char('/'))) {
            p = FileExists(path) ? 1 : 0;
        } else {
            // Other letter case: one listing of the folder serves every row,
            // and is read again only when the folder changes.
            const QString dir = ResolvePathCase(m_soundPath);
            const QDateTime stamp = QFileInfo(dir).lastModified();
            if (!m_folderNames || stamp != m_folderStamp) {
                m_folderNames.emplace();
                m_folderStamp = stamp;
                if (!dir.isEmpty())
                    for (const QString &n : QDir(dir).entryList(QDir::Files))
                        m_folderNames->insert(n.toLower());
            }
            p = m_folderNames->contains(cell.toLower()) ? 1 : 0;
        }
    }
    return p == 1;
}

int WordGridModel::PlayableCount() const
{
    int n = 0;
    for (int i = 0; i < m_rows.size(); ++i)
        n += RowPlayable(i) ? 1 : 0;
    return n;
}

QFont WordGridModel::ColumnFont(int iCol) const
{
    const QString set = ColumnStyleSet(iCol);
    return set.isEmpty() || !m_styles.contains(set) ? m_gridFont : m_styles.value(set).font;
}

void WordGridModel::StylesChanged()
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

const GridStyleSet *WordGridModel::CellStyle(int iRow, int iCol) const
{
    QString set = ColumnStyleSet(iCol);
    if (iCol == gcPhonetic && RowPlayable(iRow))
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
        return c == gcPhonetic ? QString(Cell(r, c)).replace(kCrLf, QStringLiteral("\n")) : Cell(r, c);
    case Qt::EditRole:
        return Cell(r, c);
    case Qt::FontRole:
        if (const GridStyleSet *s = CellStyle(r, c))
            return s->font;
        return m_gridFont;
    case Qt::ForegroundRole:
        if (const GridStyleSet *s = CellStyle(r, c); s && s->fore.isValid())
            return s->fore;
        return QVariant();
    case Qt::BackgroundRole:
        if (const GridStyleSet *s = CellStyle(r, c); s && s->back.isValid())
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
        return ColumnCaption(section);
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

void WordGridModel::SetEditable(bool bEditable)
{
    m_editable = bEditable;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows.size() - 1, kWordGridColumnCount - 1));
}

bool WordGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= m_rows.size() ||
        index.column() >= kWordGridColumnCount - 1)
        return false;
    QString text = WithoutControlChars(value.toString());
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
