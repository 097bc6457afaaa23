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

QString Recording::recordingPath() const { return appContext().tempFolder + appContext().recordingFile; }

void Recording::setButtons(const QString &keys, bool lockMenus)
{
    m_buttonSet = keys;
    m_locksMenus = lockMenus;
    m_ui.recordingStateChanged();
}

void Recording::updateActiveChild()
{
    if (QuilletChild *c = m_ui.activeChild())
        c->updateAfterRecordAndPlayback();
}

void Recording::recordSound(bool start)
{
    if (!start) {
        stopRecording();
        return;
    }
    WaveDevice *dev = m_device;
    if (!dev || !dev->tag.isEmpty()) {
        m_ui.beep();
        m_ui.setButtonDown(kRecord, false);
        return;
    }
    const QString rec = recordingPath();
    QFile::remove(rec);
    // The copy gives the recording the template's wave format.
    const QString tmpl = withTrailingSlash(appContext().soundFolder) + appContext().templateWav;
    if (fileExists(tmpl))
        QFile::copy(resolvePathCase(tmpl), rec);
    setButtons(QStringLiteral("Record;StopRec;"), m_locksMenus);
    dev->tag.set();
    dev->fileName = rec;
    dev->command(QStringLiteral("Open"));
    m_learnerRecording = dev->command(QStringLiteral("Record"));
    if (m_learnerRecording)
        return;
    // No recording is under way: the buttons come back, the template's copy
    // goes (it must not pass for the learner's sound), and the reason shows
    // in the learner's words (the driver's own text names its files and
    // devices, which says nothing to someone without a microphone).
    const QString why = dev->recordError();
    if (!why.isEmpty())
        qInfo("Recording could not start: %s", qPrintable(why));
    dev->command(QStringLiteral("Close"));
    dev->tag.clear();
    QFile::remove(rec);
    m_ui.setButtonDown(kRecord, false);
    setButtons(QString(), m_locksMenus);
    updateActiveChild();
    showStatusText(why.startsWith(QLatin1String("no sound system"))
                       ? QStringLiteral("Recording needs a working sound system, and none could be opened.")
                       : QStringLiteral("No microphone could be opened: check that one is plugged in and "
                                        "not in use by another program, then press Record again."));
}

void Recording::stopRecording()
{
    m_learnerRecording = false;
    if (WaveDevice *dev = m_device) {
        const bool recording = dev->mode() == WaveDevice::Recording;
        dev->command(QStringLiteral("Stop"));
        const bool saved = dev->command(QStringLiteral("Save"));
        dev->command(QStringLiteral("Close"));
        dev->tag.clear();
        // Without a saved recording there is nothing to play back.
        if (recording && !saved) {
            QFile::remove(recordingPath());
            showStatusText(QStringLiteral("The recording could not be saved to %1.").arg(recordingPath()));
        }
    }
    m_ui.setButtonDown(kRecord, false);
    setButtons(QString(), m_locksMenus);
    updateActiveChild();
}

void Recording::playRecording(bool start, bool compare)
{
    QPointer<WaveDevice> dev(m_device);
    if (!start) {
        ++m_playbackRun;
        // Stop means stop: the learner's sound (or the sample after it) ends now.
        if (dev && dev->mode() == WaveDevice::Playing)
            dev->command(QStringLiteral("Close"));
        m_ui.setButtonDown(kPlayRec, false);
        m_ui.setButtonDown(kPlayRecSpeaker, false);
        QPointer<Recording> self(this);
        setButtons(QString(), false);
        updateActiveChild();
        if (self && dev)
            dev->tag.clear();
        return;
    }

    if (!dev || !dev->tag.isEmpty()) {
        m_ui.beep();
        m_ui.setButtonDown(kPlayRec, false);
        m_ui.setButtonDown(kPlayRecSpeaker, false);
        return;
    }
    setButtons(QStringLiteral("StopRec;") + (compare ? QStringLiteral("PlayRecSpeaker;") : QStringLiteral("PlayRec;")),
               true);
    dev->tag.set();
    comparingNow = true;
    const quint64 run = ++m_playbackRun;
    // The sample comes from the window the comparison was started in.
    QuilletChild *starter = m_ui.activeChild();
    const QPointer<QuilletChildSignals> starterAlive(starter ? starter->childSignals() : nullptr);

    QPointer<Recording> self(this);
    playWaveFile(recordingPath());
    if (!self)
        return;
    if (dev)
        dev->tag.clear();

    if (compare && run == m_playbackRun) {
        // Let the recording's done notification close the device, then the
        // active window plays its sample.
        while (self && dev && run == m_playbackRun && dev->mode() != WaveDevice::NotOpen &&
               dev->mode() != WaveDevice::Ready)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!self)
            return;
        if (dev && run == m_playbackRun) {
            dev->command(QStringLiteral("Close"));
            comparingNow = false;
            QuilletChild *c = m_ui.activeChild();
            if (c && starterAlive && c->childSignals() == starterAlive)
                c->play(0);
            if (!self)
                return;
            // Nothing was opened (the window went, another one is active, or
            // it had nothing to play): no done notification will come to end
            // the comparison, so it ends here.
            if (run == m_playbackRun && (!dev || dev->mode() == WaveDevice::NotOpen))
                playRecording(false, false);
            if (!self)
                return;
        }
    }
    comparingNow = false;
}

void Recording::waveDone()
{
    QPointer<Recording> self(this);
    if ((m_ui.isButtonDown(kPlayRec) || m_ui.isButtonDown(kPlayRecSpeaker)) && !comparingNow)
        playRecording(false, false);
    if (self && m_device)
        m_device->command(QStringLiteral("Close"));
}

void Recording::waveStatusUpdated()
{
    // At the first tick at or after the limit: a tick need not land on it exactly.
    if (m_learnerRecording && m_device && m_device->mode() == WaveDevice::Recording &&
        m_device->position() >= limitMs)
        stopRecording();
}
