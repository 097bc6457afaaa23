// A picture of the preferences dialog with three lists for a person to look
// at (a real window under Xvfb).
#include "wordlists/ui/WordListWindowFixture.h"

#include "prefs/WordListLocationsModel.h"
#include "prefs/ui/PreferencesDialog.h"
#include "support/Screenshot.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class PrefsShots : public WordListWindowTest {};

TEST_F(PrefsShots, PreferencesWithThreeLists)
{
    dir.write(QStringLiteral("Quillet.ini"),
              "[Paths]\nOND=/usr/local/bin/ondrel\n[Settings]\nInitialPlaybackDelay=0.5\nRepeatCount=2\n"
              "DelayBetweenRepeatedPlaybacks=1\nSlowedReplaySpeed=60\n[WordListPaths]\n"
              "English Vowel Contrasts=lists/sample.xml\nEnglish Consonant Contrasts=lists/consonants.xml\n"
              "Mandarin Tones=lists/tones.xml\n");
    PreferencesDialog prefs(frame.get());
    EXPECT_EQ(prefs.model->rowCount(), 3);
    prefs.show();
    QTest::qWait(150);
    const QImage img(saveScreenshot(&prefs, QStringLiteral("dialog-preferences")));
    ASSERT_FALSE(img.isNull());
    EXPECT_GE(img.width(), prefs.width());
    prefs.reject();
}

} // namespace
