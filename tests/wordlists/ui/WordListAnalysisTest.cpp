// Slowed replay and pitch graphs from the window: the list file byte for
// byte, and a stand-in Ondrel that records how it was started.
#include "WordListWindowFixture.h"

#include "analysis/AnalysisHandOff.h"
#include "support/FullDisk.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {
// A file that cannot be opened reads as an empty array, so a missing list compares equal to an
// empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class WordListAnalysisTest : public WordListWindowTest {
protected:
    void SetUp() override
    {
        WordListWindowTest::SetUp();
        args = dir.path("ondrel args.txt");
        // This writes a shell script as the analysis program. It puts each argument it receives on
        // its own line in the args file. Both paths contain a space, so each must reach the
        // program as one argument.
        dir.write("bin dir/ondrel", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + args.toUtf8() + "\"\n");
        // The execute bit is added to the file's existing permissions so the script can be run.
        QFile::setPermissions(dir.path("bin dir/ondrel"), QFile::permissions(dir.path("bin dir/ondrel")) | QFile::ExeOwner);
        writeIni("Paths", "OND", dir.path("bin dir/ondrel"));
        // A speed of 33 rather than 50 shows that Play(33,50,,) takes the setting. TearDown puts
        // 50 back because appContext is shared by every test.
        appContext().slowedReplaySpeed = 33;
    }
    void TearDown() override
    {
        appContext().slowedReplaySpeed = 50;
        WordListWindowTest::TearDown();
    }
    QByteArray standInArguments()
    {
        QElapsedTimer t;
        t.start();
        // The program runs as its own process, so this polls the args file every 20 ms in real
        // time and returns once the file ends in a line break.
        while (t.elapsed() < 120000) { // only a stand-in that never writes ends here
            const QByteArray b = readAll(args);
            if (b.endsWith('\n'))
                return b;
            QThread::msleep(20);
        }
        return QByteArray();
    }
    QString args;
};

TEST_F(WordListAnalysisTest, SlowedReplayOfCurrentWord)
{
    ASSERT_TRUE(open());
    clickCell(1);
    win->grid->selectRow(0);
    win->grid->selectRow(3);
    // playSlow uses the current word, Pet.Wav from row 1, not rows 0 and 3, and then clears the
    // selection.
    win->playSlow();
    EXPECT_TRUE(win->grid->selectedRows().isEmpty());
    const QByteArray expected = "[Settings]\nCallingApp=Quillet\nShowWindow=Hide\n[AudioFiles]\nFile0=" +
                                dir.path("lists/Sounds/Pet.Wav").toUtf8() +
                                "\n[Commands]\ncommand0=SelectFile(0)\ncommand1=Play(33,50,,)\ncommand2=Return(2)\n";
    EXPECT_EQ(readAll(appContext().analysisListFile), expected);
    // The program receives "-l" followed by the list file's path.
    EXPECT_EQ(standInArguments(), "-l\n" + appContext().analysisListFile.toUtf8() + "\n");
    EXPECT_FALSE(frame->ctrlLaunch);

    // A word without sound: the old list file goes, nothing new is written,
    // and the selection is cleared all the same.
    clickCell(2);
    win->grid->selectRow(0);
    win->playSlow();
    EXPECT_FALSE(QFile::exists(appContext().analysisListFile));
    EXPECT_TRUE(win->grid->selectedRows().isEmpty());
}

