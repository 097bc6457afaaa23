/*
 * Shows a TestHistory as a results dialog, all drawn from one TestTally. It has a combo of every
 * kept source of both kinds, a per-item table, a list of confusions and a matrix of heard against
 * chosen. showSource sets the run and the source and calls refresh; refresh builds the tally
 * again, optionally limited to the last run, and refills the three views. Every cell and list item
 * carries sample files in kSoundsRole, and a click plays them one after another through
 * playInTurn.
 */
#include "listening/ui/TestResultsWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include "audio/WaveDevice.h"
#include "charts/ChartText.h"
#include "listening/TestHistory.h"
#include "listening/TestGroups.h"

// When set, it replaces playWaveFile for the clicked samples.
std::function<void(const QString &)> TestResultsWindow::playHook;

namespace {

constexpr double kSymbolPoints = 14.0;
// Three separate data roles: kind and source on combo items, sample files on table and list items.
constexpr int kKindRole = Qt::UserRole;
constexpr int kSourceRole = Qt::UserRole + 1;
constexpr int kSoundsRole = Qt::UserRole + 2;

QFont symbolFont() { return ChartText::fontFor(ChartText::Face::Chart, kSymbolPoints).font; }

// A word list shows as "Word list: name". A known group shows its caption without '&', and an
// unknown source shows as it is. Groups on the vowel chart get " (vowels)".
QString sourceCaption(const QString &kind, const QString &source)
{
    if (kind == TestAnswerRecord::kWordList)
        return QStringLiteral("Word list: %1").arg(source);
    const qsizetype i = testGroupNames().indexOf(source);
    const QString caption = i >= 0 ? testGroupCaption(int(i)).remove(QLatin1Char('&')) : source;
    return testGroupChart(source) == QLatin1String("Vow") ? caption + QStringLiteral(" (vowels)") : caption;
}

// A negative time shows a dash; otherwise seconds with one decimal, so 2400 becomes "2.4 s".
QString seconds(int ms) { return ms < 0 ? QStringLiteral("–") : QStringLiteral("%1 s").arg(ms / 1000.0, 0, 'f', 1); }

// Cells can be selected but not edited. Symbol cells are centred in the chart font, numbers are
// right-aligned, and every cell carries the sounds, so a click anywhere in a row plays.
QTableWidgetItem *cell(const QString &text, const QStringList &sounds, bool symbol = false)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(symbol ? Qt::Alignment(Qt::AlignCenter) : Qt::AlignRight | Qt::AlignVCenter);
    item->setData(kSoundsRole, sounds);
    if (symbol)
        item->setFont(symbolFont());
    return item;
}

QTableWidget *table(QWidget *parent)
{
    auto *t = new QTableWidget(parent);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setWordWrap(false);
    // Rows are the symbol font's height plus 6 pixels.
    t->verticalHeader()->setDefaultSectionSize(QFontMetrics(symbolFont()).height() + 6);
    return t;
}

} // namespace

