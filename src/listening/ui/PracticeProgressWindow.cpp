/*
 * Shows a learner's practice progress for one chart, consonants or vowels, read from the practice
 * ledger kept in the test history. showChart loads the ledger and the chart's sounds, then fills
 * the sound table, the summary, the daily accuracy plot and the list of what the scheduler would
 * pick next. It keeps the symbols and days it computed, so that exportCsv writes the chart last
 * shown. The chart combo and showChart call each other, so changing either reloads the window
 * once.
 */
#include "listening/ui/PracticeProgressWindow.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "foundation/WholeFileWrite.h"
#include "listening/PracticeLedger.h"
#include "listening/PracticeScheduler.h"
#include "listening/PracticeStore.h"
#include "listening/TestHistory.h"

// When set, it is asked for the export file instead of the file dialog; an empty answer cancels
// the export.
std::function<QString(QWidget *)> PracticeProgressWindow::chooseExportFile;

void AccuracyPlot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The margins leave room for the percent labels on the left and the date labels below.
    const QRect area = rect().adjusted(40, 10, -10, -24);
    p.fillRect(rect(), palette().color(QPalette::Base));
    p.setPen(palette().color(QPalette::Mid));
    for (int pct = 0; pct <= 100; pct += 25) {
        // Grid lines at 0, 25, 50, 75 and 100 %, measured up from the bottom of the area.
        const int y = area.bottom() - area.height() * pct / 100;
        p.drawLine(area.left(), y, area.right(), y);
        p.drawText(QRect(0, y - 8, 36, 16), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1%").arg(pct));
    }
    if (m_days.isEmpty()) {
        p.setPen(palette().color(QPalette::Text));
        p.drawText(area, Qt::AlignCenter, QStringLiteral("No answers yet"));
        return;
    }
    const qint64 first = m_days.first().day.toJulianDay(), last = m_days.last().day.toJulianDay();
    // Days are placed by Julian day, so gaps between practice days show as gaps; span is at least
    // 1, so a lone day divides by 1, not 0.
    const double span = std::max<qint64>(1, last - first);
    auto at = [&](const DayProgress &d) {
        // A single day sits in the middle. Otherwise, e.g. days 0, 2 and 4 give span 4, placing
        // the middle day at half the width. An accuracy of 0.5 lands on the 50 % line.
        const double x = m_days.size() == 1 ? area.center().x() : area.left() + area.width() * (d.day.toJulianDay() - first) / span;
        return QPointF(x, area.bottom() - area.height() * d.accuracy());
    };
    QPen line(palette().color(QPalette::Highlight), 2);
    p.setPen(line);
    for (int i = 1; i < m_days.size(); ++i)
        p.drawLine(at(m_days[i - 1]), at(m_days[i]));
    p.setBrush(palette().color(QPalette::Highlight));
    for (const DayProgress &d : m_days)
        p.drawEllipse(at(d), 3, 3);
    p.setPen(palette().color(QPalette::Text));
    p.drawText(QRect(area.left(), area.bottom() + 4, 100, 18), Qt::AlignLeft, m_days.first().day.toString(Qt::ISODate));
    // The last date is drawn only when there are several days, so a lone day is not labelled
    // twice.
    if (m_days.size() > 1)
        p.drawText(QRect(area.right() - 100, area.bottom() + 4, 100, 18), Qt::AlignRight, m_days.last().day.toString(Qt::ISODate));
}

PracticeProgressWindow::PracticeProgressWindow(TestHistory &history, QWidget *parent)
    : QDialog(parent), m_history(history)
{
    setObjectName(QStringLiteral("practiceProgressWindow"));
    setWindowTitle(QStringLiteral("Practice Progress"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Chart:")));
    chartCombo = new QComboBox;
    chartCombo->addItem(QStringLiteral("Consonants"), QStringLiteral("Con"));
    chartCombo->addItem(QStringLiteral("Vowels"), QStringLiteral("Vow"));
    top->addWidget(chartCombo);
    summaryLabel = new QLabel;
    top->addWidget(summaryLabel, 1);
    exportButton = new QPushButton(QStringLiteral("&Export CSV..."));
    top->addWidget(exportButton);
    layout->addLayout(top);

    auto *middle = new QHBoxLayout;
    symbolsTable = new QTableWidget(0, 6);
    symbolsTable->setHorizontalHeaderLabels({QStringLiteral("Sound"), QStringLiteral("Asked"), QStringLiteral("Right"),
                                             QStringLiteral("Recall now"), QStringLiteral("Due"), QStringLiteral("State")});
    symbolsTable->verticalHeader()->hide();
    symbolsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    symbolsTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    middle->addWidget(symbolsTable, 3);
    auto *side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral("What to practise next:")));
    nextList = new QListWidget;
    side->addWidget(nextList);
    middle->addLayout(side, 2);
    layout->addLayout(middle, 1);
    layout->addWidget(new QLabel(QStringLiteral("First tries right, per day:")));
    plot = new AccuracyPlot;
    layout->addWidget(plot);

    // Changing the chart reloads everything for it through showChart.
    connect(chartCombo, &QComboBox::currentIndexChanged, this,
            [this] { showChart(chartCombo->currentData().toString()); });
    connect(exportButton, &QPushButton::clicked, this, [this] {
        const QString file = chooseExportFile ? chooseExportFile(this)
                                              : QFileDialog::getSaveFileName(this, QStringLiteral("Export Progress"), QString(),
                                                                             QStringLiteral("CSV files (*.csv)"));
        if (!file.isEmpty())
            exportCsv(file);
    });
    resize(760, 600);
    // The first item added is already current, so this call goes straight to loading.
    showChart(QStringLiteral("Con"));
}