TEST_F(WordListAnalysisTest, PitchGraphOfThreeSelectedRows)
{
    ASSERT_TRUE(open());
    clickCell(2);
    // The rows are selected in the order 3, 0, 1, but the files are listed in row order: pit, Pet,
    // putt.
    for (int r : {3, 0, 1})
        win->grid->selectRow(r);
    const QRect g = frame->frameGeometry();
    // The expected placement comes from the frame's pixel geometry converted to twips with the
    // context's per-pixel factors.
    const QString placement = pitchPlotShowWindow(pitchPlotPlacement(
        g.x() * appContext().twipsPerPixelX, g.y() * appContext().twipsPerPixelY, g.width() * appContext().twipsPerPixelX,
        g.height() * appContext().twipsPerPixelY, appContext().twipsPerPixelX, appContext().twipsPerPixelY));
    const QByteArray files = "[AudioFiles]\nFile0=" + dir.path("lists/Sounds/pit.wav").toUtf8() +
                             "\nFile1=" + dir.path("lists/Sounds/Pet.Wav").toUtf8() +
                             "\nFile2=" + dir.path("lists/Sounds/putt.wav").toUtf8() + "\n";
    const QByteArray commands = "[Commands]\nCommand0=DisplayPlot(Pitch)\nCommand1=Return(2)\n";

    win->showPitchPlot();
    // The first graph writes the ShowWindow placement and records PitchPlotHasBeenShown=1 in the
    // ini. Its sections come in a different order from the replay list, with "Command"
    // capitalised, and these bytes fix both.
    EXPECT_EQ(readAll(appContext().analysisListFile),
              "[Settings]\nShowWindow=" + placement.toUtf8() + "\nCallingApp=Quillet\n" + commands + files);
    EXPECT_EQ(win->grid->currentRow(), 2);
    EXPECT_EQ(readIni("Settings", "PitchPlotHasBeenShown"), QStringLiteral("1"));
    EXPECT_EQ(standInArguments(), "-l\n" + appContext().analysisListFile.toUtf8() + "\n");

    // The second graph leaves the placement to Ondrel.
    win->showPitchPlot();
    EXPECT_EQ(readAll(appContext().analysisListFile), "[Settings]\nCallingApp=Quillet\n" + commands + files);

    // No selection: the current word alone.
    win->grid->clearSelection();
    clickCell(3);
    win->showPitchPlot();
    EXPECT_EQ(readAll(appContext().analysisListFile), "[Settings]\nCallingApp=Quillet\n" + commands + "[AudioFiles]\nFile0=" +
                                             dir.path("lists/Sounds/putt.wav").toUtf8() + "\n");
}

// A sound file whose name holds a line break is left out with its row; a
// list that cannot be written whole never reaches Ondrel.
TEST_F(WordListAnalysisTest, NamesWithLineBreaksAndUnwritableListsNeverReachOndrel)
{
    // Written into the list as it stands, this name would break the line, start a new section and
    // add a command9 line.
    const QString evil = QStringLiteral("evil\n[commands]\ncommand9=x.wav");
    auto cats = standardCategories();
    cats[0].words.append({"", "ɪvəl", "evil", evil});
    writeList(makeWordList(QStringLiteral("Sounds"), cats));
    // The file really exists, so the row is left out because of its name, not because its sound is
    // missing.
    dir.write(QStringLiteral("lists/Sounds/") + evil, "RIFF");
    ASSERT_TRUE(open());
    // Four standard rows plus the added one.
    ASSERT_EQ(win->grid->model->rowCount(), 5);
    int requests = 0;
    // Each launch request counts once, so requests shows whether the analysis program was asked to
    // start.
    QObject::connect(win->childSignals(), &QuilletChildSignals::ondrelRequested, win, [&] { ++requests; });
    auto listText = [&] { return QString::fromUtf8(readAll(appContext().analysisListFile)); };

    // With rows 0 and 4 selected, only pit.wav from row 0 remains, as File0.
    for (int r : {0, 4})
        win->grid->selectRow(r);
    win->showPitchPlot();
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(listText().contains("File0=" + dir.path("lists/Sounds/pit.wav")));
    EXPECT_FALSE(listText().contains("File1")) << "the row with the line break is left out";
    EXPECT_FALSE(listText().contains("command9"));

    win->grid->clearSelection();
    win->grid->setCurrentRow(4);
    // When the current word is the line-break row, the old list is removed and no launch is
    // requested.
    win->playSlow();
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(QFile::exists(appContext().analysisListFile));

    win->grid->selectRow(4);
    // A selection holding only that row leaves nothing to list, so no launch is requested.
    win->showPitchPlot();
    EXPECT_EQ(requests, 1) << "nothing left to graph";

    // A full disk: no list, no Ondrel, and the status bar says why.
    win->grid->clearSelection();
    win->grid->setCurrentRow(1);
    {
        // Inside this block the list file cannot be written whole.
        FileSizeLimit limit(20);
        win->playSlow();
        win->showPitchPlot();
    }
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(QFile::exists(appContext().analysisListFile));
    // The status bar message names the list file that could not be written.
    EXPECT_TRUE(frame->statusText().contains(appContext().analysisListFile)) << frame->statusText().toStdString();
}
