#pragma once
// What the history says about the learner, for one test group or word list:
// per item asked (a sound, or a word), right, wrong and median time; the
// played x chosen table (of symbols, for a word list); the confusions in
// words, most frequent first. Clicking a row plays the
// two sounds one after the other.
#include <QDateTime>
#include <QDialog>
#include <functional>

#include "listening/TestTally.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QTableWidget;
class TestHistory;

class TestResultsWindow : public QDialog {
    Q_OBJECT
public:
    explicit TestResultsWindow(TestHistory &history, QWidget *parent = nullptr);

    // Shows a source's answers; with a run given, those of that run first
    // (the learner can widen it to all of them).
    void showSource(const QString &kind, const QString &source, const QDateTime &run = QDateTime());
    // Reads the history again for the shown source.
    void refresh();

    const TestTally &tally() const { return m_tally; }

    QComboBox *sourceCombo = nullptr;
    QCheckBox *lastRunCheckBox = nullptr;
    QLabel *summaryLabel = nullptr;
    QTableWidget *symbolsTable = nullptr;
    QListWidget *confusionsList = nullptr;
    QTableWidget *confusionTable = nullptr;
    QLabel *symbolsLabel = nullptr;
    QLabel *confusionsLabel = nullptr;
    QLabel *tableLabel = nullptr;

    // Where the sounds go (tests listen in); the wave device by default.
    static std::function<void(const QString &)> playHook;

private:
    void fillSources(const QString &kind, const QString &source);
    void fillSymbols();
    void fillConfusionTable();
    void fillConfusionWords();
    void playInTurn(const QStringList &files);
    QString kind() const;
    QString source() const;

    TestHistory &m_history;
    TestTally m_tally;
    QDateTime m_run;
};
