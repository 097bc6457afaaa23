#include "wordlists/WordRecorder.h"

#include "foundation/ApplicationContext.h"
#include "audio/WaveDevice.h"
#include "wordlists/WordSoundMaker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

WordRecorder::WordRecorder(WaveDevice *device, QObject *parent) : QObject(parent), m_device(device)
{
    const QString temp = gsTempPath.isEmpty() ? WithTrailingSlash(QDir::tempPath()) : gsTempPath;
    m_file = temp + QStringLiteral("~word-rec.tmp");
    if (m_device)
        connect(m_device, &WaveDevice::StatusUpdate, this, &WordRecorder::Tick);
}

WordRecorder::~WordRecorder()
{
    if (m_recording)
        Stop();
    QFile::remove(m_file);
}

bool WordRecorder::Start(QString *psError)
{
    auto fail = [&](const QString &why) {
        if (psError)
            *psError = why;
        return false;
    };
    WaveDevice *dev = m_device;
    if (!dev)
        return fail(QStringLiteral("There is no sound device."));
    if (m_recording)
        return true;
    if (!dev->Tag.isEmpty())
        return fail(QStringLiteral("The sound device is busy."));
    QFile::remove(m_file);
    m_has = false;
    // The template's copy gives the recording its wave format.
    const QString tmpl = WordSoundMaker::TemplateFile();
    if (QFileInfo(tmpl).isFile())
        QFile::copy(tmpl, m_file);
    dev->Tag.Set();
    dev->Command(QStringLiteral("Close"));
    dev->FileName = m_file;
    if (!dev->Command(QStringLiteral("Open")) || !dev->Command(QStringLiteral("Record"))) {
        dev->Command(QStringLiteral("Close"));
        dev->Tag.clear();
        QFile::remove(m_file);
        return fail(QStringLiteral("Recording could not start: no microphone could be opened."));
    }
    m_recording = true;
    emit LevelChanged(0);
    return true;
}

void WordRecorder::Stop()
{
    if (!m_recording)
        return;
    m_recording = false;
    if (WaveDevice *dev = m_device) {
        dev->Command(QStringLiteral("Stop"));
        m_has = dev->Command(QStringLiteral("Save")) && QFileInfo(m_file).size() > 0;
        dev->Command(QStringLiteral("Close"));
        dev->Tag.clear();
    }
    emit LevelChanged(0);
    emit Finished();
}

qint64 WordRecorder::Position() const
{
    return m_recording && m_device ? m_device->Position() : 0;
}

void WordRecorder::Tick()
{
    if (!m_recording || !m_device)
        return;
    emit LevelChanged(m_device->CaptureLevel());
    if (m_device->Position() >= LimitMs)
        Stop();
}

bool WordRecorder::Play(QString *psError)
{
    QPointer<WaveDevice> dev(m_device);
    if (!dev || !m_has || m_recording) {
        if (psError)
            *psError = QStringLiteral("There is no recording to play.");
        return false;
    }
    if (!dev->Tag.isEmpty()) {
        if (psError)
            *psError = QStringLiteral("The sound device is busy.");
        return false;
    }
    dev->Tag.Set();
    dev->Wait = true;
    QPointer<WordRecorder> self(this);
    PlayWaveFile(m_file);
    if (dev)
        dev->Tag.clear();
    return static_cast<bool>(self);
}
