#pragma once
// The program's one wave device. It keeps the command set of a multimedia
// wave device (Open, Play, Record, Stop, Save, Close; a wait flag and a done
// request for the next command; mode numbers; position in milliseconds; a
// done notification and a status tick every 100 ms while open) and carries it
// on SDL2 audio for the sound and libsndfile for the files.
#include <QObject>
#include <QString>
#include <memory>

#include "audio/BusyTag.h"


class WaveDevice : public QObject {
    Q_OBJECT
public:
    enum ModeNumber { NotOpen = 524, Stopped = 525, Playing = 526, Recording = 527, Seeking = 528, Paused = 529, Ready = 530 };

    // A flag that applies to the next command only: setting it arms it, the
    // next command consumes it. Reading it gives the value last set, so
    // "Wait = Wait" arms it again with the caller's earlier choice.
    class CommandFlag {
    public:
        CommandFlag &operator=(bool b)
        {
            m_value = b;
            m_armed = true;
            return *this;
        }
        CommandFlag &operator=(const CommandFlag &other) { return *this = bool(other); }
        operator bool() const { return m_value; }
        // What the command about to run sees; disarms the flag.
        bool take()
        {
            const bool r = m_armed && m_value;
            m_armed = false;
            return r;
        }
        bool armed() const { return m_armed; }

    private:
        bool m_value = false;
        bool m_armed = false;
    };

    static constexpr int statusIntervalMs = 100;
    // The output device is kept open this long after the last play, so the
    // next play starts without reopening it.
    static constexpr int idleReleaseMs = 3000;
    // After the output device failed to open, plays stay silent this long
    // before the next attempt.
    static constexpr int outputRetryMs = 5000;
    // A recording keeps at most this much sound, whatever happens to the stop.
    static constexpr int maxRecordingSeconds = 30;

    explicit WaveDevice(QObject *parent = nullptr);
    ~WaveDevice() override;

    QString fileName; // the file the next Open opens
    CommandFlag wait;   // a Play returns only when the sound has ended
    CommandFlag notify; // the end of the next command raises Done
    BusyTag tag;        // the busy tag

    // Sends a command by name ("Open", "Play", "Record", "Stop", "Save",
    // "Close"; letter case ignored). False when the command failed.
    bool command(const QString &command);
    bool open();
    bool play();
    bool record();
    bool stop();
    bool save();
    bool close();

    int mode() const;
    // Why the last Record did not start (no capture device, ...); empty after one that did.
    QString recordError() const;
    qint64 position() const; // milliseconds

    // Opens the output device at this rate and channel count whatever the
    // file holds (0 = follow the file). Lets tests drive the conversion path.
    void setOutputFormat(int rate, int channels);

    // What the output device was given, for tests and the benchmark.
    struct DeviceFormat {
        int rate = 0;
        int channels = 0;
        int bufferFrames = 0;
        int requestedFrames = 0;
        quint16 sdlFormat = 0;
    };
    DeviceFormat outputFormat() const;   // zeros while no output device is open
    bool outputDeviceOpen() const;
    // Steady-clock time (ns since its epoch) at which the current or last play
    // first handed sound to the device; 0 before that.
    qint64 firstDataHandedNs() const;
    // Frames the current or last play handed to the device, and whether the
    // whole file has been handed.
    qint64 framesHanded() const;
    bool drained() const;
    // Milliseconds of sound the capture device has delivered to the recording.
    qint64 capturedMs() const;
    // Peak level (0 to 1) of the latest block the capture device delivered.
    float captureLevel() const;
    // Closes the SDL devices now rather than after the idle time.
    void releaseAudio();

signals:
    void done();
    void statusUpdate();
    // A play ended (bNatural: it reached its end; otherwise it was stopped).
    void playEnded(quint64 playId, bool natural);

private:
    struct Impl;
    std::unique_ptr<Impl> d;

    void onDrained(quint64 playId, qint64 frames);
    void finishPlay(quint64 playId);
    void abortPlay();
    void stopCapture();
    void postDone(quint64 openGen);
    void scheduleTick(quint64 openGen);
    void scheduleIdleRelease();
    bool ensureAudio();
    bool ensureOutput(int rate, int channels);
    void releaseOutput();
    qint64 now() const;
    friend struct WaveDeviceCallbacks;
};

// The program's one device: the frame creates it and sets it here; code
// without a window of its own plays through it. Null before and after.
WaveDevice *programWaveDevice();
void setProgramWaveDevice(WaveDevice *device);

// Closes the device, opens the file (a relative name under the sound folder,
// an absolute path as it is) and plays it, keeping the caller's wait flag and
// asking for the done notification. Never reports anything.
void playWaveFile(const QString &wavFile);
