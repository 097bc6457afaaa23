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
    static QString soundNameBase(const QString &orthographic);
    // base.wav, else base-2.wav, base-3.wav, ...: the first name no file in
    // the folder has, in any letter case.
    static QString freeSoundFileName(const QString &folder, const QString &orthographic);
    // Copies source into the folder under sName, replacing a file of that
    // name only when replace; whole or not at all.
    static bool storeSound(const QString &source, const QString &folder, const QString &name, bool replace,
                           QString *error = nullptr);

    // The recording template in the phonetic sound folder (may be missing).
    static QString templateFile();
    // Writes source again in the wave format of templateName (rate, channels,
    // sample format); 22050 Hz mono 16-bit when there is no template.
    static bool convertToFormatOf(const QString &source, const QString &target, const QString &templateName,
                                  QString *error = nullptr);

    // espeak-ng's path, empty when it is not installed.
    static QString espeakProgram();
    // The transcription (its last line, the one under a pitch line) in
    // espeak-ng's phoneme names; what has no counterpart is left out.
    static QString espeakPhonemes(const QString &phonetic);
    // Says the transcription into target in the template's format.
    static bool synthesise(const QString &phonetic, const QString &target, QString *error = nullptr);
    static constexpr const char *kVoice = "en-us";
};
