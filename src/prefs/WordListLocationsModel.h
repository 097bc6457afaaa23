#pragma once
// The rows of the preferences' word list locations: title (edited in place)
// and file. A title edit is handed to a check first; refused, it is undone.
#include <QAbstractTableModel>
#include <functional>

#include "wordlists/WordListCatalogue.h"

class WordListLocationsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit WordListLocationsModel(QObject *parent = nullptr);

    const WordListTable &rows() const { return m_rows; }
    WordListTable &mutableRows() { return m_rows; } // call rowsChanged after
    void setRows(WordListTable rows);
    void rowsChanged();
    int addRow(const QString &title, const QString &path);
    void removeLocation(int row);

    // Asked before a typed title is taken; false keeps the old one.
    std::function<bool(int row, const QString &title)> beforeRetitle;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    WordListTable m_rows;
};
