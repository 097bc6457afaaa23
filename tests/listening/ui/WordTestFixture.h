#pragma once
// The word list window fixture with a word list test ready to start from the
// frame: catalogue entry 0 chosen, message boxes read and closed.
#include "wordlists/ui/WordListWindowFixture.h"

#include "listening/basTestGlobals.h"
#include "listening/ui/IpaPalette.h"
#include "listening/ui/TranscriptionComparisonView.h"
#include "listening/ui/WordTestPanel.h"
#include "support/ModalDriver.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

class WordTestFixture : public WordListWindowTest {
protected:
    void TearDown() override
    {
        gbTestMode = false;
        giWordTestCategoryMode = 0;
        gsTestForm.clear();
        gsTestWordList.clear();
        WordListWindowTest::TearDown();
    }
    // Starts a test on catalogue entry 0 as the setup dialog's Start would
    // have stored it; the first word plays inside (one clock second on).
    void StartTest(int iMode)
    {
        giWordTestCategoryMode = int16_t(iMode);
        gsTestForm = QStringLiteral("frmWordList");
        gsTestWordList = QStringLiteral("0");
        frame->StartTest();
        win = dynamic_cast<frmWordList *>(frame->FindChild(gsTestForm, gsTestWordList));
    }
    void Stop()
    {
        frame->mnuTestStopAction->trigger();
        QCoreApplication::processEvents();
    }
    WordTestPanel *Panel() const { return win ? win->picTestMode : nullptr; }
    // A click the panel handles once the event loop comes round, as a real one.
    void Click(QAbstractButton *b)
    {
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    void ClickCategory(const QString &name)
    {
        const auto items = win->tvSections->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        const QPoint at = win->tvSections->visualItemRect(items[0]).center();
        QTest::mouseClick(win->tvSections->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    QString LastFile() const { return played.empty() ? QString() : played.back().file; }
    // The test is over and the frame says so.
    void ExpectNoTest()
    {
        EXPECT_FALSE(gbTestMode);
        EXPECT_FALSE(frame->IsButtonDown(QStringLiteral("Test")));
        EXPECT_TRUE(frame->mnuFileAction->isEnabled());
        EXPECT_TRUE(frame->mnuWindowAction->isEnabled());
        EXPECT_TRUE(frame->mnuTestSetup->isEnabled());
        EXPECT_FALSE(frame->mnuTestStopAction->isEnabled());
    }

    ModalDriver modals; // message boxes are read and closed
    const QStringList &messages = modals.texts;
};
