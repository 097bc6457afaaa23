// Pictures of word list editing for a person to look at: the window in edit
// mode, the four property dialogs and the recording dialog (real windows
// under Xvfb).
#include "wordlists/ui/WordListWindowFixture.h"

#include "support/Screenshot.h"
#include "wordlists/ui/FontsDialog.h"
#include "wordlists/ui/FilePathDialog.h"
#include "wordlists/ui/SoundFileDialog.h"
#include "wordlists/ui/RecordWordDialog.h"
#include "wordlists/ui/RenameTitleDialog.h"

#include <QAbstractButton>
#include <QImage>
#include <QListWidget>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Shows the widget, gives it 150 ms to paint, and returns the saved image's path so callers can
// count its colours.
QString shot(QWidget *w, const char *name)
{
    w->show();
    QTest::qWait(150);
    return saveScreenshot(w, QString::fromLatin1(name));
}

class EditShots : public WordListWindowTest {};

TEST_F(EditShots, WindowInEditModeAndItsDialogs)
{
    ScopedApplicationContext context;
    // The context is set up first, so the write access granted here lasts only for this test.
    appContext().writeAccess = true;
    frame->resize(900, 560);
    ASSERT_TRUE(open());
    // The zero-delay timer fires inside the event loop of any modal box that editMode opens and
    // answers Yes; without it the call could block waiting for input.
    QTimer::singleShot(0, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Yes)->click();
    });
    win->editMode();
    ASSERT_TRUE(win->editModeOn());
    showCategory(QStringLiteral("Tones"));
    win->grid->setCurrentRow(1);
    QTest::qWait(200);
    // More than 20 distinct colours shows the grid really drew rather than leaving a blank frame.
    EXPECT_GT(distinctColours(saveScreenshot(frame.get(), QStringLiteral("wordlist-editmode"))), 20);

    FontsDialog fonts(frame.get());
    fonts.setWordlistForm(win);
    fonts.colsList->setCurrentRow(0);
    EXPECT_GT(distinctColours(shot(&fonts, "dialog-edit-fonts")), 10);
    fonts.close();

    FilePathDialog folder(frame.get());
    folder.dir = dir.path(QStringLiteral("lists/Sounds"));
    EXPECT_GT(distinctColours(shot(&folder, "dialog-file-path")), 10);
    folder.reject();

    SoundFileDialog sound(frame.get());
    sound.setFileName(QStringLiteral("ma1.wav"));
    sound.setFolder(win->m_soundPath);
    sound.setWord(QStringLiteral("mā"), QStringLiteral("˥\r\nma"));
    EXPECT_GT(distinctColours(shot(&sound, "dialog-sound-file")), 10);
    sound.reject();

    RenameTitleDialog title(frame.get());
    title.setTitle(win->m_title);
    EXPECT_GT(distinctColours(shot(&title, "dialog-rename-title")), 10);
    title.reject();

    RecordWordDialog record(frame.get());
    record.setWord(QStringLiteral("mā"), QStringLiteral("˥\r\nma"), win->m_soundPath);
    record.prgLevel->setValue(40);
    EXPECT_GT(distinctColours(shot(&record, "dialog-record-word")), 10);
    record.close();

    // The same answer is queued again before editMode is called a second time to leave edit mode.
    QTimer::singleShot(0, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Yes)->click();
    });
    win->editMode();
}

} // namespace
