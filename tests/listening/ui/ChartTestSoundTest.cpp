// A chart test heard for real: five clock-seconds after Start the drawn
// item's sample goes through PlayWaveFile and the wave device to SDL's disk
// driver, and what reached the device is the sample, value for value.
#include "ListeningFixture.h"
#include "audio/AudioTestSupport.h"

#include <QMap>

using namespace audiotest;

namespace {

class ChartTestSound : public ListeningFixture {
protected:
    void SetUp() override
    {
        ListeningFixture::SetUp();
        TestControl::PlayHook = nullptr; // the real sound path
    }
    // What the device was given since the last call, with the device closed.
    std::vector<float> TakeOutput()
    {
        gWaveDevice->ReleaseAudio();
        auto out = ReadRawFloat(disk.OutFile());
        QFile::remove(disk.OutFile());
        return out;
    }
    static qint64 FirstLoud(const std::vector<float> &v)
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
    for (int cell : gcolTestGroups.value(group)) {
        samples[cell] = KnownSamples(22050 / 10, 1, 16, 300.0 + 41.0 * cell);
        ASSERT_TRUE(WriteWave(gsSoundPath + TestRun::SampleName(group, cell), 22050, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                              samples[cell]));
    }
    gsTestGroup = group;
    gaTestItems = gcolTestGroups.value(group);
    gaTestResults = {QVector<int8_t>(gaTestItems.size(), 2), QVector<int8_t>(gaTestItems.size(), 2)};
    gsTestForm = QStringLiteral("frmDispCon");
    gsTestWordList.clear();
    frame->StartTest();
    ASSERT_TRUE(gbTestMode);
    TakeOutput();

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const int before = giTestItem;
        clock.Advance(round == 0 ? TestRun::kAnswerMs - 1 : TestRun::kAnswerMs + TestRun::kPauseMs - 1);
        QApplication::processEvents();
        EXPECT_EQ(giTestItem, before);
        EXPECT_LT(FirstLoud(TakeOutput()), 0) << "nothing is heard before its time";

        clock.Advance(1);
        ASSERT_TRUE(gbTestItemPending) << "an item was drawn";
        ASSERT_TRUE(samples.contains(giTestItem));
        ASSERT_TRUE(WaitUntil([] { return gWaveDevice->Drained(); }));
        const std::vector<float> out = TakeOutput();
        const std::vector<float> &expected = samples[giTestItem];
        const qint64 start = FirstLoud(out);
        ASSERT_GE(start, 0) << "no sound reached the device";
        ASSERT_GE(qint64(out.size()) - start, qint64(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(out[size_t(start) + i], expected[i]) << "sample " << i << " of cell " << giTestItem;
    }
    frame->mnuTestStopAction->trigger();
    EXPECT_FALSE(gbTestMode);
}

} // namespace
