// A word list can be tested when at least three of its words have their
// sound file in the list's sound folder.
#include "listening/WordListIsTestable.h"

#include "TestWordList.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(WordListIsTestable, CountsSoundFilesThatAreThere)
{
    const struct {
        const char *what;
        int words;
        int withSound;
        bool absoluteSoundPath;
        bool testable;
    } cases[] = {
        {"no words", 0, 0, false, false},
        {"two sounds", 5, 2, false, false},
        {"three sounds across two categories", 5, 3, false, true},
        {"all sounds", 4, 4, false, true},
        {"three sounds, absolute sound path", 3, 3, true, true},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString soundPath = c.absoluteSoundPath ? dir.filePath(QStringLiteral("sounds")) : QStringLiteral("sounds");
        const QString list = writeTestWordList(dir.path(), QStringLiteral("List"), c.words, c.withSound, soundPath);
        EXPECT_EQ(wordListIsTestable(list), c.testable) << c.what;
    }
    EXPECT_FALSE(wordListIsTestable(QStringLiteral("/no/such/list.xml")));
}
