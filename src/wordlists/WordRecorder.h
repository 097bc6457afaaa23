#pragma once
// Records one word on the program's wave device for a word list: in the
// recording template's format, at most ten seconds, with the level of the
// input for a meter, and plays it back. Holds the busy tag while it records
// or plays, so no other sound starts meanwhile.
#include <QObject>
#include <QPointer>
#include <QString>

class WaveDevice;

class WordRecorder : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 limitMs = 10000;

    explicit WordRecorder(WaveDevice *device, QObject *parent = nullptr);
    ~WordRecorder() override; // stops a recording; the file goes with it

    // In the private temporary folder.
    QString recordingFile() const { return m_file; }
    bool start(QString *error = nullptr);
    void stop();
    // Plays the recording to its end (events keep running).
    bool play(QString *error = nullptr);
    bool isRecording() const { return m_recording; }
    bool hasRecording() const { return m_has; }
    qint64 position() const;

signals:
    void levelChanged(float level); // 0 to 1, at every status tick while recording
    void finished();                 // the recording ended (Stop or the time limit)

private:
    void tick();

    QPointer<WaveDevice> m_device;
    QString m_file;
    bool m_recording = false;
    bool m_has = false;
};
