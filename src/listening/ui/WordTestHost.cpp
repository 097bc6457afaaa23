/*
 * Adapts the word list window to the WordTestList interface that the word test uses. Categories
 * are the category tree's top-level items, numbered from 1. Rows, transcriptions and sound files
 * come from the grid's model, and playback goes through the window's play(0). The whole list's
 * transcriptions are read from the document instead of the grid.
 */
#include "listening/ui/WordTestHost.h"

#include "wordlists/WordListDocument.h"
#include "wordlists/ui/WordGrid.h"
#include "wordlists/ui/WordListWindow.h"

#include <QTreeWidget>

QString WordTestHost::listTitle() const { return m_w.m_title; }

int WordTestHost::categoryCount() const { return m_w.categoryTree->topLevelItemCount(); }

int WordTestHost::shownCategory() const
{
    QTreeWidgetItem *node = m_w.currentNode();
    // Positions count from 1, so the first top-level item gives 1. No current node gives 0. So
    // does a current node that is not top-level, because indexOfTopLevelItem returns -1 for it.
    return node ? m_w.categoryTree->indexOfTopLevelItem(node) + 1 : 0;
}

void WordTestHost::showCategory(int position)
{
    // Position 0, or one past the count, finds no item, so the call changes nothing.
    QTreeWidgetItem *node = m_w.categoryTree->topLevelItem(position - 1);
    if (!node)
        return;
    m_w.categoryTree->setCurrentItem(node);
    m_w.showCategory(node); // nothing more when selecting it showed it already
}

QString WordTestHost::categoryName(int position) const
{
    QTreeWidgetItem *node = m_w.categoryTree->topLevelItem(position - 1);
    return node ? node->text(0) : QString();
}

int WordTestHost::rowCount() const { return m_w.grid->model->rowCount(); }

bool WordTestHost::rowPlayable(int row) const { return m_w.grid->model->rowPlayable(row); }

QString WordTestHost::transcription(int row) const { return m_w.grid->model->cell(row, gcPhonetic); }

QString WordTestHost::soundFile(int row) const { return m_w.grid->model->rowSoundFile(row); }

void WordTestHost::makeCurrent(int row)
{
    // Play(0) plays the selected rows when there are any: only the word asked may play.
    m_w.grid->clearSelection();
    m_w.grid->setCurrentRow(row);
}

void WordTestHost::playCurrent() { m_w.play(0); }

QStringList WordTestHost::allTranscriptions() const
{
    QStringList cells;
    const WordListDocument *doc = m_w.document();
    if (!doc)
        return cells;
    // Every category of the document is read, not just the one on show. A category whose words
    // come back empty-handed is skipped. Each cell is converted as the grid would show it.
    for (const QString &name : doc->categoryNames())
        if (const std::optional<WordTable> words = doc->wordsInCategory(name))
            for (const WordRecord &w : *words)
                cells << WordGridModel::rowFromWord(w)[gcPhonetic];
    return cells;
}
