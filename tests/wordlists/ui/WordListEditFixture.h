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
        m_savedAccess = gbWriteAccess;
        gbWriteAccess = true;
        listFile = dir.path(QStringLiteral("lists/sample.xml"));
    }
    void TearDown() override
    {
        // Whatever a test left open is left without asking.
        if (win && win->EditModeOn()) {
            driver.Answer(QMessageBox::Yes);
            win->EditMode();
        }
        WordListWindowTest::TearDown();
        gbWriteAccess = m_savedAccess;
    }
    void Enter()
    {
        ASSERT_TRUE(Open());
        driver.Answer(QMessageBox::Yes);
        frame->mnuEditMode->trigger();
        ASSERT_TRUE(win->EditModeOn());
    }
    void Leave(bool keep)
    {
        driver.Answer(keep ? QMessageBox::Yes : QMessageBox::No);
        frame->mnuEditMode->trigger();
    }
    std::unique_ptr<WordListDocument> File() const
    {
        auto d = std::make_unique<WordListDocument>();
        d->Load(listFile);
        return d;
    }
    QStringList Tree() const
    {
        QStringList l;
        for (int i = 0; i < win->tvSections->topLevelItemCount(); ++i)
            l << win->tvSections->topLevelItem(i)->text(0);
        return l;
    }
    QString Cell(int row, int col) const { return win->ssGrid->Model->Cell(row, col); }
    void SetCurrent(int row, int col)
    {
        win->ssGrid->View->setCurrentIndex(win->ssGrid->Model->index(row, col));
    }
    QWidget *CellEditor() const { return win->ssGrid->View->indexWidget(win->ssGrid->View->currentIndex()); }
    // Renames the selected category by typing into the tree's editor.
    void TypeCategoryName(const QString &name)
    {
        QTest::keyClick(win->tvSections, Qt::Key_F2);
        auto *ed = qobject_cast<QLineEdit *>(win->tvSections->indexWidget(win->tvSections->currentIndex()));
        ASSERT_TRUE(ed) << "F2 starts editing the name";
        ed->setText(name);
        QTest::keyClick(ed, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    bool Enabled(const char *button) const { return frame->Button(QString::fromLatin1(button))->isEnabled(); }

    ModalDriver driver;
    QString listFile;
    bool m_savedAccess = false;
};
