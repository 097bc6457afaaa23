#include "wordlists/ui/clsWordTestHost.h"

#include "wordlists/clsXMLWordList.h"
#include "wordlists/ui/clsWordGrid.h"
#include "wordlists/ui/frmWordList.h"

#include <QTreeWidget>

QString clsWordTestHost::ListTitle() const { return m_w.msTitle; }

int clsWordTestHost::CategoryCount() const { return m_w.tvSections->topLevelItemCount(); }

int clsWordTestHost::ShownCategory() const
{
    QTreeWidgetItem *node = m_w.CurrentNode();
    return node ? m_w.tvSections->indexOfTopLevelItem(node) + 1 : 0;
}

void clsWordTestHost::ShowCategory(int iPosition)
{
    QTreeWidgetItem *node = m_w.tvSections->topLevelItem(iPosition - 1);
    if (!node)
        return;
    m_w.tvSections->setCurrentItem(node);
    m_w.ShowCategory(node); // nothing more when selecting it showed it already
}

QString clsWordTestHost::CategoryName(int iPosition) const
{
    QTreeWidgetItem *node = m_w.tvSections->topLevelItem(iPosition - 1);
    return node ? node->text(0) : QString();
}

int clsWordTestHost::RowCount() const { return m_w.ssGrid->Model->rowCount(); }

bool clsWordTestHost::RowPlayable(int iRow) const { return m_w.ssGrid->Model->RowPlayable(iRow); }

QString clsWordTestHost::Transcription(int iRow) const { return m_w.ssGrid->Model->Cell(iRow, gcPhonetic); }

QString clsWordTestHost::SoundFile(int iRow) const { return m_w.ssGrid->Model->RowSoundFile(iRow); }

void clsWordTestHost::MakeCurrent(int iRow)
{
    // Play(0) plays the selected rows when there are any: only the word asked may play.
    m_w.ssGrid->ClearSelection();
    m_w.ssGrid->SetCurrentRow(iRow);
}

void clsWordTestHost::PlayCurrent() { m_w.Play(0); }

QStringList clsWordTestHost::AllTranscriptions() const
{
    QStringList cells;
    const clsXMLWordList *doc = m_w.Document();
    if (!doc)
        return cells;
    for (const QString &name : doc->CategoryNames())
        if (const std::optional<WordTable> words = doc->WordsInCategory(name))
            for (const WordRecord &w : *words)
                cells << clsWordGridModel::RowFromWord(w)[gcPhonetic];
    return cells;
}
