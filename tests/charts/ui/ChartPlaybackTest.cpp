// Every chart played for real: the sample goes through playWaveFile and the
// wave device to SDL's disk driver, and what reached the device is compared
// with the sample file, for a single click (after the double-click time where
// the chart waits for it), Enter and Shift+Enter.
#include "ChartWindowFixture.h"
#include "audio/AudioTestSupport.h"
#include "charts/ChartSymbols.h"

#include <QMap>

using namespace audiotest;

namespace {

enum class Gesture { Click, Enter, ShiftEnter };

class ChartPlaybackTest : public ChartWindowFixture {
protected:
    void SetUp() override
    {
        ChartWindowFixture::SetUp();
        ChartWindow::playHook = nullptr; // the real thing
    }
    // What the device was given since the last call, with the device closed.
    std::vector<float> takeOutput()
    {
        programWaveDevice()->releaseAudio();
        auto out = readRawFloat(disk.outFile());
        QFile::remove(disk.outFile());
        return out;
    }

    DiskAudio disk; // set up before the first sound starts SDL
};

qint64 firstLoud(const std::vector<float> &v)
{
    for (size_t i = 0; i < v.size(); ++i)
        if (std::fabs(v[i]) > 0.25f)
            return qint64(i);
    return -1;
}

} // namespace

TEST_F(ChartPlaybackTest, ClicksAndKeysPlayTheSampleThroughTheDevice)
{
    const struct {
        const char *chart;
        Gesture gesture;
        int cell;
        int button; // the sample's ending; -1: nothing is played
    } cases[] = {
        {"frmDispCon", Gesture::Click, 7, 0},  {"frmDispCon", Gesture::Enter, 5, 0},
        {"frmDispCon", Gesture::ShiftEnter, 5, 1},
        {"frmDispVow", Gesture::Click, 12, 0}, {"frmDispVow", Gesture::Enter, 5, 0},
        {"frmDispVow", Gesture::ShiftEnter, 5, -1},
        {"frmDispDia", Gesture::Click, 7, 0},  {"frmDispDia", Gesture::Enter, 5, 0},
        {"frmDispDia", Gesture::ShiftEnter, 5, 1},
        {"frmDispSSeg", Gesture::Click, 12, 0}, {"frmDispSSeg", Gesture::Enter, 5, 0},
        {"frmDispSSeg", Gesture::ShiftEnter, 5, 1},
    };
    VirtualTime vt(clock);
    const qint64 frames = 22050 / 10;
    int n = 0;
    for (const auto &c : cases) {
        const std::string what = std::string(c.chart) + " cell " + std::to_string(c.cell) + " gesture " +
                                 std::to_string(int(c.gesture));
        SCOPED_TRACE(what);
        ChartWindow *w = open(QString::fromLatin1(c.chart));
        ASSERT_TRUE(w);
        // Every sample the chart could ask for here, each its own tone, so a
        // wrong file shows as well as a missing one.
        // (Some charts have one sample for both endings.)
        QMap<QString, std::vector<float>> written;
        for (int b : {0, 1}) {
            const QString file = sampleFileName(w->wavNamePart1(), c.cell, b);
            if (written.contains(file))
                continue;
            written[file] = knownSamples(frames, 1, 16, 300.0 + 37.0 * ++n);
            ASSERT_TRUE(writeWave(dir.path(QStringLiteral("Sounds/") + file), 22050, 1,
                                  SF_FORMAT_WAV | SF_FORMAT_PCM_16, written[file]));
        }
        const std::vector<float> expected =
            c.button >= 0 ? written.value(sampleFileName(w->wavNamePart1(), c.cell, c.button)) : std::vector<float>();
        takeOutput();

        if (c.gesture == Gesture::Click) {
            click(w, c.cell);
            // The charts that wait for a double click play when playTimer fires
            // (the play waits for the end of the sound inside the tick).
            if (frame->timer1->isActive())
                clock.advance(QApplication::doubleClickInterval());
            EXPECT_FALSE(frame->timer1->isActive());
        } else {
            w->selectCell(c.cell, 1);
            key(w, Qt::Key_Return, c.gesture == Gesture::ShiftEnter ? Qt::ShiftModifier : Qt::NoModifier);
        }
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
        const auto out = takeOutput();
        if (c.button < 0) {
            EXPECT_LT(firstLoud(out), 0) << "Shift+Enter plays nothing here";
        } else {
            const qint64 start = firstLoud(out);
            ASSERT_GE(start, 0) << "no sound reached the device";
            ASSERT_GE(qint64(out.size()) - start, qint64(expected.size()));
            for (size_t i = 0; i < expected.size(); ++i)
                ASSERT_EQ(out[size_t(start) + i], expected[i]) << "sample " << i;
        }
        EXPECT_TRUE(programWaveDevice()->tag.isEmpty());
        key(w, Qt::Key_Escape);
        QApplication::processEvents();
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}