TestResultsWindow::TestResultsWindow(TestHistory &history, QWidget *parent) : QDialog(parent), m_history(history)
{
    setWindowTitle(QStringLiteral("Test Results"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    resize(900, 660);

    sourceCombo = new QComboBox(this);
    sourceCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lastRunCheckBox = new QCheckBox(QStringLiteral("&Last test only"), this);
    summaryLabel = new QLabel(this);
    summaryLabel->setWordWrap(true);

    symbolsTable = table(this);
    symbolsTable->setColumnCount(5);
    symbolsTable->setHorizontalHeaderLabels({QStringLiteral("Sound"), QStringLiteral("Asked"), QStringLiteral("Right"),
                                           QStringLiteral("Wrong"), QStringLiteral("Median time")});
    symbolsTable->verticalHeader()->hide();
    symbolsTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    symbolsTable->horizontalHeader()->setStretchLastSection(true);

    confusionsList = new QListWidget(this);
    confusionsList->setFont(ChartText::fontFor(ChartText::Face::Chart, ChartText::kChartPoints).font);
    confusionsList->setWordWrap(true);

    confusionTable = table(this);
    confusionTable->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Matrix columns fit three digits in the symbol font plus 8 pixels.
    confusionTable->horizontalHeader()->setDefaultSectionSize(QFontMetrics(symbolFont()).horizontalAdvance(QStringLiteral("000")) + 8);
    confusionTable->horizontalHeader()->setMinimumSectionSize(16);

    auto *source = new QLabel(QStringLiteral("&Test:"), this);
    source->setBuddy(sourceCombo);
    symbolsLabel = new QLabel(this);
    confusionsLabel = new QLabel(this);
    tableLabel = new QLabel(this);
    QLabel *symbols = symbolsLabel, *words = confusionsLabel, *tableItem = tableLabel;
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto *grid = new QGridLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(source);
    top->addWidget(sourceCombo);
    top->addSpacing(12);
    top->addWidget(lastRunCheckBox);
    top->addStretch();
    grid->addLayout(top, 0, 0, 1, 2);
    grid->addWidget(summaryLabel, 1, 0, 1, 2);
    grid->addWidget(symbols, 2, 0);
    grid->addWidget(words, 2, 1);
    grid->addWidget(symbolsTable, 3, 0);
    grid->addWidget(confusionsList, 3, 1);
    grid->addWidget(tableItem, 4, 0, 1, 2);
    grid->addWidget(confusionTable, 5, 0, 1, 2);
    grid->addWidget(buttons, 6, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    grid->setRowStretch(5, 1);

    // activated fires only on the user's choice, not when fillSources sets the index from code.
    connect(sourceCombo, &QComboBox::activated, this, [this] { refresh(); });
    connect(lastRunCheckBox, &QCheckBox::toggled, this, [this] { refresh(); });
    // One handler serves both tables and ignores a null item.
    const auto play = [this](QTableWidgetItem *item) {
        if (item)
            playInTurn(item->data(kSoundsRole).toStringList());
    };
    connect(symbolsTable, &QTableWidget::itemClicked, this, play);
    connect(confusionTable, &QTableWidget::itemClicked, this, play);
    // The "No confusions" item has no sounds stored, so clicking it plays nothing.
    connect(confusionsList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { playInTurn(item->data(kSoundsRole).toStringList()); });
}

void TestResultsWindow::showSource(const QString &kind, const QString &source, const QDateTime &run)
{
    m_run = run;
    fillSources(kind, source);
    // The blocker stops setChecked from starting a second refresh. The box can be used only when a
    // valid run was given.
    const QSignalBlocker block(lastRunCheckBox);
    lastRunCheckBox->setEnabled(run.isValid());
    lastRunCheckBox->setChecked(run.isValid());
    refresh();
}

// A requested source that has no answers yet is prepended so it can still be selected. The
// matching kind and source become current; if nothing matches, the combo keeps its default.
void TestResultsWindow::fillSources(const QString &kindText, const QString &source)
{
    sourceCombo->clear();
    for (const QString &kind : {TestAnswerRecord::kChart, TestAnswerRecord::kWordList}) {
        QStringList sources = m_history.sources(kind);
        if (kind == kindText && !source.isEmpty() && !sources.contains(source))
            sources.prepend(source);
        for (const QString &s : sources) {
            sourceCombo->addItem(sourceCaption(kind, s));
            sourceCombo->setItemData(sourceCombo->count() - 1, kind, kKindRole);
            sourceCombo->setItemData(sourceCombo->count() - 1, s, kSourceRole);
            if (kind == kindText && s == source)
                sourceCombo->setCurrentIndex(sourceCombo->count() - 1);
        }
    }
}

QString TestResultsWindow::kind() const { return sourceCombo->currentData(kKindRole).toString(); }

QString TestResultsWindow::source() const { return sourceCombo->currentData(kSourceRole).toString(); }

void TestResultsWindow::refresh()
{
    // Counted by the history's database: the window's cost follows the
    // sounds and symbols shown, not the answers kept.
    const bool lastRun = lastRunCheckBox->isChecked() && m_run.isValid();
    // An empty source, as with an empty combo, gives an empty tally.
    m_tally = source().isEmpty() ? TestTally()
                                 : TestTally::fromHistory(m_history, kind(), source(), lastRun ? m_run : QDateTime());

    // Typed words are tallied per word and per symbol of the words.
    const bool typed = m_tally.typed || kind() == TestAnswerRecord::kWordList;
    symbolsLabel->setText(typed ? QStringLiteral("Each word") : QStringLiteral("Each sound"));
    confusionsLabel->setText(typed ? QStringLiteral("Most often confused symbols (click to hear a word)")
                                 : QStringLiteral("Most often confused (click to hear both)"));
    tableLabel->setText(typed ? QStringLiteral("Symbol heard (rows) and symbol written (columns); – counts symbols left out")
                            : QStringLiteral("Sound heard (rows) and sound chosen (columns); – counts no answer in time"));
    symbolsTable->setHorizontalHeaderItem(0, new QTableWidgetItem(typed ? QStringLiteral("Word") : QStringLiteral("Sound")));

    const int answers = m_tally.answers();
    // With answers, the summary gives the count, the scope and the span in local short format.
    // Equal ends collapse to one date, so 12 answers within the same minute read "12 answers in
    // all, on …".
    if (answers == 0) {
        summaryLabel->setText(source().isEmpty() ? QStringLiteral("No test answers have been kept yet.")
                                               : QStringLiteral("No answers for this test yet."));
    } else {
        const QLocale l;
        const QString from = l.toString(m_tally.firstTime().toLocalTime(), QLocale::ShortFormat);
        const QString to = l.toString(m_tally.lastTime().toLocalTime(), QLocale::ShortFormat);
        summaryLabel->setText(QStringLiteral("%1 %2 %3, %4.")
                                .arg(answers)
                                .arg(answers == 1 ? QStringLiteral("answer") : QStringLiteral("answers"))
                                .arg(lastRun ? QStringLiteral("in the last test") : QStringLiteral("in all"))
                                .arg(from == to ? QStringLiteral("on ") + from : QStringLiteral("from %1 to %2").arg(from, to)));
    }
    if (m_tally.typed)
        summaryLabel->setText(summaryLabel->text() +
                            QStringLiteral("\nWords right: %1 of %2. Symbols right: %3 of %4.")
                                .arg(m_tally.wordsRight)
                                .arg(m_tally.wordsAsked)
                                .arg(m_tally.symbolsRight)
                                .arg(m_tally.symbolsAsked));
    if (!m_history.lastError().isEmpty())
        summaryLabel->setText(summaryLabel->text() + QLatin1Char('\n') + m_history.lastError());

    // Repainting is paused while the three views are refilled.
    setUpdatesEnabled(false);
    fillSymbols();
    fillConfusionWords();
    fillConfusionTable();
    setUpdatesEnabled(true);
}

void TestResultsWindow::fillSymbols()
{
    symbolsTable->clearContents();
    symbolsTable->setRowCount(int(m_tally.symbols.size()));
    QHash<QString, QString> mostConfused; // item -> the sound it is most often taken for
    // The first confusion listed for each played item is kept.
    for (const ConfusionCount &c : m_tally.confusions)
        if (!mostConfused.contains(c.played))
            mostConfused.insert(c.played, c.chosenSound);
    for (int r = 0; r < m_tally.symbols.size(); ++r) {
        const SymbolTally &s = m_tally.symbols[r];
        QStringList sounds{s.itemSound};
        // In a chart test a row plays its sound and then the sound it was taken for; a typed row
        // plays only its word.
        if (!m_tally.typed && mostConfused.contains(s.item))
            sounds << mostConfused.value(s.item);
        symbolsTable->setItem(r, 0, cell(s.item, sounds, true));
        symbolsTable->setItem(r, 1, cell(QString::number(s.asked), sounds));
        symbolsTable->setItem(r, 2, cell(QString::number(s.right), sounds));
        symbolsTable->setItem(r, 3, cell(QString::number(s.wrong), sounds));
        symbolsTable->setItem(r, 4, cell(seconds(s.medianMs), sounds));
    }
}

void TestResultsWindow::fillConfusionWords()
{
    confusionsList->clear();
    const QString kindText = kind();
    for (const ConfusionCount &c : m_tally.confusions) {
        QString text = TestTally::inWords(c, kindText);
        // The first letter is upper-cased.
        text[0] = text[0].toUpper();
        auto *item = new QListWidgetItem(text, confusionsList);
        item->setData(kSoundsRole, QStringList{c.playedSound, c.chosenSound});
    }
    // The placeholder appears only when there are items but no confusions; an empty tally leaves
    // the list empty.
    if (m_tally.confusions.isEmpty() && !m_tally.symbols.isEmpty())
        new QListWidgetItem(m_tally.typed ? QStringLiteral("No confusions: every symbol heard was written.")
                                          : QStringLiteral("No confusions: every answer was right or missing."),
                            confusionsList);
}

void TestResultsWindow::fillConfusionTable()
{
    confusionTable->clear();
    // The rows are the symbols heard: a chart's sounds played, or the
    // symbols of the words asked.
    const int played = int(m_tally.typed ? m_tally.table.size() : m_tally.symbols.size());
    const int chosen = int(m_tally.axis.size());
    confusionTable->setRowCount(played);
    confusionTable->setColumnCount(played ? chosen + 1 : 0);
    const QColor right(0xD8, 0xF0, 0xD8);
    const QColor wrong(0xF8, 0xD8, 0xD0);
    for (int c = 0; c <= chosen && played; ++c) {
        auto *h = new QTableWidgetItem(c < chosen ? m_tally.axis[c] : QStringLiteral("–"));
        h->setFont(symbolFont());
        confusionTable->setHorizontalHeaderItem(c, h);
    }
    for (int r = 0; r < played; ++r) {
        auto *h = new QTableWidgetItem(m_tally.axis[r]);
        h->setFont(symbolFont());
        confusionTable->setVerticalHeaderItem(r, h);
        for (int c = 0; c <= chosen; ++c) {
            // Each table row holds chosen + 1 counts, the last one for the dash column. Zero
            // counts leave the cell empty.
            const int n = m_tally.table[r][c];
            if (n == 0)
                continue;
            QStringList sounds{m_tally.axisSounds[r]};
            if (!m_tally.typed && c != r && c < chosen)
                sounds << m_tally.axisSounds[c]; // a typed symbol has no sound of its own: the word plays
            QTableWidgetItem *item = cell(QString::number(n), sounds);
            item->setTextAlignment(Qt::AlignCenter);
            // The diagonal, heard equal to chosen, is green and every other count red.
            item->setBackground(c == r ? right : wrong);
            confusionTable->setItem(r, c, item);
        }
    }
}

void TestResultsWindow::playInTurn(const QStringList &files)
{
    // If the device is already tagged, nothing plays. Otherwise the tag is set for the whole
    // sequence and cleared after it.
    if (programWaveDevice() && !programWaveDevice()->tag.isEmpty())
        return; // something else owns the device
    if (programWaveDevice())
        programWaveDevice()->tag.set();
    for (const QString &f : files) {
        if (f.isEmpty())
            continue;
        // The hook plays each file without using the device's wait flag.
        if (playHook) {
            playHook(f);
            continue;
        }
        if (programWaveDevice())
            programWaveDevice()->wait = true; // the second waits for the first to end
        playWaveFile(f);
    }
    if (programWaveDevice())
        programWaveDevice()->tag.clear();
}
