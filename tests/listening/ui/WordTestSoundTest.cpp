// The word list test played for real: each word asked goes through the word
// list window's playback and the wave device to SDL's disk driver, and what
// reached the device is the word's own sound file.
#include "WordTestFixture.h"
#include "audio/AudioTestSupport.h"

#include <QMap>

using namespace audiotest;

namespace {

class WordTestSound : public WordTestFixture {
protected:
    void SetUp() override
    {
        WordTestFixture::SetUp();
        WordListPlayer::setPlayFunction({}); // playWaveFile, the real thing
        // Each word its own tone, so a wrong file shows as well as a missing one.
        int n = 0;
        for (const char *f : {"pit.wav", "Pet.Wav", "putt.wav", "ma4.wav", "ma1.wav"}) {
            const QString path = dir.path(QStringLiteral("lists/Sounds/") + QString::fromLatin1(f));
            written[QString::fromLatin1(f).toLower()] = knownSamples(2205, 1, 16, 300.0 + 53.0 * ++n);
            ASSERT_TRUE(writeWave(path, 22050, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, written[QString::fromLatin1(f).toLower()]));
        }
    }
    // What the device was given since the last call, with the device closed.
    std::vector<float> takeOutput()
    {
        if (programWaveDevice())
            programWaveDevice()->releaseAudio();
        auto out = readRawFloat(disk.outFile());
        QFile::remove(disk.outFile());
        return out;
    }
    // The sound of the word asked (the grid's current row) reached the device whole.
    void expectAskedWordPlayed()
    {
        const QString file = QFileInfo(win->soundFile()).fileName();
        ASSERT_TRUE(written.contains(file)) << file.toStdString();
        const std::vector<float> &expected = written[file];
        const std::vector<float> out = takeOutput();
        qint64 start = -1;
        for (size_t i = 0; i < out.size() && start < 0; ++i)
            if (std::fabs(out[i]) > 0.25f)
                start = qint64(i);
        ASSERT_GE(start, 0) << "no sound reached the device";
        ASSERT_GE(qint64(out.size()) - start, qint64(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(out[size_t(start) + i], expected[i]) << file.toStdString() << " sample " << i;
        EXPECT_TRUE(programWaveDevice()->tag.isEmpty());
    }

    DiskAudio disk; // before the frame's device first opens SDL
    QMap<QString, std::vector<float>> written;
};

TEST_F(WordTestSound, EachWordAskedReachesTheDevice)
{
    VirtualTime vt(clock);
    ASSERT_TRUE(open());
    takeOutput();
    startTest(1);
    ASSERT_TRUE(win);
    expectAskedWordPlayed();
    for (int i = 0; i < 3; ++i) {
        click(panel()->nextButton);
        expectAskedWordPlayed();
        click(panel()->replayButton);
        expectAskedWordPlayed();
    }
    stop();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

} // namespace
