#pragma once
// The word list window as the word list test sees it: its category tree,
// the grid of the category on show, its playback.
#include "listening/WordTestList.h"

class WordListWindow;

class WordTestHost : public WordTestList {
public:
    explicit WordTestHost(WordListWindow &window) : m_w(window) {}

    QString listTitle() const override;
    int categoryCount() const override;
    int shownCategory() const override;
    void showCategory(int position) override;
    QString categoryName(int position) const override;
    int rowCount() const override;
    bool rowPlayable(int row) const override;
    QString transcription(int row) const override;
    QString soundFile(int row) const override;
    void makeCurrent(int row) override;
    void playCurrent() override;
    QStringList allTranscriptions() const override;

private:
    WordListWindow &m_w;
};
