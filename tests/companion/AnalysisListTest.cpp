// Reading the list file: both hand-offs' files exactly as Quillet writes
// them, the ways a hand-written file may differ, and files that are no list.
#include "analysis/AnalysisHandOff.h"
#include "analysis/companion/AnalysisList.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

namespace {
// Flattens each command into its name followed by its arguments, all joined by '|', so a whole
// list compares as one QStringList and empty arguments stay visible: Play(33,50,,) becomes
// "Play|33|50||" and Return() becomes "Return|".
QStringList names(const AnalysisList &l)
{
    QStringList r;
    for (const AnalysisCommand &c : l.commands())
        r << c.name + QLatin1Char('|') + c.args.join(QLatin1Char('|'));
    return r;
}
} // namespace

TEST(AnalysisList, SlowedReplayFileAsQuilletWritesIt)
{
    TempProgramFolder tmp;
    // The path holds a space and a non-ASCII letter, so the round trip shows the file name comes
    // back from the list unchanged.
    writeSlowedReplayList(appContext().analysisListFile, QStringLiteral("Quillet"), QStringLiteral("/w l/Snd/pät.wav"), 33);
    AnalysisList l;
    QString err;
    ASSERT_TRUE(l.load(appContext().analysisListFile, &err)) << err.toStdString();
    EXPECT_TRUE(l.hidden());
    // The file is hidden and so carries no Size(...) value, which leaves placement() empty.
    EXPECT_FALSE(l.placement());
    EXPECT_EQ(l.setting(QStringLiteral("callingapp")), QStringLiteral("Quillet"));
    EXPECT_EQ(l.audioFiles(), (QMap<int, QString>{{0, QStringLiteral("/w l/Snd/pät.wav")}}));
    // The two trailing empty arguments of Play are kept as empty strings rather than dropped.
    EXPECT_EQ(names(l), (QStringList{"SelectFile|0", "Play|33|50||", "Return|2"}));
    EXPECT_TRUE(l.warnings().isEmpty());
}

TEST(AnalysisList, PitchPlotFileAsQuilletWritesIt)
{
    TempProgramFolder tmp;
    const QStringList files = {QStringLiteral("/s/ma1.wav"), QStringLiteral("/s/b b.wav"), QStringLiteral("/s/ü.wav")};
    writePitchPlotList(appContext().analysisListFile, QStringLiteral("Quillet"), QStringLiteral("Size(500,212,400,221)"), files);
    AnalysisList l;
    QString err;
    ASSERT_TRUE(l.load(appContext().analysisListFile, &err)) << err.toStdString();
    EXPECT_FALSE(l.hidden());
    ASSERT_TRUE(l.placement());
    // The four Size numbers map in order to x, y, width and height of the QRect.
    EXPECT_EQ(*l.placement(), QRect(500, 212, 400, 221));
    EXPECT_EQ(l.audioFiles().values(), files);
    EXPECT_EQ(names(l), (QStringList{"DisplayPlot|Pitch", "Return|2"}));

    // The later hand-offs carry no placement.
    writePitchPlotList(appContext().analysisListFile, QStringLiteral("Quillet"), QString(), files.mid(0, 1));
    // The same AnalysisList is loaded a second time, so load must replace the earlier placement
    // and the three earlier files rather than add to them.
    ASSERT_TRUE(l.load(appContext().analysisListFile, &err));
    EXPECT_FALSE(l.placement());
    EXPECT_EQ(l.audioFiles().size(), 1);
}

TEST(AnalysisList, HandWrittenVariants)
{
    struct Case {
        const char *name;
        QByteArray text;
        QStringList commands;
        QMap<int, QString> files;
    } cases[] = {
        {"names in any case, CR LF, spaces, comments",
         "\xEF\xBB\xBF; made by hand\r\n[SETTINGS]\r\nshowwindow = hide\r\n[audiofiles]\r\nFILE0 = /a.wav\r\n"
         "[COMMANDS]\r\nCOMMAND0 = selectfile( 0 )\r\n",
         {"selectfile|0"},
         {{0, "/a.wav"}}},
        {"commands run in the order of their numbers, not of their lines",
         "[Commands]\ncommand10=Return(2)\ncommand2=Play(50,50,,)\ncommand0=SelectFile(1)\n[AudioFiles]\nFile1=/b.wav\n",
         {"SelectFile|1", "Play|50|50||", "Return|2"},
         {{1, "/b.wav"}}},
        {"the first of two equal keys counts, as in the settings file",
         "[AudioFiles]\nFile0=/first.wav\nfile0=/second.wav\n[Commands]\nCommand0=DisplayPlot(Pitch)\n",
         {"DisplayPlot|Pitch"},
         {{0, "/first.wav"}}},
        {"Windows-1252 text",
         "[AudioFiles]\nFile0=C:\\Sons\\caf\xE9.wav\n[Commands]\nCommand0=DisplayPlot(Pitch)\n",
         {"DisplayPlot|Pitch"},
         {{0, QStringLiteral("C:\\Sons\\caf\u00E9.wav")}}},
        {"a command without arguments",
         "[Commands]\nCommand0=Return()\n",
         {"Return|"},
         {}},
    };
    // Each case is parsed from bytes, with no file. The cases cover a UTF-8 byte order mark with
    // CR LF and spaces, commands numbered 10, 2 and 0 that run as 0, 2, 10 (a text sort would put
    // 10 before 2), two keys differing only in case where the first wins, a byte that is not UTF-8
    // read as Windows-1252, and empty parentheses giving one empty argument.
    for (const Case &c : cases) {
        AnalysisList l;
        QString err;
        ASSERT_TRUE(l.parse(c.text, &err)) << c.name << ": " << err.toStdString();
        EXPECT_EQ(names(l), c.commands) << c.name;
        EXPECT_EQ(l.audioFiles(), c.files) << c.name;
    }
}

