// From the word list window to the analysis companion, started as a real
// process through the shipped setting OND=./quillet-analysis: F5 plays the
// current word slowed through SDL's disk driver, Pitch shows the selected
// words' contours (the companion saves a picture of its window and ends).
#include "WordListWindowFixture.h"
#include "foundation/ApplicationContext.h"
#include "audio/AudioTestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QThread>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A vowel-like buzz at f0 Hz for seconds, 22050 Hz mono.
std::vector<float> buzz(double f0, double seconds)
{
    std::vector<float> v(size_t(seconds * 22050));
    for (size_t i = 0; i < v.size(); ++i) {
        double s = 0;
        for (int k = 1; k <= 12; ++k)
            s += std::sin(2 * M_PI * f0 * k * double(i) / 22050) / k;
        v[i] = float(0.25 * s * std::min(1.0, std::min(i, v.size() - i) / 400.0));
    }
    return v;
}

// Whether a process started on this hand-off list is still running. The
// companion is started detached, so the test finds it by its arguments.
bool companionRunning()
{
    const QByteArray list = QFile::encodeName(appContext().analysisListFile);
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile f(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline"));
        if (pid.toLongLong() > 0 && f.open(QIODevice::ReadOnly) && f.readAll().split('\0').contains(list))
            return true;
    }
    return false;
}

// The file the companion writes, once it has ended (in real time: it is
// another process; the deadline only catches one that never ends).
QByteArray fileAfterCompanion(const QString &path)
{
    QDeadlineTimer deadline(120000);
    while (companionRunning() && !deadline.hasExpired())
        QThread::msleep(20);
    QFile f(path);
    return !companionRunning() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class WordListCompanionTest : public WordListWindowTest {
protected:
    void SetUp() override
    {
        WordListWindowTest::SetUp();
        // The program folder as shipped: the companion beside the program,
        // named relative to it.
        QFile::link(QStringLiteral(QUILLET_PROGRAM_DIR "/quillet-analysis"), dir.path("quillet-analysis"));
        writeIni("Paths", "OND", "./quillet-analysis");
        const std::pair<const char *, double> words[] = {{"pit.wav", 110}, {"Pet.Wav", 150}, {"putt.wav", 200}};
        for (const auto &[name, f0] : words)
            audiotest::writeWave(dir.path(QStringLiteral("lists/Sounds/") + name), 22050, 1,
                                 SF_FORMAT_WAV | SF_FORMAT_PCM_16, buzz(f0, 0.5));
    }
    audiotest::DiskAudio disk; // the companion inherits the environment
};

TEST_F(WordListCompanionTest, F5PlaysTheCurrentWordSlowed)
{
    ASSERT_TRUE(open());
    clickCell(1);
    frame->playbackAction[1]->trigger();
    const QByteArray out = fileAfterCompanion(disk.outFile());
    // 0.5 s at the shipped 50 %: about a second of sound.
    int loud = 0;
    for (qsizetype i = 0; i + 4 <= out.size(); i += 4) {
        float v;
        memcpy(&v, out.constData() + i, 4);
        loud += std::abs(v) > 0.02f;
    }
    EXPECT_NEAR(loud / 22050.0, 1.0, 0.2) << out.size();
}

TEST_F(WordListCompanionTest, PitchShowsTheSelectedWords)
{
    const QString picture = dir.path("pitch.png");
    disk.env.set("QUILLET_ANALYSIS_SNAPSHOT", QFile::encodeName(picture));
    ASSERT_TRUE(open());
    clickCell(0);
    for (int r : {0, 1, 3})
        win->grid->selectRow(r);
    frame->toolbarClick(QStringLiteral("Pitch"));
    ASSERT_FALSE(fileAfterCompanion(picture).isEmpty()) << "the companion showed no window";
    const QImage img(picture);
    // The three words' contours in the first three track colours.
    for (const QColor c : {QColor(0, 114, 178), QColor(213, 94, 0), QColor(0, 158, 115)}) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixelColor(x, y) == c;
        EXPECT_GT(n, 100) << c.name().toStdString();
    }
}
