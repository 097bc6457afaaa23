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

QString Shot(QWidget *w, const char *name)
{
    w->show();
    QTest::qWait(150);
    return SaveScreenshot(w, QString::fromLatin1(name));
}

class EditShots : public WordListWindowTest {};

TEST_F(EditShots, WindowInEditModeAndItsDialogs)
{
    const bool access = gbWriteAccess;
    gbWriteAccess = true;
    frame->resize(900, 560);
    ASSERT_TRUE(Open());
    QTimer::singleShot(0, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Yes)->click();
    });
    win->EditMode();
    ASSERT_TRUE(win->EditModeOn());
    ShowCategory(QStringLiteral("Tones"));
    win->ssGrid->SetCurrentRow(1);
    QTest::qWait(200);
    EXPECT_GT(DistinctColours(SaveScreenshot(frame.get(), QStringLiteral("wordlist-editmode"))), 20);

    FontsDialog fonts(frame.get());
    fonts.SetWordlistForm(win);
    fonts.lstCols->setCurrentRow(0);
    EXPECT_GT(DistinctColours(Shot(&fonts, "dialog-edit-fonts")), 10);
    fonts.close();

    FilePathDialog folder(frame.get());
    folder.sDir = dir.path(QStringLiteral("lists/Sounds"));
    EXPECT_GT(DistinctColours(Shot(&folder, "dialog-file-path")), 10);
    folder.reject();

    SoundFileDialog sound(frame.get());
    sound.SetFileName(QStringLiteral("ma1.wav"));
    sound.SetFolder(win->msSoundPath);
    sound.SetWord(QStringLiteral("mā"), QStringLiteral("˥\r\nma"));
    EXPECT_GT(DistinctColours(Shot(&sound, "dialog-sound-file")), 10);
    sound.reject();

    RenameTitleDialog title(frame.get());
    title.SetTitle(win->msTitle);
    EXPECT_GT(DistinctColours(Shot(&title, "dialog-rename-title")), 10);
    title.reject();

    RecordWordDialog record(frame.get());
    record.SetWord(QStringLiteral("mā"), QStringLiteral("˥\r\nma"), win->msSoundPath);
    record.prgLevel->setValue(40);
    EXPECT_GT(DistinctColours(Shot(&record, "dialog-record-word")), 10);
    record.close();

    QTimer::singleShot(0, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Yes)->click();
    });
    win->EditMode();
    gbWriteAccess = access;
}

} // namespace