TEST(AnalysisList, StrayEntriesAreSkippedWithAWarning)
{
    AnalysisList l;
    QString err;
    ASSERT_TRUE(l.parse("[AudioFiles]\nFileX=/x.wav\nFile-1=/y.wav\nFile2=/z.wav\n[Other]\na=b\n"
                        "[Commands]\nVerb=Play(50)\nCommand0=Play(50)\n",
                        &err));
    // FileX is not a number, File-1 is negative, a=b sits in an unknown section and Verb is not a
    // CommandN key. That makes four warnings, and only File2 survives, even though no File0 or
    // File1 is present.
    EXPECT_EQ(l.audioFiles().keys(), QList<int>{2});
    EXPECT_EQ(l.commands().size(), 1);
    EXPECT_EQ(l.warnings().size(), 4) << l.warnings().join('\n').toStdString();
}

TEST(AnalysisList, MalformedFilesAreRefusedWithAReason)
{
    struct Case {
        const char *name;
        QByteArray text;
        const char *reason; // a piece of the message
    } cases[] = {
        {"empty", "", "no commands"},
        {"no commands section", "[Settings]\nCallingApp=Quillet\n[AudioFiles]\nFile0=/a.wav\n", "no commands"},
        {"a line that is no entry", "[Commands]\nCommand0=Play(50)\njust words\n", "Line 3"},
        {"a key before any section", "Command0=Play(50)\n[Commands]\n", "before any section"},
        {"an unclosed section", "[Commands\nCommand0=Play(50)\n", "Line 1"},
        {"a command without parentheses", "[Commands]\nCommand0=Play 50\n", "Name(arguments)"},
        {"an unclosed command", "[Commands]\nCommand0=Play(50,50\n", "Name(arguments)"},
        {"binary", QByteArray("\x7f" "ELF\x02\x01\x00\x00[Commands]\n", 17), "not text"},
    };
    for (const Case &c : cases) {
        AnalysisList l;
        QString err;
        EXPECT_FALSE(l.parse(c.text, &err)) << c.name;
        EXPECT_TRUE(err.contains(QLatin1String(c.reason))) << c.name << ": " << err.toStdString();
    }
    AnalysisList l;
    QString err;
    // A missing file is refused with a message that names the path.
    EXPECT_FALSE(l.load(QStringLiteral("/no/such/quillet.lst"), &err));
    EXPECT_TRUE(err.contains(QLatin1String("/no/such/quillet.lst"))) << err.toStdString();
}

TEST(AnalysisList, PlacementNeedsFourWholeNumbersAndASize)
{
    struct Case {
        const char *value;
        std::optional<QRect> expected;
    } cases[] = {
        {"Size(500,212,400,221)", QRect(500, 212, 400, 221)},
        {"size( -20 , 0 , 300 , 200 )", QRect(-20, 0, 300, 200)},
        {"Size(1,2,3)", std::nullopt},
        {"Size(1,2,0,5)", std::nullopt},
        {"Size(a,2,3,4)", std::nullopt},
        {"Move(1,2,3,4)", std::nullopt},
        {"Hide", std::nullopt},
    };
    for (const Case &c : cases) {
        AnalysisList l;
        // A bad placement is not a parse error: the list still loads and only placement() is
        // empty. The name is matched in any case and spaces around the numbers are allowed; a zero
        // size, three numbers, a non-number or another name all give none.
        ASSERT_TRUE(l.parse("[Settings]\nShowWindow=" + QByteArray(c.value) + "\n[Commands]\nCommand0=Return(2)\n", nullptr));
        EXPECT_EQ(l.placement(), c.expected) << c.value;
    }
}
