#include "prefs/WordListLocationsModel.h"

#include <QDir>

WordListLocationsModel::WordListLocationsModel(QObject *parent) : QAbstractTableModel(parent) {}

void WordListLocationsModel::setRows(WordListTable rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void WordListLocationsModel::rowsChanged()
{
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows.size() - 1, 1));
}

int WordListLocationsModel::addRow(const QString &title, const QString &path)
{
    const int row = m_rows.size();
    beginInsertRows(QModelIndex(), row, row);
    m_rows.append({title, path});
    endInsertRows();
    return row;
}

void WordListLocationsModel::removeLocation(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

int WordListLocationsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int WordListLocationsModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 2; }

QVariant WordListLocationsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const WordListEntry &e = m_rows[index.row()];
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return index.column() == 0 ? e.title : QDir::toNativeSeparators(e.path);
    if (role == Qt::ToolTipRole && index.column() == 1)
        return e.path;
    return QVariant();
}

QVariant WordListLocationsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return section == 0 ? QStringLiteral("Title") : QStringLiteral("File");
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags WordListLocationsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0)
        f |= Qt::ItemIsEditable;
    return f;
}

bool WordListLocationsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != 0 || role != Qt::EditRole || index.row() >= m_rows.size())
        return false;
    const QString title = value.toString();
    if (title == m_rows[index.row()].title)
        return false;
    if (beforeRetitle && !beforeRetitle(index.row(), title))
        return false;
    m_rows[index.row()].title = title;
    emit dataChanged(index, index);
    return true;
}
