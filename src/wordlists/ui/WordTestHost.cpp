#include "wordlists/ui/WordTestHost.h"

#include "wordlists/WordListDocument.h"
#include "wordlists/ui/WordGrid.h"
#include "wordlists/ui/WordListWindow.h"

#include <QTreeWidget>

QString WordTestHost::ListTitle() const { return m_w.msTitle; }

int WordTestHost::CategoryCount() const { return m_w.tvSections->topLevelItemCount(); }

int WordTestHost::ShownCategory() const
{
    QTreeWidgetItem *node = m_w.CurrentNode();
    return node ? m_w.tvSections->indexOfTopLevelItem(node) + 1 : 0;
}

void WordTestHost::ShowCategory(int iPosition)
{
    QTreeWidgetItem *node = m_w.tvSections->topLevelItem(iPosition - 1);
    if (!node)
        return;
    m_w.tvSections->setCurrentItem(node);
    m_w.ShowCategory(node); // nothing more when selecting it showed it already
}

QString WordTestHost::CategoryName(int iPosition) const
{
    QTreeWidgetItem *node = m_w.tvSections->topLevelItem(iPosition - 1);
    return node ? node->text(0) : QString();
}

int WordTestHost::RowCount() const { return m_w.ssGrid->Model->rowCount(); }

bool WordTestHost::RowPlayable(int iRow) const { return m_w.ssGrid->Model->RowPlayable(iRow); }

QString WordTestHost::Transcription(int iRow) const { return m_w.ssGrid->Model->Cell(iRow, gcPhonetic); }

QString WordTestHost::SoundFile(int iRow) const { return m_w.ssGrid->Model->RowSoundFile(iRow); }

void WordTestHost::MakeCurrent(int iRow)
{
    // Play(0) plays the selected rows when there are any: only the word asked may play.
    m_w.ssGrid->ClearSelection();
    m_w.ssGrid->SetCurrentRow(iRow);
}

void WordTestHost::PlayCurrent() { m_w.Play(0); }

QStringList WordTestHost::AllTranscriptions() const
{
    QStringList cells;
    const WordListDocument *doc = m_w.Document();
    if (!doc)
        return cells;
    for (const QString &name : doc->CategoryNames())
        if (const std::optional<WordTable> words = doc->WordsInCategory(name))
            for (const WordRecord &w : *words)
                cells << WordGridModel::RowFromWord(w)[gcPhonetic];
    return cells;
}
