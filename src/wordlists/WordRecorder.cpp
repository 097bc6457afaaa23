/*
 * Records one word into a fixed temporary file on a shared WaveDevice. While recording or playing
 * it sets the device's tag, and start and play refuse while another user holds that tag. start
 * seeds the file with a copy of the recording template, then opens the device and records. The
 * device's statusUpdate signal drives tick, which reports the capture level and stops at limitMs.
 * stop saves, and the file counts as a recording only when Save succeeded and left a non-empty
 * file.
 */
#include "wordlists/WordRecorder.h"

#include "foundation/ApplicationContext.h"
#include "audio/WaveDevice.h"
#include "wordlists/WordSoundMaker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

WordRecorder::WordRecorder(WaveDevice *device, QObject *parent) : QObject(parent), m_device(device)
{
    // The file name is appended directly to appContext().tempFolder, so that folder is expected to
    // end in a separator; the system fallback gets one added.
    const QString temp = appContext().tempFolder.isEmpty() ? withTrailingSlash(QDir::tempPath()) : appContext().tempFolder;
    m_file = temp + QStringLiteral("~word-rec.tmp");
    if (m_device)
        connect(m_device, &WaveDevice::statusUpdate, this, &WordRecorder::tick);
}

WordRecorder::~WordRecorder()
{
    // Stopping first closes the device and clears its tag before the file is removed.
    if (m_recording)
        stop();
    QFile::remove(m_file);
}

bool WordRecorder::start(QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    WaveDevice *dev = m_device;
    if (!dev)
        return fail(QStringLiteral("There is no sound device."));
    // A second start during a recording succeeds without doing anything.
    if (m_recording)
        return true;
    // A non-empty tag means another user holds the device, so recording is refused rather than
    // interrupting it.
    if (!dev->tag.isEmpty())
        return fail(QStringLiteral("The sound device is busy."));
    QFile::remove(m_file);
    m_has = false;
    // The template's copy gives the recording its wave format.
    const QString tmpl = WordSoundMaker::templateFile();
    if (QFileInfo(tmpl).isFile())
        QFile::copy(tmpl, m_file);
    dev->tag.set();
    // The device is closed before fileName is changed. If Open or Record fails, the close, the
    // cleared tag and the removed file leave the device free and no partial file behind.
    dev->command(QStringLiteral("Close"));
    dev->fileName = m_file;
    if (!dev->command(QStringLiteral("Open")) || !dev->command(QStringLiteral("Record"))) {
        dev->command(QStringLiteral("Close"));
        dev->tag.clear();
        QFile::remove(m_file);
        return fail(QStringLiteral("Recording could not start: no microphone could be opened."));
    }
    m_recording = true;
    emit levelChanged(0);
    return true;
}

void WordRecorder::stop()
{
    if (!m_recording)
        return;
    m_recording = false;
    if (WaveDevice *dev = m_device) {
        dev->command(QStringLiteral("Stop"));
        // hasRecording becomes true only when Save succeeded and the file holds at least one byte.
        m_has = dev->command(QStringLiteral("Save")) && QFileInfo(m_file).size() > 0;
        dev->command(QStringLiteral("Close"));
        dev->tag.clear();
    }
    emit levelChanged(0);
    emit finished();
}

qint64 WordRecorder::position() const
{
    return m_recording && m_device ? m_device->position() : 0;
}

void WordRecorder::tick()
{
    if (!m_recording || !m_device)
        return;
    emit levelChanged(m_device->captureLevel());
    // With limitMs at 10000, the first status tick at or past 10 s of position stops the recording
    // and emits finished.
    if (m_device->position() >= limitMs)
        stop();
}

bool WordRecorder::play(QString *error)
{
    // Guarded pointers, because playWaveFile lets events run: the device or this recorder can be
    // destroyed before it returns.
    QPointer<WaveDevice> dev(m_device);
    if (!dev || !m_has || m_recording) {
        if (error)
            *error = QStringLiteral("There is no recording to play.");
        return false;
    }
    if (!dev->tag.isEmpty()) {
        if (error)
            *error = QStringLiteral("The sound device is busy.");
        return false;
    }
    dev->tag.set();
    dev->wait = true;
    QPointer<WordRecorder> self(this);
    playWaveFile(m_file);
    if (dev)
        dev->tag.clear();
    // False when this recorder was destroyed during playback, so the caller must not touch it
    // then.
    return static_cast<bool>(self);
}
