#pragma once
// The word list window fixture with a word list test ready to start from the
// frame: catalogue entry 0 chosen, message boxes read and closed.
#include "wordlists/ui/WordListWindowFixture.h"

#include "foundation/ApplicationContext.h"
#include "listening/TestSession.h"
#include "listening/ui/IpaPalette.h"
#include "listening/ui/TranscriptionComparisonView.h"
#include "listening/ui/WordTestPanel.h"
#include "listening/ui/TestControl.h"
#include "wordlists/ui/WordTestPane.h"
#include "support/ModalDriver.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

class WordTestFixture : public WordListWindowTest {
protected:
    void TearDown() override
    {
        WordListWindowTest::TearDown();
    }
    // Starts a test on catalogue entry 0 as the setup dialog's Start would
    // have stored it; the first word plays inside (one clock second on).
    void startTest(int mode)
    {
        session().wordCategoryMode = int16_t(mode);
        session().form = QStringLiteral("frmWordList");
        session().wordList = QStringLiteral("0");
        frame->startTest();
        win = dynamic_cast<WordListWindow *>(frame->findChildWindow(session().form, session().wordList));
    }
    void stop()
    {
        frame->testStopAction->trigger();
        QCoreApplication::processEvents();
    }
    TestSession &session() { return frame->tests()->session(); }
    WordTestPanel *panel() const
    {
        return win && win->testPane() ? qobject_cast<WordTestPanel *>(win->testPane()->widget()) : nullptr;
    }
    // A click the panel handles once the event loop comes round, as a real one.
    void click(QAbstractButton *b)
    {
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    void clickCategory(const QString &name)
    {
        const auto items = win->categoryTree->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        const QPoint at = win->categoryTree->visualItemRect(items[0]).center();
        QTest::mouseClick(win->categoryTree->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    QString lastFile() const { return played.empty() ? QString() : played.back().file; }
    // The test is over and the frame says so.
    void expectNoTest()
    {
        EXPECT_FALSE(session().running);
        EXPECT_FALSE(frame->isButtonDown(QStringLiteral("Test")));
        EXPECT_TRUE(frame->fileAction->isEnabled());
        EXPECT_TRUE(frame->windowAction->isEnabled());
        EXPECT_TRUE(frame->testSetupAction->isEnabled());
        EXPECT_FALSE(frame->testStopAction->isEnabled());
    }

    // The frame at the size it opens with (its outer size in twips; no
    // window manager frame here), or so small that the test's word list
    // window has the least room it allows.
    void resizeFrame(bool smallest)
    {
        frame->resize(twipsToPixelsX(9105), twipsToPixelsY(6645));
        QCoreApplication::processEvents();
        if (!smallest)
            return;
        ASSERT_TRUE(win);
        const QSize least = win->minimumSizeHint();
        ASSERT_TRUE(least.isValid()) << "the window says what it needs during a test";
        frame->resize(frame->size() - (win->size() - least));
        QCoreApplication::processEvents();
        EXPECT_EQ(win->size(), least);
    }
    // Each button of the panel can be clicked where it shows, whole, with
    // its caption, and clear of what scrolls above it; what is typed and
    // read can be reached.
    void expectPanelUsable()
    {
        WordTestPanel *panelItem = panel();
        ASSERT_TRUE(panelItem);
        const QRect inPanel = panelItem->rect();
        auto *scroll = panelItem->findChild<QScrollArea *>(QStringLiteral("testModeArea"));
        ASSERT_TRUE(scroll);
        for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{panelItem->replayButton, panelItem->verifyButton, panelItem->nextButton,
                                                                         panelItem->keepScoreCheckBox}) {
            SCOPED_TRACE(b->text().toStdString());
            EXPECT_TRUE(b->isVisible());
            EXPECT_TRUE(inPanel.contains(b->geometry())) << "inside the panel";
            EXPECT_GE(b->height(), b->sizeHint().height()) << "not cut";
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(QString(b->text()).remove(QLatin1Char('&'))))
                << "the caption fits";
            EXPECT_FALSE(b->geometry().intersects(scroll->geometry())) << "clear of what scrolls";
            // What a mouse click at its middle reaches.
            const QPoint centre = b->mapTo(frame.get(), b->rect().center());
            EXPECT_EQ(frame->childAt(centre), b);
        }
        EXPECT_TRUE(inPanel.contains(scroll->geometry()));
        EXPECT_TRUE(scroll->verticalScrollBar()->isVisible() || scroll->widget()->height() <= scroll->viewport()->height())
            << "what does not show can be scrolled to";
        EXPECT_GE(scroll->viewport()->height(), panelItem->userTrEdit->height()) << "room for the answer box";
    }

    ModalDriver modals; // message boxes are read and closed
    const QStringList &messages = modals.texts;
};
