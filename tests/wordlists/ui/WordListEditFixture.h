/*
 * A gtest fixture built on the word list window fixture: SetUp grants write access and points
 * listFile at the sample list, enter opens the window and turns edit mode on through the frame's
 * edit mode action, and leave turns it off again. Every question a step raises must have its
 * answer queued on driver before the action that raises it, because the box is modal and would
 * otherwise block the test. The other helpers read back what was saved, what the category tree
 * shows and what the grid holds, and type a new category name the way a user would.
 */
#pragma once
// The word list window with write access, driven into and out of edit mode
// through the frame's Edit menu, its questions answered by a ModalDriver.
#include "WordListWindowFixture.h"

#include "support/ModalDriver.h"
#include "wordlists/WordListDocument.h"
#include "wordlists/ui/WordGridDelegate.h"

#include <QAction>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolBar>

class EditTest : public WordListWindowTest {
protected:
    void SetUp() override
    {
        WordListWindowTest::SetUp();
        // Set after the base SetUp so that this value is the one the window sees when a test opens
        // it.
        appContext().writeAccess = true;
        listFile = dir.path(QStringLiteral("lists/sample.xml"));
    }
    void TearDown() override
    {
        // Whatever a test left open is left without asking.
        if (win && win->editModeOn()) {
            // The answer is queued before editMode is called, so the question that leaving raises
            // is answered instead of blocking teardown.
            driver.answer(QMessageBox::Yes);
            win->editMode();
        }
        WordListWindowTest::TearDown();
    }
    void enter()
    {
        // As with any gtest assertion in a helper, a failure here returns only from enter, not
        // from the calling test.
        ASSERT_TRUE(open());
        driver.answer(QMessageBox::Yes);
        frame->editModeAction->trigger();
        ASSERT_TRUE(win->editModeOn());
    }
    void leave(bool keep)
    {
        driver.answer(keep ? QMessageBox::Yes : QMessageBox::No);
        // A Yes answer keeps the edits and a No answer drops them; the caller checks the outcome.
        frame->editModeAction->trigger();
    }
    std::unique_ptr<WordListDocument> file() const
    {
        // A fresh document is loaded on each call, so it shows what is on disk rather than what
        // the window holds.
        auto d = std::make_unique<WordListDocument>();
        d->load(listFile);
        return d;
    }
    QStringList tree() const
    {
        QStringList l;
        // Only the top-level items are read, and only their first column.
        for (int i = 0; i < win->categoryTree->topLevelItemCount(); ++i)
            l << win->categoryTree->topLevelItem(i)->text(0);
        return l;
    }
    QString cell(int row, int col) const { return win->grid->model->cell(row, col); }
    void setCurrent(int row, int col)
    {
        win->grid->view->setCurrentIndex(win->grid->model->index(row, col));
    }
    QWidget *cellEditor() const { return win->grid->view->indexWidget(win->grid->view->currentIndex()); }
    // Renames the selected category by typing into the tree's editor.
    void typeCategoryName(const QString &name)
    {
        QTest::keyClick(win->categoryTree, Qt::Key_F2);
        auto *ed = qobject_cast<QLineEdit *>(win->categoryTree->indexWidget(win->categoryTree->currentIndex()));
        ASSERT_TRUE(ed) << "F2 starts editing the name";
        ed->setText(name);
        QTest::keyClick(ed, Qt::Key_Return);
        // Lets the committed name reach the window and be saved before the caller checks it.
        QCoreApplication::processEvents();
    }
    bool enabled(const char *buttonItem) const { return frame->button(QString::fromLatin1(buttonItem))->isEnabled(); }

    ModalDriver driver;
    QString listFile;
};
