// Pictures of windows at the default size and at a small screen's (a
// 1366x768 screen at scale 2): the charts shrunk to fit or scrolled, and the
// places where long titles are cut with an ellipsis.
#include "wordlists/ui/WordListWindowFixture.h"

#include "shell/MainMenu.h"
#include "listening/ui/TestControl.h"
#include "charts/ui/ChartWindow.h"
#include "charts/ui/StaticChartWindow.h"
#include "listening/TestWordList.h"
#include "listening/ui/TestSetupDialog.h"
#include "prefs/WordListLocationsModel.h"
#include "prefs/ui/PreferencesDialog.h"
#include "support/Screenshot.h"
#include "support/ShippedSettings.h"

#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kLongTitle = QStringLiteral("English Consonant Contrasts of the Northern Dialects");

class SmallWindowShots : public WordListWindowTest {};

// The frame's own sizes: the default, the small screen's and a large
// screen's (1920x1080, the chart maximised in it).
const struct FrameSize {
    const char *suffix;
    QSize size;
} kSizes[] = {{"default", QSize()}, {"small", QSize(683, 384)}};
const FrameSize kLarge{"large", QSize(1920, 1080)};

QSize sizeOf(const FrameSize &s)
{
    return s.size.isValid() ? s.size : QSize(twipsToPixelsX(9105), twipsToPixelsY(6645));
}

} // namespace

TEST_F(SmallWindowShots, ChartsAtTheDefaultAndASmallScreensSize)
{
    ASSERT_NO_FATAL_FAILURE(useShippedSettings(dir));
    // Cells greyed only where no sample exists.
    ASSERT_NO_FATAL_FAILURE(useBuiltSamples(dir));
    for (const FrameSize &s : {kSizes[0], kSizes[1], kLarge}) {
        frame->resize(sizeOf(s));
        QTest::qWait(50);
        for (const char *name : {"frmDispCon", "frmDispVow", "frmDispDia", "frmDispSSeg", "frmDispAmerVow2"}) {
            SCOPED_TRACE(name);
            QuilletChild *c = frame->openChildWindow(QString::fromLatin1(name));
            ASSERT_TRUE(c);
            if (auto *w = dynamic_cast<ChartWindow *>(c)) {
                // The last cell, reached from the keyboard, is in sight.
                w->setFocus();
                QTest::keyClick(w, Qt::Key_Left);
            }
            QTest::qWait(100);
            const QString file = saveScreenshot(frame.get(), QStringLiteral("small-%1-%2").arg(QString::fromLatin1(name),
                                                                                                 QString::fromLatin1(s.suffix)));
            EXPECT_GT(distinctColours(file), 8);
            frame->closeChild(c);
            QApplication::processEvents();
        }
    }
}

TEST_F(SmallWindowShots, LongTitlesInTheWordGridTestSetupAndPreferences)
{
    // A word list whose category has a long name, at both frame sizes.
    writeList(makeWordList(QStringLiteral("Sounds"),
                           {{kLongTitle, {{"", "pɪt", "pit", "pit.wav"}, {"", "pɛt", "pet", "PET.WAV"}}}}));
    for (const FrameSize &s : kSizes) {
        frame->resize(sizeOf(s));
        WordListWindow *w = open();
        ASSERT_TRUE(w);
        showCategory(kLongTitle);
        QTest::qWait(100);
        saveScreenshot(frame.get(), QStringLiteral("small-wordlist-%1").arg(QString::fromLatin1(s.suffix)));
        QLabel *caption = w->grid->captionBar;
        if (caption->fontMetrics().horizontalAdvance(kLongTitle) > caption->width())
            EXPECT_EQ(caption->toolTip(), kLongTitle);
        closeWindow();
    }

    // The test setup's word list tab with the long title.
    QTemporaryDir lists;
    wordListCatalogue() = WordListTable{
        {kLongTitle, writeTestWordList(lists.path(), kLongTitle, 6, 6)}};
    {
        TestSetupDialog dlg(frame->tests()->session(), nullptr, frame.get());
        ASSERT_TRUE(dlg.wordListTabShown());
        dlg.tabs->setCurrentIndex(1);
        dlg.show();
        QTest::qWait(100);
        saveScreenshot(&dlg, QStringLiteral("small-test-setup-wordlist"));
        EXPECT_EQ(dlg.option4[0]->toolTip(), kLongTitle);
    }

    // Preferences with six lists, the first with the long title.
    QByteArray ini = "[WordListPaths]\n" + kLongTitle.toUtf8() + "=lists/sample.xml\n";
    for (int i = 2; i <= 6; ++i)
        ini += "List " + QByteArray::number(i) + "=lists/sample.xml\n";
    dir.write(QStringLiteral("Quillet.ini"), ini);
    PreferencesDialog prefs(frame.get());
    EXPECT_EQ(prefs.model->rowCount(), 6);
    prefs.show();
    QTest::qWait(150);
    EXPECT_FALSE(QImage(saveScreenshot(&prefs, QStringLiteral("small-preferences"))).isNull());
    prefs.reject();
}
