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
#include "listening/TestSession.h"
#include "listening/TestGroups.h"

std::function<void(const QString &)> TestResultsWindow::PlayHook;

namespace {

constexpr double kSymbolPoints = 14.0;
constexpr int kKindRole = Qt::UserRole;
constexpr int kSourceRole = Qt::UserRole + 1;
constexpr int kSoundsRole = Qt::UserRole + 2;

QFont SymbolFont() { return ChartText::FontFor(ChartText::Face::Chart, kSymbolPoints).font; }

QString SourceCaption(const QString &sKind, const QString &sSource)
{
    if (sKind == TestAnswerRecord::kWordList)
        return QStringLiteral("Word list: %1").arg(sSource);
    const qsizetype i = gaTestGroupNames.indexOf(sSource);
    const QString caption = i >= 0 ? TestGroupCaption(int(i)).remove(QLatin1Char('&')) : sSource;
    return TestGroupChart(sSource) == QLatin1String("Vow") ? caption + QStringLiteral(" (vowels)") : caption;
}

QString Seconds(int ms) { return ms < 0 ? QStringLiteral("–") : QStringLiteral("%1 s").arg(ms / 1000.0, 0, 'f', 1); }

QTableWidgetItem *Cell(const QString &text, const QStringList &sounds, bool symbol = false)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(symbol ? Qt::Alignment(Qt::AlignCenter) : Qt::AlignRight | Qt::AlignVCenter);
    item->setData(kSoundsRole, sounds);
    if (symbol)
        item->setFont(SymbolFont());
    return item;
}

QTableWidget *Table(QWidget *parent)
{
    auto *t = new QTableWidget(parent);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setWordWrap(false);
    t->verticalHeader()->setDefaultSectionSize(QFontMetrics(SymbolFont()).height() + 6);
    return t;
}

} // namespace

