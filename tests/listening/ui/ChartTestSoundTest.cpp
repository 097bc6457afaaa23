// A chart test heard for real: five clock-seconds after Start the drawn
// item's sample goes through playWaveFile and the wave device to SDL's disk
// driver, and what reached the device is the sample, value for value.
#include "ListeningFixture.h"
#include "audio/AudioTestSupport.h"
#include "listening/TestHistory.h"
#include "listening/ui/TestResultsWindow.h"

#include <QLabel>
#include <QMap>
#include <QTableWidget>

using namespace audiotest;

namespace {

class ChartTestSound : public ListeningFixture {
protected:
    void SetUp() override
    {
        ListeningFixture::SetUp();
        TestControl::playHook = nullptr; // the real sound path
    }
    // What the device was given since the last call, with the device closed.
    std::vector<float> takeOutput()
    {
        programWaveDevice()->releaseAudio();
        auto out = readRawFloat(disk.outFile());
        QFile::remove(disk.outFile());
        return out;
    }
    static qint64 firstLoud(const std::vector<float> &v)
    {
        for (size_t i = 0; i < v.size(); ++i)
            if (std::fabs(v[i]) > 0.25f)
                return qint64(i);
        return -1;
    }

    DiskAudio disk; // before the frame's wave device first starts SDL
};

TEST_F(ChartTestSound, TheDrawnItemIsHeardFiveSecondsAfterStart)
{
    // Each plosive its own tone, so a wrong sample shows as well as none.
    const QString group = QStringLiteral("PlosCon");
    QMap<int, std::vector<float>> samples;
    for (int cell : testGroups().value(group)) {
        samples[cell] = knownSamples(22050 / 10, 1, 16, 300.0 + 41.0 * cell);
        ASSERT_TRUE(writeWave(appContext().soundFolder + TestRun::sampleName(group, cell), 22050, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                              samples[cell]));
    }
    session().group = group;
    session().items = testGroups().value(group);
    session().results = {QVector<int8_t>(session().items.size(), 2), QVector<int8_t>(session().items.size(), 2)};
    session().form = QStringLiteral("frmDispCon");
    session().wordList.clear();
    frame->startTest();
    ASSERT_TRUE(session().running);
    takeOutput();

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const int before = session().item;
        clock.advance(round == 0 ? TestRun::kAnswerMs - 1 : TestRun::kAnswerMs + TestRun::kPauseMs - 1);
        QApplication::processEvents();
        EXPECT_EQ(session().item, before);
        EXPECT_LT(firstLoud(takeOutput()), 0) << "nothing is heard before its time";

        clock.advance(1);
        ASSERT_TRUE(session().itemPending) << "an item was drawn";
        ASSERT_TRUE(samples.contains(session().item));
        ASSERT_TRUE(waitUntil([] { return programWaveDevice()->drained(); }));
        const std::vector<float> out = takeOutput();
        const std::vector<float> &expected = samples[session().item];
        const qint64 start = firstLoud(out);
        ASSERT_GE(start, 0) << "no sound reached the device";
        ASSERT_GE(qint64(out.size()) - start, qint64(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(out[size_t(start) + i], expected[i]) << "sample " << i << " of cell " << session().item;
    }
    frame->testStopAction->trigger();
    EXPECT_FALSE(session().running);
}

// The play waits for the end of the sound (as it does after any play of the
// chart's own, which leaves the device's wait flag set), and the learner
// clicks the right cell while it sounds: each click answers the item that is
// sounding, at its first attempt, timed from the start of the sound.
TEST_F(ChartTestSound, AClickWhileTheSampleSoundsAnswersItTimedFromItsStart)
{
    const QString group = QStringLiteral("PlosCon");
    for (int cellValue : testGroups().value(group))
        ASSERT_TRUE(writeWave(appContext().soundFolder + TestRun::sampleName(group, cellValue), 22050, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                              knownSamples(22050, 1, 16, 300.0 + 41.0 * cellValue))); // one second each
    session().group = group;
    session().items = testGroups().value(group);
    session().results = {QVector<int8_t>(session().items.size(), 2), QVector<int8_t>(session().items.size(), 2)};
    session().form = QStringLiteral("frmDispCon");
    session().wordList.clear();
    programWaveDevice()->wait = true;
    frame->startTest();
    ASSERT_TRUE(session().running);
    auto *w = dynamic_cast<ChartWindow *>(frame->findChildWindow(session().form));
    ASSERT_TRUE(w);

    // While a play waits, the learner acts from inside it: so many clock
    // milliseconds into the sound a click on the cell of the item sounding;
    // then the sound runs to its end.
    const qint64 into[] = {700, 300};
    int round = 0;
    bool inPlay = false;
    QVector<int> asked;
    QVector<bool> smiled;
    QTimer learner;
    learner.setInterval(0);
    QObject::connect(&learner, &QTimer::timeout, [&] {
        const bool playing = programWaveDevice()->mode() == WaveDevice::Playing;
        if (!playing || inPlay || round >= 2) {
            inPlay = playing;
            return;
        }
        inPlay = true;
        clock.advance(into[round]);
        asked << session().item;
        click(w, session().item);
        smiled << w->canvas()->item(QStringLiteral("lblSmile"))->visible;
        ++round;
        // Once the device has taken the whole sound, the clock runs on to its end.
        EXPECT_TRUE(waitUntil([this] {
            if (programWaveDevice()->drained())
                clock.advance(10);
            return programWaveDevice()->mode() != WaveDevice::Playing;
        }));
    });
    learner.start();

    clock.advance(TestRun::kAnswerMs); // the first item plays, is answered and ends
    inPlay = false;
    ASSERT_EQ(round, 1) << "the first sample was not heard waiting for its end";
    // Two seconds after the right click the next item plays.
    clock.advanceTo(TestRun::kAnswerMs + into[0] + TestRun::kPauseMs - 1);
    EXPECT_EQ(round, 1) << "the next item came before two seconds had passed since the answer";
    clock.advanceTo(TestRun::kAnswerMs + into[0] + TestRun::kPauseMs);
    ASSERT_EQ(round, 2);
    learner.stop();
    EXPECT_EQ(smiled, QVector<bool>({true, true})) << "the smile shows over the cell clicked during the sound";
    EXPECT_EQ(session().results[0][session().items.indexOf(int16_t(asked[0]))], 1);
    EXPECT_EQ(session().results[0][session().items.indexOf(int16_t(asked[1]))], 1);

    const QVector<TestAnswerRecord> kept = frame->tests()->history().read(TestAnswerRecord::kChart, group);
    ASSERT_EQ(kept.size(), 2) << "every click during a sound is an answer";
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kept[i].item, w->canvas()->model().cellText(w->canvas()->cell(asked[i])));
        EXPECT_EQ(kept[i].answer, kept[i].item);
        EXPECT_TRUE(kept[i].correct);
        EXPECT_EQ(kept[i].attempt, 1);
        EXPECT_EQ(kept[i].responseMs, into[i]) << "timed from the start of the sound";
    }

    // The results window shows the times as the learner took them.
    frame->testStopAction->trigger();
    QApplication::processEvents();
    TestResultsWindow *results = frame->tests()->resultsWindow();
    ASSERT_TRUE(results);
    QTableWidget *t = results->symbolsTable;
    QStringList times;
    for (int r = 0; r < t->rowCount(); ++r)
        times << t->item(r, 4)->text();
    times.sort();
    EXPECT_EQ(times, asked[0] == asked[1] ? QStringList{QStringLiteral("0.5 s")}
                                          : QStringList({QStringLiteral("0.3 s"), QStringLiteral("0.7 s")}));
}

} // namespace
