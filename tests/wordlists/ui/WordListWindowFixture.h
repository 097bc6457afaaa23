/*
 * Sets up a temporary program folder with a settings file, five sound files and a generated word
 * list, makes that list the catalogue's only entry, then shows a MainWindow at 900x600. The play
 * function is replaced by a recorder that logs each file name with the manual clock's time, the
 * device's busy tag and the grid's current row, advances the clock 700 ms and runs onPlay once.
 * Helpers open and close the window, pick a category and click cells or row selectors, each
 * pumping events so the grid has reacted before the test looks. TearDown unhooks the recorder
 * before the frame goes, since the recorder captures this fixture.
 */
#pragma once
// A frame with one word list window on a small list written by the test, a
// clock the test drives, and a recorder in place of the sound device.
#include "foundation/ApplicationContext.h"
#include "foundation/SettingsFile.h"
#include "shell/MainWindow.h"
#include "audio/WaveDevice.h"
#include "wordlists/WordListCatalogue.h"
#include "support/TempProgramFolder.h"
#include "foundation/ManualClock.h"
#include "wordlists/ui/SplitterBar.h"
#include "wordlists/ui/WordGrid.h"
#include "wordlists/WordListPlayer.h"
#include "wordlists/ui/WordListWindow.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

struct TestWord {
    QString pitch, phonetic, gloss, sound;
};
struct TestCategory {
    QString name;
    QVector<TestWord> words;
};

// The ampersand is replaced first, so the entities added for the angle brackets are not escaped
// again: "a<b&c" becomes "a&lt;b&amp;c". Quotes are left alone because every value goes into
// element text.
inline QString xmlEscape(QString s)
{
    return s.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
}

// A category's name is written as text directly inside its Category element, before its Word
// elements. An empty cats vector gives an empty Categories element.
inline QByteArray makeWordList(const QString &soundPath, const QVector<TestCategory> &cats)
{
    QString x = "<?xml version='1.0'?><IPAWordListDef ID=\"Sample\"><GeneralInfo>"
                "<PhoneticFont><Name>BrenlowTarnbyIPA</Name><Size>14</Size><Bold>False</Bold><Italic>False</Italic></PhoneticFont>"
                "<OrthoFont><Name/><Size/><Bold>False</Bold><Italic>False</Italic></OrthoFont>"
                "<GlossFont><Name/><Size/><Bold>False</Bold><Italic>True</Italic></GlossFont>"
                "<DialectFont><Name/><Size/><Bold>False</Bold><Italic>False</Italic></DialectFont>"
                "<SoundPath>" + xmlEscape(soundPath) + "</SoundPath><GraphicPath/></GeneralInfo><Categories>";
    for (const TestCategory &c : cats) {
        x += "<Category>" + xmlEscape(c.name);
        for (const TestWord &w : c.words)
            x += "<Word><Pitch>" + xmlEscape(w.pitch) + "</Pitch><Phonetic>" + xmlEscape(w.phonetic) +
                 "</Phonetic><Orthographic/><Gloss>" + xmlEscape(w.gloss) + "</Gloss><Dialect/><SoundFile>" +
                 xmlEscape(w.sound) + "</SoundFile><GraphicFile/></Word>";
        x += "</Category>";
    }
    return (x + "</Categories></IPAWordListDef>").toUtf8();
}

// Vowels: pit, pet (name in capitals in the list), pat (no sound file), putt.
inline QVector<TestCategory> standardCategories()
{
    // Tones holds the only words with a pitch, and Empty holds no words at all.
    return {
        {"Vowels",
         {{"", "pɪt", "pit", "pit.wav"}, {"", "pɛt", "pet", "PET.WAV"}, {"", "pæt", "pat", "pat.wav"},
          {"", "pʌt", "putt", "putt.wav"}}},
        {"Tones", {{"˥˩", "ma", "scold", "ma4.wav"}, {"˥", "ma", "mother", "ma1.wav"}}},
        {"Empty", {}},
    };
}


// Here at is the manual clock's time in ms, busy is the device tag when the word played, and
// currentRow is -2 when no window is open.
struct PlayedWord {
    QString file;
    qint64 at;
    QString busy;
    int currentRow;
};

class WordListWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.write(QStringLiteral("Quillet.ini"), "[Settings]\nRepeatCount=1\n");
        // Pet.Wav differs in letter case from the list's PET.WAV, and pat.wav is never written.
        for (const char *f : {"pit.wav", "Pet.Wav", "putt.wav", "ma4.wav", "ma1.wav"})
            dir.write(QStringLiteral("lists/Sounds/") + QString::fromLatin1(f), "RIFF");
        writeList(makeWordList(QStringLiteral("Sounds"), standardCategories()));
        frame = std::make_unique<MainWindow>();
        frame->resize(900, 600);
        frame->show();
        WordListPlayer::setPlayFunction([this](const QString &f) {
            played.push_back({QFileInfo(f).fileName(), clock.nowMs(), programWaveDevice() ? programWaveDevice()->tag : QString(),
                              win ? win->grid->currentRow() : -2});
            // Advancing the clock 700 ms per play keeps the logged times of successive plays
            // apart.
            clock.advance(700);
            // onPlay is cleared before it runs, so a handler that starts another play does not run
            // a second time.
            if (auto h = std::exchange(onPlay, {}))
                h();
        });
    }
    void TearDown() override
    {
        WordListPlayer::setPlayFunction({});
        if (frame)
            frame->close();
        frame.reset();
        wordListCatalogue().reset();
    }
    void writeList(const QByteArray &xml, const QString &rel = QStringLiteral("lists/sample.xml"))
    {
        dir.write(rel, xml);
        // The catalogue becomes one entry named Sample that points at the written file, so index 0
        // opens it.
        wordListCatalogue() = WordListTable{{QStringLiteral("Sample"), dir.path(rel)}};
    }
    WordListWindow *open(int index = 0)
    {
        // The cast gives null if the frame returns another kind of window, which the tests catch
        // with ASSERT_TRUE.
        win = dynamic_cast<WordListWindow *>(frame->openWordListWindow(index));
        QCoreApplication::processEvents();
        return win;
    }
    void closeWindow()
    {
        frame->closeChild(win);
        QCoreApplication::processEvents();
        // Flushing deferred deletes destroys the window now, so the QPointer win reads as null
        // right after.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void showCategory(const QString &name)
    {
        const auto items = win->categoryTree->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        win->categoryTree->setCurrentItem(items[0]);
    }
    QPoint cellCentre(int row, int col = gcPhonetic) const
    {
        return win->grid->view->visualRect(win->grid->model->index(row, col)).center();
    }
    void clickCell(int row, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(win->grid->view->viewport(), Qt::LeftButton, mods, cellCentre(row));
        QCoreApplication::processEvents();
    }
    void clickSelector(int row, Qt::KeyboardModifiers mods = {})
    {
        QHeaderView *v = win->grid->view->verticalHeader();
        const int y = v->sectionViewportPosition(row) + v->sectionSize(row) / 2;
        QTest::mouseClick(v->viewport(), Qt::LeftButton, mods, QPoint(v->width() / 2, y));
        QCoreApplication::processEvents();
    }
    void setPlayback(const char *initial, const char *repeat, const char *between)
    {
        writeIni(QStringLiteral("Settings"), QStringLiteral("InitialPlaybackDelay"), QString::fromLatin1(initial));
        writeIni(QStringLiteral("Settings"), QStringLiteral("RepeatCount"), QString::fromLatin1(repeat));
        writeIni(QStringLiteral("Settings"), QStringLiteral("DelayBetweenRepeatedPlaybacks"),
                 QString::fromLatin1(between));
    }
    QStringList playedFiles() const
    {
        QStringList l;
        for (const PlayedWord &p : played)
            l << p.file;
        return l;
    }

    TempProgramFolder dir;
    std::unique_ptr<MainWindow> frame;
    QPointer<WordListWindow> win;
    ManualClock clock; // Pause and the frame's timers run on it
    // Declared after clock, so it is built after the clock and destroyed before it.
    ScopedClock useClock{&clock};
    std::vector<PlayedWord> played;
    std::function<void()> onPlay; // runs once, while a word plays
};
