#include "audio/Recording.h"

#include "foundation/QuilletChild.h"
#include "foundation/ApplicationContext.h"
#include "foundation/StatusText.h"
#include "audio/RecordingUi.h"
#include "audio/WaveDevice.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>

namespace {
const QString kRecord = QStringLiteral("Record");
const QString kPlayRec = QStringLiteral("PlayRec");
const QString kPlayRecSpeaker = QStringLiteral("PlayRecSpeaker");
} // namespace

Recording::Recording(WaveDevice *device, RecordingUi &ui, QObject *parent)
    : QObject(parent), m_device(device), m_ui(ui)
{
}

QString Recording::RecordingPath() const { return gsTempPath + gsRecordingFile; }

void Recording::SetButtons(const QString &sKeys, bool bLockMenus)
{
    m_buttonSet = sKeys;
    m_locksMenus = bLockMenus;
    m_ui.RecordingStateChanged();
}

void Recording::UpdateActiveChild()
{
    if (QuilletChild *c = m_ui.ActiveChild())
        c->UpdateAfterRecordAndPlayback();
}

void Recording::RecordSound(bool bStart)
{
    if (!bStart) {
        StopRecording();
        return;
    }
    WaveDevice *dev = m_device;
    if (!dev || !dev->Tag.isEmpty()) {
        m_ui.Beep();
        m_ui.SetButtonDown(kRecord, false);
        return;
    }
    const QString rec = RecordingPath();
    QFile::remove(rec);
    // The copy gives the recording the template's wave format.
    const QString tmpl = WithTrailingSlash(gsSoundPath) + gsTemplateWav;
    if (FileExists(tmpl))
        QFile::copy(ResolvePathCase(tmpl), rec);
    SetButtons(QStringLiteral("Record;StopRec;"), m_locksMenus);
    dev->Tag.Set();
    dev->FileName = rec;
    dev->Command(QStringLiteral("Open"));
    m_learnerRecording = dev->Command(QStringLiteral("Record"));
    if (m_learnerRecording)
        return;
    // No recording is under way: the buttons come back, the template's copy
    // goes (it must not pass for the learner's sound), and the reason shows
    // in the learner's words (the driver's own text names its files and
    // devices, which says nothing to someone without a microphone).
    const QString why = dev->RecordError();
    if (!why.isEmpty())
        qInfo("Recording could not start: %s", qPrintable(why));
    dev->Command(QStringLiteral("Close"));
    dev->Tag.clear();
    QFile::remove(rec);
    m_ui.SetButtonDown(kRecord, false);
    SetButtons(QString(), m_locksMenus);
    UpdateActiveChild();
    ShowStatusText(why.startsWith(QLatin1String("no sound system"))
                       ? QStringLiteral("Recording needs a working sound system, and none could be opened.")
                       : QStringLiteral("No microphone could be opened: check that one is plugged in and "
                                        "not in use by another program, then press Record again."));
}

void Recording::StopRecording()
{
    m_learnerRecording = false;
    if (WaveDevice *dev = m_device) {
        const bool recording = dev->Mode() == WaveDevice::Recording;
        dev->Command(QStringLiteral("Stop"));
        const bool saved = dev->Command(QStringLiteral("Save"));
        dev->Command(QStringLiteral("Close"));
        dev->Tag.clear();
        // Without a saved recording there is nothing to play back.
        if (recording && !saved) {
            QFile::remove(RecordingPath());
            ShowStatusText(QStringLiteral("The recording could not be saved to %1.").arg(RecordingPath()));
        }
    }
    m_ui.SetButtonDown(kRecord, false);
    SetButtons(QString(), m_locksMenus);
    UpdateActiveChild();
}

void Recording::PlayRecording(bool bStart, bool bCompare)
{
    QPointer<WaveDevice> dev(m_device);
    if (!bStart) {
        ++m_playbackRun;
        // Stop means stop: the learner's sound (or the sample after it) ends now.
        if (dev && dev->Mode() == WaveDevice::Playing)
            dev->Command(QStringLiteral("Close"));
        m_ui.SetButtonDown(kPlayRec, false);
        m_ui.SetButtonDown(kPlayRecSpeaker, false);
        QPointer<Recording> self(this);
        SetButtons(QString(), false);
        UpdateActiveChild();
        if (self && dev)
            dev->Tag.clear();
        return;
    }

    if (!dev || !dev->Tag.isEmpty()) {
        m_ui.Beep();
        m_ui.SetButtonDown(kPlayRec, false);
        m_ui.SetButtonDown(kPlayRecSpeaker, false);
        return;
    }
    SetButtons(QStringLiteral("StopRec;") + (bCompare ? QStringLiteral("PlayRecSpeaker;") : QStringLiteral("PlayRec;")),
               true);
    dev->Tag.Set();
    bComparing = true;
    const quint64 run = ++m_playbackRun;
    // The sample comes from the window the comparison was started in.
    QuilletChild *starter = m_ui.ActiveChild();
    const QPointer<QuilletChildSignals> starterAlive(starter ? starter->Signals() : nullptr);

    QPointer<Recording> self(this);
    PlayWaveFile(RecordingPath());
    if (!self)
        return;
    if (dev)
        dev->Tag.clear();

    if (bCompare && run == m_playbackRun) {
        // Let the recording's done notification close the device, then the
        // active window plays its sample.
        while (self && dev && run == m_playbackRun && dev->Mode() != WaveDevice::NotOpen &&
               dev->Mode() != WaveDevice::Ready)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!self)
            return;
        if (dev && run == m_playbackRun) {
            dev->Command(QStringLiteral("Close"));
            bComparing = false;
            QuilletChild *c = m_ui.ActiveChild();
            if (c && starterAlive && c->Signals() == starterAlive)
                c->Play(0);
            if (!self)
                return;
            // Nothing was opened (the window went, another one is active, or
            // it had nothing to play): no done notification will come to end
            // the comparison, so it ends here.
            if (run == m_playbackRun && (!dev || dev->Mode() == WaveDevice::NotOpen))
                PlayRecording(false, false);
            if (!self)
                return;
        }
    }
    bComparing = false;
}

void Recording::mciIPA_Done()
{
    QPointer<Recording> self(this);
    if ((m_ui.IsButtonDown(kPlayRec) || m_ui.IsButtonDown(kPlayRecSpeaker)) && !bComparing)
        PlayRecording(false, false);
    if (self && m_device)
        m_device->Command(QStringLiteral("Close"));
}

void Recording::mciIPA_StatusUpdate()
{
    // At the first tick at or after the limit: a tick need not land on it exactly.
    if (m_learnerRecording && m_device && m_device->Mode() == WaveDevice::Recording &&
        m_device->Position() >= LimitMs)
        StopRecording();
}
