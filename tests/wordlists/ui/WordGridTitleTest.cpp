// Titles in the word grid too long for their place: the category's caption
// and the column titles are cut at a whole letter with an ellipsis and show
// whole in a tooltip; the edit mode still gets the whole caption.
#include "WordListWindowFixture.h"

#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

namespace {

class WordGridTitle : public WordListWindowTest {};

const QString kLongCategory =
    QStringLiteral("Vowels Before Voiceless Plosives and Fricatives in the Northern and Midland Dialects of England");

} // namespace

TEST_F(WordGridTitle, ALongCategoryCaptionIsCutWithAnEllipsisAndShownWhole)
{
    writeList(makeWordList(QStringLiteral("Sounds"), {{kLongCategory, {{"", "pɪt", "pit", "pit.wav"}}},
                                                      {QStringLiteral("Short"), {{"", "pɛt", "pet", "PET.WAV"}}}}));
    frame->resize(683, 384); // a 1366x768 screen at scale 2
    WordListWindow *w = open();
    ASSERT_TRUE(w);
    showCategory(kLongCategory);
    QCoreApplication::processEvents();
    QLabel *bar = w->grid->captionBar;
    const QString shown = bar->text();
    ASSERT_GT(bar->fontMetrics().horizontalAdvance(kLongCategory), bar->contentsRect().width()) << "fits: no test";
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << "cut without an ellipsis: " << shown.toStdString();
    EXPECT_LE(bar->fontMetrics().horizontalAdvance(shown), bar->contentsRect().width()) << "cut mid-letter";
    EXPECT_EQ(bar->toolTip(), kLongCategory);
    EXPECT_EQ(w->grid->caption(), kLongCategory) << "the whole caption for whoever asks";
    EXPECT_GE(bar->height(), bar->fontMetrics().height()) << "letters cut at the bottom";

    // A wider window shows more of it; a short caption needs no tooltip.
    frame->resize(1600, 700);
    QCoreApplication::processEvents();
    EXPECT_GT(bar->text().size(), shown.size());
    showCategory(QStringLiteral("Short"));
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->text(), QStringLiteral("Short"));
    EXPECT_TRUE(bar->toolTip().isEmpty());
}

TEST_F(WordGridTitle, AColumnTitleCutByItsWidthShowsWholeInATooltip)
{
    WordListWindow *w = open();
    ASSERT_TRUE(w);
    showCategory(QStringLiteral("Vowels"));
    QHeaderView *h = w->grid->view->horizontalHeader();
    const int col = gcPhonetic;
    const QString title = w->grid->model->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
    ASSERT_FALSE(title.isEmpty());
    h->resizeSection(col, h->fontMetrics().horizontalAdvance(title) / 3);
    QCoreApplication::processEvents();
    const QPoint at(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2);
    QHelpEvent e(QEvent::ToolTip, at, h->viewport()->mapToGlobal(at));
    QApplication::sendEvent(h->viewport(), &e);
    EXPECT_EQ(QToolTip::text(), title);
}
