// The frame's recording, playback and comparison of the learner's sound, and
// its handlers of the wave device's notifications.
#include "app/QuilletChild.h"
#include "app/basGlobals.h"
#include "app/mdiQuilletCharts.h"
#include "audio/WaveDevice.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPointer>

namespace {

const QString kBusy = QStringLiteral("Busy");
// The automatic end of a recording, in milliseconds.
constexpr qint64 kRecordingLimitMs = 2000;

// Changes whenever the learner's playback is started or ended, so a
// comparison waiting between its two sounds can tell that it was stopped.
quint64 g_playbackRun = 0;

QString RecordingPath() { return gsTempPath + gsRecordingFile; }

void SetMenusEnabled(mdiQuilletCharts *f, bool bEnabled)
{
    for (QAction *a : {f->mnuFileAction, f->mnuTestAction, f->mnuWindowAction, f->mnuHelpAction})
        if (a)
            a->setEnabled(bEnabled);
}

} // namespace

void mdiQuilletCharts::RecordSound(bool bStart)
{
    if (!bStart) {
        StopRecording();
        return;
    }
    WaveDevice *dev = mciIPA;
    if (!dev || !dev->Tag.isEmpty()) {
        QApplication::beep();
        SetButtonDown(QStringLiteral("Record"), false);
        return;
    }
    const QString rec = RecordingPath();
    QFile::remove(rec);
    // The copy gives the recording the template's wave format.
    const QString tmpl = WithTrailingSlash(gsSoundPath) + gsTemplateWav;
    if (FileExists(tmpl))
        QFile::copy(ResolvePathCase(tmpl), rec);
    EnableTBarButtons(QStringLiteral("Record;StopRec;"));
    dev->Tag = kBusy;
    dev->FileName = rec;
    dev->Command(QStringLiteral("Open"));
    dev->Command(QStringLiteral("Record"));
}

void mdiQuilletCharts::StopRecording()
{
    if (WaveDevice *dev = mciIPA) {
        dev->Command(QStringLiteral("Stop"));
        dev->Command(QStringLiteral("Save"));
        dev->Command(QStringLiteral("Close"));
        dev->Tag.clear();
    }
    SetButtonDown(QStringLiteral("Record"), false);
    if (QuilletChild *c = ActiveChild())
        c->UpdateAfterRecordAndPlayback();
}

void mdiQuilletCharts::PlayRecording(bool bStart, bool bCompare)
{
    QPointer<WaveDevice> dev(mciIPA);
    if (!bStart) {
        ++g_playbackRun;
        // Stop means stop: the learner's sound (or the sample after it) ends now.
        if (dev && dev->Mode() == WaveDevice::Playing)
            dev->Command(QStringLiteral("Close"));
        SetButtonDown(QStringLiteral("PlayRec"), false);
        SetButtonDown(QStringLiteral("PlayRecSpeaker"), false);
        SetMenusEnabled(this, true);
        QPointer<mdiQuilletCharts> self(this);
        if (QuilletChild *c = ActiveChild())
            c->UpdateAfterRecordAndPlayback();
        if (self && dev)
            dev->Tag.clear();
        return;
    }

    if (!dev || !dev->Tag.isEmpty()) {
        QApplication::beep();
        SetButtonDown(QStringLiteral("PlayRec"), false);
        SetButtonDown(QStringLiteral("PlayRecSpeaker"), false);
        return;
    }
    EnableTBarButtons(QStringLiteral("StopRec;") +
                      (bCompare ? QStringLiteral("PlayRecSpeaker;") : QStringLiteral("PlayRec;")));
    SetMenusEnabled(this, false);
    dev->Tag = kBusy;
    bComparing = true;
    const quint64 run = ++g_playbackRun;

    QPointer<mdiQuilletCharts> self(this);
    PlayWaveFile(RecordingPath());
    if (!self)
        return;
    if (dev)
        dev->Tag.clear();

    if (bCompare && run == g_playbackRun) {
        // Let the recording's done notification close the device, then the
        // active window plays its sample.
        while (self && dev && run == g_playbackRun && dev->Mode() != WaveDevice::NotOpen &&
               dev->Mode() != WaveDevice::Ready)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!self)
            return;
        if (dev && run == g_playbackRun) {
            dev->Command(QStringLiteral("Close"));
            bComparing = false;
            if (QuilletChild *c = ActiveChild())
                c->Play(0);
            if (!self)
                return;
        }
    }
    bComparing = false;
}

void mdiQuilletCharts::mciIPA_Done()
{
    QPointer<mdiQuilletCharts> self(this);
    if ((IsButtonDown(QStringLiteral("PlayRec")) || IsButtonDown(QStringLiteral("PlayRecSpeaker"))) && !bComparing)
        PlayRecording(false, false);
    if (self && mciIPA)
        mciIPA->Command(QStringLiteral("Close"));
}

void mdiQuilletCharts::mciIPA_StatusUpdate()
{
    // At the first tick at or after the limit: a tick need not land on it exactly.
    if (mciIPA && mciIPA->Mode() == WaveDevice::Recording && mciIPA->Position() >= kRecordingLimitMs)
        StopRecording();
}