QString PracticeProgressWindow::chart() const { return chartCombo->currentData().toString(); }

void PracticeProgressWindow::showChart(const QString &chart)
{
    const int index = chartCombo->findData(chart);
    if (index >= 0 && index != chartCombo->currentIndex()) {
        // setCurrentIndex emits currentIndexChanged, whose handler calls showChart with the same
        // chart; returning here keeps the loading from running twice.
        chartCombo->setCurrentIndex(index); // comes back here
        return;
    }
    // The ledger is read anew from the history on each call, so answers given since the window
    // opened appear once a chart is shown again.
    const PracticeLedger ledger = PracticeStore(m_history).load();
    const QVector<PracticeSound> sounds
        = PracticeSession::sounds({chart == QLatin1String("Vow") ? QStringLiteral("AllVow") : QStringLiteral("AllCon")});
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    m_symbols = PracticeProgress::symbols(ledger, sounds, now);
    m_days = PracticeProgress::days(ledger, chart);

    // The sounds met first, the least likely to be recalled first among them.
    QVector<SymbolProgress> shown = m_symbols;
    std::stable_sort(shown.begin(), shown.end(), [](const SymbolProgress &a, const SymbolProgress &b) {
        // Sounds asked at least once come before those never asked, the lowest recall first in
        // each group; stable_sort keeps PracticeProgress's order among equals.
        if ((a.asked > 0) != (b.asked > 0))
            return a.asked > 0;
        return a.recall < b.recall;
    });
    symbolsTable->setRowCount(int(shown.size()));
    int met = 0, known = 0;
    for (int r = 0; r < shown.size(); ++r) {
        const SymbolProgress &s = shown[r];
        met += s.asked > 0;
        known += s.state == QLatin1String("known");
        // Recall shows only for sounds asked, e.g. 0.834 as "83 %"; an invalid due time leaves the
        // Due cell empty.
        const QStringList cells = {s.symbol,
                                   QString::number(s.asked),
                                   QString::number(s.right),
                                   s.asked ? QStringLiteral("%1 %").arg(qRound(100 * s.recall)) : QString(),
                                   s.due.isValid() ? QLocale().toString(s.due.toLocalTime(), QLocale::ShortFormat) : QString(),
                                   s.state};
        for (int c = 0; c < cells.size(); ++c)
            symbolsTable->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    // met and known are counted over every sound of the chart, and m_symbols.size() is the same
    // total.
    summaryLabel->setText(QStringLiteral("%1 of %2 sounds met, %3 known").arg(met).arg(m_symbols.size()).arg(known));
    plot->setDays(m_days);

    nextList->clear();
    QVector<PracticeItem> pool;
    // Every sound of the chart is offered to the scheduler as a sound item. The list shows its
    // preview of eight choices as of now, with a discrimination item shown as its two sounds.
    for (const PracticeSound &s : sounds)
        pool.append(PracticeItem::sound(s.chart, s.symbol));
    const PracticeScheduler scheduler(ledger, pool);
    for (const PracticeScheduler::Choice &c : scheduler.preview(now, 8)) {
        const QString what = c.item.kind == PracticeItem::Kind::Discriminate
                                 ? QStringLiteral("%1 / %2").arg(c.item.first(), c.item.second())
                                 : c.item.item;
        nextList->addItem(QStringLiteral("%1  (%2)").arg(what, PracticeScheduler::reasonText(c.reason)));
    }
}

bool PracticeProgressWindow::exportCsv(const QString &file)
{
    QString error;
    // Writes what the last showChart loaded, the chart on show. The error text stays here, and
    // only true or false reaches the caller.
    return writeWholeFile(file, PracticeProgress::csv(m_symbols, m_days), &error);
}
