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
QByteArray ReadAll(const QString &path)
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
        dir.write("bin dir/ondrel", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + args.toUtf8() + "\"\n");
        QFile::setPermissions(dir.path("bin dir/ondrel"), QFile::permissions(dir.path("bin dir/ondrel")) | QFile::ExeOwner);
        WriteIni("Paths", "OND", dir.path("bin dir/ondrel"));
        giSlowedReplaySpeed = 33;
    }
    void TearDown() override
    {
        giSlowedReplaySpeed = 50;
        WordListWindowTest::TearDown();
    }
    QByteArray StandInArguments()
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 120000) { // only a stand-in that never writes ends here
            const QByteArray b = ReadAll(args);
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
    ASSERT_TRUE(Open());
    ClickCell(1);
    win->ssGrid->SelectRow(0);
    win->ssGrid->SelectRow(3);
    win->PlaySlow();
    EXPECT_TRUE(win->ssGrid->SelectedRows().isEmpty());
    const QByteArray expected = "[Settings]\nCallingApp=Quillet\nShowWindow=Hide\n[AudioFiles]\nFile0=" +
                                dir.path("lists/Sounds/Pet.Wav").toUtf8() +
                                "\n[Commands]\ncommand0=SelectFile(0)\ncommand1=Play(33,50,,)\ncommand2=Return(2)\n";
    EXPECT_EQ(ReadAll(gsOndrelListFile), expected);
    EXPECT_EQ(StandInArguments(), "-l\n" + gsOndrelListFile.toUtf8() + "\n");
    EXPECT_FALSE(frame->bCtrlLaunch);

    // A word without sound: the old list file goes, nothing new is written,
    // and the selection is cleared all the same.
    ClickCell(2);
    win->ssGrid->SelectRow(0);
    win->PlaySlow();
    EXPECT_FALSE(QFile::exists(gsOndrelListFile));
    EXPECT_TRUE(win->ssGrid->SelectedRows().isEmpty());
}

TEST_F(WordListAnalysisTest, PitchGraphOfThreeSelectedRows)
{
    ASSERT_TRUE(Open());
    ClickCell(2);
    for (int r : {3, 0, 1})
        win->ssGrid->SelectRow(r);
    const QRect g = frame->frameGeometry();
    const QString placement = PitchPlotShowWindow(PitchPlotPlacement(
        g.x() * giTwipsPerPixelX, g.y() * giTwipsPerPixelY, g.width() * giTwipsPerPixelX,
        g.height() * giTwipsPerPixelY, giTwipsPerPixelX, giTwipsPerPixelY));
    const QByteArray files = "[AudioFiles]\nFile0=" + dir.path("lists/Sounds/pit.wav").toUtf8() +
                             "\nFile1=" + dir.path("lists/Sounds/Pet.Wav").toUtf8() +
                             "\nFile2=" + dir.path("lists/Sounds/putt.wav").toUtf8() + "\n";
    const QByteArray commands = "[Commands]\nCommand0=DisplayPlot(Pitch)\nCommand1=Return(2)\n";

    win->ShowPitchPlot();
    EXPECT_EQ(ReadAll(gsOndrelListFile),
              "[Settings]\nShowWindow=" + placement.toUtf8() + "\nCallingApp=Quillet\n" + commands + files);
    EXPECT_EQ(win->ssGrid->CurrentRow(), 2);
    EXPECT_EQ(ReadIni("Settings", "PitchPlotHasBeenShown"), QStringLiteral("1"));
    EXPECT_EQ(StandInArguments(), "-l\n" + gsOndrelListFile.toUtf8() + "\n");

    // The second graph leaves the placement to Ondrel.
    win->ShowPitchPlot();
    EXPECT_EQ(ReadAll(gsOndrelListFile), "[Settings]\nCallingApp=Quillet\n" + commands + files);

    // No selection: the current word alone.
    win->ssGrid->ClearSelection();
    ClickCell(3);
    win->ShowPitchPlot();
    EXPECT_EQ(ReadAll(gsOndrelListFile), "[Settings]\nCallingApp=Quillet\n" + commands + "[AudioFiles]\nFile0=" +
                                             dir.path("lists/Sounds/putt.wav").toUtf8() + "\n");
}

// A sound file whose name holds a line break is left out with its row; a
// list that cannot be written whole never reaches Ondrel.
TEST_F(WordListAnalysisTest, NamesWithLineBreaksAndUnwritableListsNeverReachOndrel)
{
    const QString evil = QStringLiteral("evil\n[commands]\ncommand9=x.wav");
    auto cats = StandardCategories();
    cats[0].words.append({"", "ɪvəl", "evil", evil});
    WriteList(MakeWordList(QStringLiteral("Sounds"), cats));
    dir.write(QStringLiteral("lists/Sounds/") + evil, "RIFF");
    ASSERT_TRUE(Open());
    ASSERT_EQ(win->ssGrid->Model->rowCount(), 5);
    int requests = 0;
    QObject::connect(win->Signals(), &QuilletChildSignals::OndrelRequested, win, [&] { ++requests; });
    auto listText = [&] { return QString::fromUtf8(ReadAll(gsOndrelListFile)); };

    for (int r : {0, 4})
        win->ssGrid->SelectRow(r);
    win->ShowPitchPlot();
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(listText().contains("File0=" + dir.path("lists/Sounds/pit.wav")));
    EXPECT_FALSE(listText().contains("File1")) << "the row with the line break is left out";
    EXPECT_FALSE(listText().contains("command9"));

    win->ssGrid->ClearSelection();
    win->ssGrid->SetCurrentRow(4);
    win->PlaySlow();
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(QFile::exists(gsOndrelListFile));

    win->ssGrid->SelectRow(4);
    win->ShowPitchPlot();
    EXPECT_EQ(requests, 1) << "nothing left to graph";

    // A full disk: no list, no Ondrel, and the status bar says why.
    win->ssGrid->ClearSelection();
    win->ssGrid->SetCurrentRow(1);
    {
        FileSizeLimit limit(20);
        win->PlaySlow();
        win->ShowPitchPlot();
    }
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(QFile::exists(gsOndrelListFile));
    EXPECT_TRUE(frame->StatusText().contains(gsOndrelListFile)) << frame->StatusText().toStdString();
}
