#pragma once
// Records the learner saying a word from the default recording device: at
// least MinSeconds, at most MaxSeconds, ending sooner once the voice has been
// heard and has gone quiet again. The length is counted in recorded samples,
// not on a clock, so a fed input gives the same recording every time.
#include <QString>
#include <cstdint>
#include <vector>

class LearnerRecorder {
public:
    static constexpr double MinSeconds = 2.0;
    static constexpr double MaxSeconds = 5.0;
    static constexpr double QuietSeconds = 0.4; // of quiet after the voice that ends it
    static constexpr int Rate = 22050;

    LearnerRecorder() = default;
    ~LearnerRecorder();
    LearnerRecorder(const LearnerRecorder &) = delete;
    LearnerRecorder &operator=(const LearnerRecorder &) = delete;

    // False, with the reason, when no recording device could be opened.
    bool Start(QString *psError = nullptr);
    // Takes what the device has delivered; true while the recording goes on.
    bool Poll();
    void Stop();
    bool IsRecording() const { return m_device != 0; }

    const std::vector<float> &Samples() const { return m_samples; }
    double Seconds() const { return double(m_samples.size()) / Rate; }
    // Whether anything louder than the room was heard.
    bool VoiceHeard() const { return m_voiceHeard; }

    // The stopping rule on its own, for any stream of samples: how many of
    // them a recording keeps (0 while it would still go on).
    static size_t EndOfRecording(const std::vector<float> &samples, bool *pbVoiceHeard = nullptr);

private:
    uint32_t m_device = 0;
    bool m_sdlInit = false;
    bool m_voiceHeard = false;
    std::vector<float> m_samples;
};
