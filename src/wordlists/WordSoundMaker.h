#pragma once
// Makes a word's sound file in place: the name from the orthographic form,
// synthesis of the transcription with espeak-ng, conversion into the
// recording template's wave format, and storing into the list's sound folder
// without leaving a half-written file.
#include <QString>

class WordSoundMaker {
public:
    // Lower-case letters, digits and "_" from the orthographic form (accents
    // dropped); "word" when nothing is left.
    static QString SoundNameBase(const QString &sOrthographic);
    // base.wav, else base-2.wav, base-3.wav, ...: the first name no file in
    // the folder has, in any letter case.
    static QString FreeSoundFileName(const QString &sFolder, const QString &sOrthographic);
    // Copies sSource into the folder under sName, replacing a file of that
    // name only when bReplace; whole or not at all.
    static bool StoreSound(const QString &sSource, const QString &sFolder, const QString &sName, bool bReplace,
                           QString *psError = nullptr);

    // The recording template in the phonetic sound folder (may be missing).
    static QString TemplateFile();
    // Writes sSource again in the wave format of sTemplate (rate, channels,
    // sample format); 22050 Hz mono 16-bit when there is no template.
    static bool ConvertToFormatOf(const QString &sSource, const QString &sTarget, const QString &sTemplate,
                                  QString *psError = nullptr);

    // espeak-ng's path, empty when it is not installed.
    static QString EspeakProgram();
    // The transcription (its last line, the one under a pitch line) in
    // espeak-ng's phoneme names; what has no counterpart is left out.
    static QString EspeakPhonemes(const QString &sPhonetic);
    // Says the transcription into sTarget in the template's format.
    static bool Synthesise(const QString &sPhonetic, const QString &sTarget, QString *psError = nullptr);
    static constexpr const char *kVoice = "en-us";
};