TestResultsWindow::TestResultsWindow(TestHistory &history, QWidget *parent) : QDialog(parent), m_history(history)
{
    setWindowTitle(QStringLiteral("Test Results"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    resize(900, 660);

    cboSource = new QComboBox(this);
    cboSource->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    chkLastRun = new QCheckBox(QStringLiteral("&Last test only"), this);
    lblSummary = new QLabel(this);
    lblSummary->setWordWrap(true);

    grdSymbols = Table(this);
    grdSymbols->setColumnCount(5);
    grdSymbols->setHorizontalHeaderLabels({QStringLiteral("Sound"), QStringLiteral("Asked"), QStringLiteral("Right"),
                                           QStringLiteral("Wrong"), QStringLiteral("Median time")});
    grdSymbols->verticalHeader()->hide();
    grdSymbols->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdSymbols->horizontalHeader()->setStretchLastSection(true);

    lstConfusions = new QListWidget(this);
    lstConfusions->setFont(ChartText::FontFor(ChartText::Face::Chart, ChartText::kChartPoints).font);
    lstConfusions->setWordWrap(true);

    grdConfusion = Table(this);
    grdConfusion->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdConfusion->horizontalHeader()->setDefaultSectionSize(QFontMetrics(SymbolFont()).horizontalAdvance(QStringLiteral("000")) + 8);
    grdConfusion->horizontalHeader()->setMinimumSectionSize(16);

    auto *source = new QLabel(QStringLiteral("&Test:"), this);
    source->setBuddy(cboSource);
    lblSymbols = new QLabel(this);
    lblConfusions = new QLabel(this);
    lblTable = new QLabel(this);
    QLabel *symbols = lblSymbols, *words = lblConfusions, *table = lblTable;
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto *grid = new QGridLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(source);
    top->addWidget(cboSource);
    top->addSpacing(12);
    top->addWidget(chkLastRun);
    top->addStretch();
    grid->addLayout(top, 0, 0, 1, 2);
    grid->addWidget(lblSummary, 1, 0, 1, 2);
    grid->addWidget(symbols, 2, 0);
    grid->addWidget(words, 2, 1);
    grid->addWidget(grdSymbols, 3, 0);
    grid->addWidget(lstConfusions, 3, 1);
    grid->addWidget(table, 4, 0, 1, 2);
    grid->addWidget(grdConfusion, 5, 0, 1, 2);
    grid->addWidget(buttons, 6, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    grid->setRowStretch(5, 1);

    connect(cboSource, &QComboBox::activated, this, [this] { Refresh(); });
    connect(chkLastRun, &QCheckBox::toggled, this, [this] { Refresh(); });
    const auto play = [this](QTableWidgetItem *item) {
        if (item)
            PlayInTurn(item->data(kSoundsRole).toStringList());
    };
    connect(grdSymbols, &QTableWidget::itemClicked, this, play);
    connect(grdConfusion, &QTableWidget::itemClicked, this, play);
    connect(lstConfusions, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { PlayInTurn(item->data(kSoundsRole).toStringList()); });
}

void TestResultsWindow::ShowSource(const QString &sKind, const QString &sSource, const QDateTime &run)
{
    m_run = run;
    FillSources(sKind, sSource);
    const QSignalBlocker block(chkLastRun);
    chkLastRun->setEnabled(run.isValid());
    chkLastRun->setChecked(run.isValid());
    Refresh();
}

void TestResultsWindow::FillSources(const QString &sKind, const QString &sSource)
{
    cboSource->clear();
    for (const QString &kind : {TestAnswerRecord::kChart, TestAnswerRecord::kWordList}) {
        QStringList sources = m_history.Sources(kind);
        if (kind == sKind && !sSource.isEmpty() && !sources.contains(sSource))
            sources.prepend(sSource);
        for (const QString &s : sources) {
            cboSource->addItem(SourceCaption(kind, s));
            cboSource->setItemData(cboSource->count() - 1, kind, kKindRole);
            cboSource->setItemData(cboSource->count() - 1, s, kSourceRole);
            if (kind == sKind && s == sSource)
                cboSource->setCurrentIndex(cboSource->count() - 1);
        }
    }
}

QString TestResultsWindow::Kind() const { return cboSource->currentData(kKindRole).toString(); }

QString TestResultsWindow::Source() const { return cboSource->currentData(kSourceRole).toString(); }

void TestResultsWindow::Refresh()
{
    QVector<TestAnswerRecord> answers = Source().isEmpty() ? QVector<TestAnswerRecord>() : m_history.Read(Kind(), Source());
    const bool lastRun = chkLastRun->isChecked() && m_run.isValid();
    if (lastRun)
        answers.removeIf([this](const TestAnswerRecord &r) { return r.RunStarted != m_run; });
    m_tally = TestTally(answers);

    // Typed words are tallied per word and per symbol of the words.
    const bool typed = m_tally.Typed || Kind() == TestAnswerRecord::kWordList;
    lblSymbols->setText(typed ? QStringLiteral("Each word") : QStringLiteral("Each sound"));
    lblConfusions->setText(typed ? QStringLiteral("Most often confused symbols (click to hear a word)")
                                 : QStringLiteral("Most often confused (click to hear both)"));
    lblTable->setText(typed ? QStringLiteral("Symbol heard (rows) and symbol written (columns); – counts symbols left out")
                            : QStringLiteral("Sound heard (rows) and sound chosen (columns); – counts no answer in time"));
    grdSymbols->setHorizontalHeaderItem(0, new QTableWidgetItem(typed ? QStringLiteral("Word") : QStringLiteral("Sound")));

    if (answers.isEmpty()) {
        lblSummary->setText(Source().isEmpty() ? QStringLiteral("No test answers have been kept yet.")
                                               : QStringLiteral("No answers for this test yet."));
    } else {
        const QLocale l;
        const QString from = l.toString(answers.first().Time.toLocalTime(), QLocale::ShortFormat);
        const QString to = l.toString(answers.last().Time.toLocalTime(), QLocale::ShortFormat);
        lblSummary->setText(QStringLiteral("%1 %2 %3, %4.")
                                .arg(answers.size())
                                .arg(answers.size() == 1 ? QStringLiteral("answer") : QStringLiteral("answers"))
                                .arg(lastRun ? QStringLiteral("in the last test") : QStringLiteral("in all"))
                                .arg(from == to ? QStringLiteral("on ") + from : QStringLiteral("from %1 to %2").arg(from, to)));
    }
    if (m_tally.Typed)
        lblSummary->setText(lblSummary->text() +
                            QStringLiteral("\nWords right: %1 of %2. Symbols right: %3 of %4.")
                                .arg(m_tally.WordsRight)
                                .arg(m_tally.WordsAsked)
                                .arg(m_tally.SymbolsRight)
                                .arg(m_tally.SymbolsAsked));
    if (!m_history.LastError().isEmpty())
        lblSummary->setText(lblSummary->text() + QLatin1Char('\n') + m_history.LastError());

    setUpdatesEnabled(false);
    FillSymbols();
    FillConfusionWords();
    FillConfusionTable();
    setUpdatesEnabled(true);
}

void TestResultsWindow::FillSymbols()
{
    grdSymbols->clearContents();
    grdSymbols->setRowCount(int(m_tally.Symbols.size()));
    QHash<QString, QString> mostConfused; // item -> the sound it is most often taken for
    for (const ConfusionCount &c : m_tally.Confusions)
        if (!mostConfused.contains(c.Played))
            mostConfused.insert(c.Played, c.ChosenSound);
    for (int r = 0; r < m_tally.Symbols.size(); ++r) {
        const SymbolTally &s = m_tally.Symbols[r];
        QStringList sounds{s.ItemSound};
        if (!m_tally.Typed && mostConfused.contains(s.Item))
            sounds << mostConfused.value(s.Item);
        grdSymbols->setItem(r, 0, Cell(s.Item, sounds, true));
        grdSymbols->setItem(r, 1, Cell(QString::number(s.Asked), sounds));
        grdSymbols->setItem(r, 2, Cell(QString::number(s.Right), sounds));
        grdSymbols->setItem(r, 3, Cell(QString::number(s.Wrong), sounds));
        grdSymbols->setItem(r, 4, Cell(Seconds(s.MedianMs), sounds));
    }
}

void TestResultsWindow::FillConfusionWords()
{
    lstConfusions->clear();
    const QString kind = Kind();
    for (const ConfusionCount &c : m_tally.Confusions) {
        QString text = TestTally::InWords(c, kind);
        text[0] = text[0].toUpper();
        auto *item = new QListWidgetItem(text, lstConfusions);
        item->setData(kSoundsRole, QStringList{c.PlayedSound, c.ChosenSound});
    }
    if (m_tally.Confusions.isEmpty() && !m_tally.Symbols.isEmpty())
        new QListWidgetItem(m_tally.Typed ? QStringLiteral("No confusions: every symbol heard was written.")
                                          : QStringLiteral("No confusions: every answer was right or missing."),
                            lstConfusions);
}

void TestResultsWindow::FillConfusionTable()
{
    grdConfusion->clear();
    // The rows are the symbols heard: a chart's sounds played, or the
    // symbols of the words asked.
    const int played = int(m_tally.Typed ? m_tally.Table.size() : m_tally.Symbols.size());
    const int chosen = int(m_tally.Axis.size());
    grdConfusion->setRowCount(played);
    grdConfusion->setColumnCount(played ? chosen + 1 : 0);
    const QColor right(0xD8, 0xF0, 0xD8);
    const QColor wrong(0xF8, 0xD8, 0xD0);
    for (int c = 0; c <= chosen && played; ++c) {
        auto *h = new QTableWidgetItem(c < chosen ? m_tally.Axis[c] : QStringLiteral("–"));
        h->setFont(SymbolFont());
        grdConfusion->setHorizontalHeaderItem(c, h);
    }
    for (int r = 0; r < played; ++r) {
        auto *h = new QTableWidgetItem(m_tally.Axis[r]);
        h->setFont(SymbolFont());
        grdConfusion->setVerticalHeaderItem(r, h);
        for (int c = 0; c <= chosen; ++c) {
            const int n = m_tally.Table[r][c];
            if (n == 0)
                continue;
            QStringList sounds{m_tally.AxisSounds[r]};
            if (!m_tally.Typed && c != r && c < chosen)
                sounds << m_tally.AxisSounds[c]; // a typed symbol has no sound of its own: the word plays
            QTableWidgetItem *item = Cell(QString::number(n), sounds);
            item->setTextAlignment(Qt::AlignCenter);
            item->setBackground(c == r ? right : wrong);
            grdConfusion->setItem(r, c, item);
        }
    }
}

void TestResultsWindow::PlayInTurn(const QStringList &files)
{
    if (gWaveDevice && !gWaveDevice->Tag.isEmpty())
        return; // something else owns the device
    if (gWaveDevice)
        gWaveDevice->Tag.Set();
    for (const QString &f : files) {
        if (f.isEmpty())
            continue;
        if (PlayHook) {
            PlayHook(f);
            continue;
        }
        if (gWaveDevice)
            gWaveDevice->Wait = true; // the second waits for the first to end
        PlayWaveFile(f);
    }
    if (gWaveDevice)
        gWaveDevice->Tag.clear();
}
