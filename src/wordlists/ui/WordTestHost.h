#pragma once
// The word list window as the word list test sees it: its category tree,
// the grid of the category on show, its playback.
#include "listening/WordTestList.h"

class WordListWindow;

class WordTestHost : public WordTestList {
public:
    explicit WordTestHost(WordListWindow &window) : m_w(window) {}

    QString ListTitle() const override;
    int CategoryCount() const override;
    int ShownCategory() const override;
    void ShowCategory(int iPosition) override;
    QString CategoryName(int iPosition) const override;
    int RowCount() const override;
    bool RowPlayable(int iRow) const override;
    QString Transcription(int iRow) const override;
    QString SoundFile(int iRow) const override;
    void MakeCurrent(int iRow) override;
    void PlayCurrent() override;
    QStringList AllTranscriptions() const override;

private:
    WordListWindow &m_w;
};
