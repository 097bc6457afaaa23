#pragma once
// A frame with the shipped chart data in a throw-away program folder; plays
// are recorded instead of sounded, message boxes are read and closed.
#include "foundation/ClockTimer.h"
#include "foundation/ManualClock.h"
#include "foundation/SettingsFile.h"
#include "shell/MainWindow.h"
#include "listening/ui/TestControl.h"
#include "audio/WaveDevice.h"
#include "charts/ui/ChartWindow.h"
#include "support/ShippedSettings.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

class ChartWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(useShippedSettings(dir));
        frame = std::make_unique<MainWindow>();
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        ChartWindow::playHook = [this](const QString &file) {
            played << file;
            // The busy tag is held while the sample plays.
            busyDuringPlay << (programWaveDevice() ? programWaveDevice()->tag : QString());
        };
        // Message boxes are read and closed as soon as they show.
        messageWatch = new QTimer(frame.get());
        QObject::connect(messageWatch, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                messages << box->text();
                box->done(QMessageBox::Ok);
            }
        });
        messageWatch->start(5);
    }

    void TearDown() override
    {
        ChartWindow::playHook = nullptr;
        frame.reset();
    }

    ChartWindow *open(const QString &name)
    {
        auto *w = dynamic_cast<ChartWindow *>(frame->openChildWindow(name));
        QApplication::processEvents();
        return w;
    }

    QPoint cellCentre(ChartWindow *w, int i) { return w->canvas()->cellRect(i).center(); }
    void click(ChartWindow *w, int i, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseClick(w->canvas(), b, {}, cellCentre(w, i));
    }
    void doubleClick(ChartWindow *w, int i)
    {
        // Press, release, then the double-click press and its release, as the system sends them.
        QTest::mousePress(w->canvas(), Qt::LeftButton, {}, cellCentre(w, i));
        QTest::mouseRelease(w->canvas(), Qt::LeftButton, {}, cellCentre(w, i));
        QTest::mouseDClick(w->canvas(), Qt::LeftButton, {}, cellCentre(w, i));
    }
    void key(ChartWindow *w, int keyValue, Qt::KeyboardModifiers mods = {})
    {
        QTest::keyClick(w, Qt::Key(keyValue), mods);
    }
    bool isOpen(const QString &name) const { return frame->findChildWindow(name) != nullptr; }

    ManualClock clock; // playTimer and testTimer run on it
    ScopedClock useClock{&clock};
    TempProgramFolder dir;
    std::unique_ptr<MainWindow> frame;
    // The frame's test session, and what a chart under test sees of it.
    TestSession &session() { return frame->tests()->session(); }
    ChartTest *chartTest() { return &frame->tests()->chartTest(); }
    QTimer *messageWatch = nullptr;
    QStringList played;
    QStringList busyDuringPlay;
    QStringList messages;
};
