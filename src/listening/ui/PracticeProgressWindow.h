#pragma once
// Progress in practice, for one chart: per sound how well it is known (the
// chance of recall now) and when it is due, the share of first tries right
// per day as a plot, and what practice would ask next. Exports as CSV.
#include <QDialog>
#include <QVector>
#include <functional>

#include "listening/PracticeProgress.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class TestHistory;

// The days' accuracy as a line over the days.
class AccuracyPlot : public QWidget {
public:
    explicit AccuracyPlot(QWidget *parent = nullptr) : QWidget(parent) { setMinimumHeight(140); }
    void setDays(const QVector<DayProgress> &days)
    {
        m_days = days;
        update();
    }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QVector<DayProgress> m_days;
};

class PracticeProgressWindow : public QDialog {
    Q_OBJECT
public:
    PracticeProgressWindow(TestHistory &history, QWidget *parent = nullptr);

    // Reads the history again and shows a chart ("Con" or "Vow").
    void showChart(const QString &chart);
    QString chart() const;
    bool exportCsv(const QString &file);

    // Asks for the CSV file's name; a file dialog unless tests set their own.
    static std::function<QString(QWidget *)> chooseExportFile;

    QComboBox *chartCombo = nullptr;
    QTableWidget *symbolsTable = nullptr;
    AccuracyPlot *plot = nullptr;
    QListWidget *nextList = nullptr;
    QPushButton *exportButton = nullptr;
    QLabel *summaryLabel = nullptr;

private:
    TestHistory &m_history;
    QVector<SymbolProgress> m_symbols;
    QVector<DayProgress> m_days;
};
