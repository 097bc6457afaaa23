#pragma once
// The chart window fixture with the test groups built and a sound folder
// holding the test samples of the consonant and vowel charts (all but a few).
#include "charts/ui/ChartWindowFixture.h"

#include "foundation/ApplicationContext.h"
#include "listening/TestRun.h"
#include "listening/TestSession.h"
#include "listening/TestGroups.h"
#include "listening/ui/TestControl.h"

#include <QDir>
#include <QTemporaryDir>

class ListeningFixture : public ChartWindowFixture {
protected:
    void SetUp() override
    {
        ChartWindowFixture::SetUp();
        appContext().soundFolder = sounds.path() + QLatin1Char('/');
        for (int i = 0; i < 84; ++i)
            if (i != 71 && !missing.contains(i))
                touch(TestRun::sampleName(QStringLiteral("AllCon"), i));
        for (int i = 0; i < 28; ++i)
            touch(TestRun::sampleName(QStringLiteral("AllVow"), i));
        TestControl::playHook = [this](const QString &f) { tested << f; };
    }
    void TearDown() override
    {
        TestControl::playHook = nullptr;
        ChartWindowFixture::TearDown();
    }
    void touch(const QString &name)
    {
        QFile f(sounds.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QTemporaryDir sounds;
    QSet<int> missing{60, 61, 62, 63, 64};
    QStringList tested;
};
