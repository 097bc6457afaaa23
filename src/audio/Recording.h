#pragma once
// The learner's recording, its playback and the comparison with the sample:
// recording into the temporary folder in the template's format, the automatic
// stop at two seconds, playing the recording, and in a comparison the active
// window's sample after it. The busy tag keeps it from overlapping other sounds.
#include <QObject>
#include <QPointer>
#include <QString>

class RecordingUi;
class WaveDevice;

class Recording : public QObject {
    Q_OBJECT
public:
    // The automatic end of a recording, in milliseconds.
    static constexpr qint64 limitMs = 2000;

    Recording(WaveDevice *device, RecordingUi &ui, QObject *parent = nullptr);

    void recordSound(bool start);
    void stopRecording();
    void playRecording(bool start, bool compare);
    // The wave device's done notification and status tick.
    void waveDone();
    void waveStatusUpdated();

    // The toolbar buttons enabled while a recording or the learner's playback
    // runs; empty when the active window's own set applies.
    QString buttonSet() const { return m_buttonSet; }
    // File, Test, Window and Help are disabled while the learner's sound plays.
    bool locksMenus() const { return m_locksMenus; }
    // Between the learner's sound and the sample of a comparison.
    bool comparing() const { return comparingNow; }

    bool comparingNow = false;

private:
    QString recordingPath() const;
    void setButtons(const QString &keys, bool lockMenus);
    void updateActiveChild();

    QPointer<WaveDevice> m_device;
    RecordingUi &m_ui;
    QString m_buttonSet;
    bool m_locksMenus = false;
    // The learner's recording runs: the two-second end applies to it alone,
    // not to other recordings made on the device (a word list's word).
    bool m_learnerRecording = false;
    // Changes whenever the learner's playback is started or ended, so a
    // comparison waiting between its two sounds can tell that it was stopped.
    quint64 m_playbackRun = 0;
};
