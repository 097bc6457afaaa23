#pragma once
// Records the learner saying a word from the default recording device: at
// least minSeconds, at most maxSeconds, ending sooner once the voice has been
// heard and has gone quiet again. The length is counted in recorded samples,
// not on a clock, so a fed input gives the same recording every time.
#include <QString>
#include <cstdint>
#include <vector>

class LearnerRecorder {
public:
    static constexpr double minSeconds = 2.0;
    static constexpr double maxSeconds = 5.0;
    static constexpr double quietSeconds = 0.4; // of quiet after the voice that ends it
    static constexpr int rate = 22050;

    LearnerRecorder() = default;
    ~LearnerRecorder();
    LearnerRecorder(const LearnerRecorder &) = delete;
    LearnerRecorder &operator=(const LearnerRecorder &) = delete;

    // False, with the reason, when no recording device could be opened.
    bool start(QString *error = nullptr);
    // Takes what the device has delivered; true while the recording goes on.
    bool poll();
    void stop();
    bool isRecording() const { return m_device != 0; }

    const std::vector<float> &samples() const { return m_samples; }
    double seconds() const { return double(m_samples.size()) / rate; }
    // Whether anything louder than the room was heard.
    bool voiceHeard() const { return m_voiceHeard; }

    // The stopping rule on its own, for any stream of samples: how many of
    // them a recording keeps (0 while it would still go on).
    static size_t endOfRecording(const std::vector<float> &samples, bool *voiceHeard = nullptr);

private:
    uint32_t m_device = 0;
    bool m_sdlInit = false;
    bool m_voiceHeard = false;
    std::vector<float> m_samples;
};
