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

    const WordListTable &Rows() const { return m_rows; }
    WordListTable &MutableRows() { return m_rows; } // call RowsChanged after
    void SetRows(WordListTable rows);
    void RowsChanged();
    int AddRow(const QString &sTitle, const QString &sPath);
    void RemoveRow(int iRow);

    // Asked before a typed title is taken; false keeps the old one.
    std::function<bool(int iRow, const QString &sTitle)> BeforeRetitle;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    WordListTable m_rows;
};
