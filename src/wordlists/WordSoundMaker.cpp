/*
 * Builds a word's sound file. soundNameBase and freeSoundFileName derive an unused .wav name from
 * the spelling. synthesise turns a transcription into espeak-ng phoneme names and runs espeak-ng
 * into a temporary folder. convertToFormatOf reads that result with libsndfile, mixes it to mono,
 * resamples it to the template's rate and channel count, and writes it beside the target before
 * renaming it into place. storeSound copies a finished file into a list's sound folder through
 * writeWholeFile.
 */
#include "wordlists/WordSoundMaker.h"

#include "foundation/ApplicationContext.h"
#include "foundation/WholeFileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sndfile.h>

#include <cmath>
#include <vector>

namespace {

// IPA to espeak-ng phoneme names. Longer sequences first where one IPA
// symbol starts another (affricates, diphthongs).
struct PhonemeName {
    const char *ipa;
    const char *espeak;
};
// Scanned in order, and the first entry whose IPA text starts at the current position wins.
// Multi-symbol entries therefore stand before their first symbol: in "aɪ" the entry "aɪ" gives
// "aI" before "a" can match alone. Both the letter g and the IPA script ɡ map to "g".
const PhonemeName kPhonemes[] = {
    {"t͡ʃ", "tS"}, {"d͡ʒ", "dZ"}, {"t͡s", "ts"}, {"d͡z", "dz"}, {"tʃ", "tS"}, {"dʒ", "dZ"},
    {"aɪ", "aI"}, {"eɪ", "eI"}, {"ɔɪ", "OI"}, {"aʊ", "aU"}, {"oʊ", "oU"}, {"əʊ", "@U"},
    {"p", "p"}, {"b", "b"}, {"t", "t"}, {"d", "d"}, {"k", "k"}, {"g", "g"}, {"ɡ", "g"}, {"q", "q"},
    {"ʔ", "?"}, {"c", "c"}, {"ɟ", "J"}, {"ʈ", "t."}, {"ɖ", "d."},
    {"m", "m"}, {"n", "n"}, {"ŋ", "N"}, {"ɲ", "n^"}, {"ɳ", "n."}, {"ɱ", "m"},
    {"f", "f"}, {"v", "v"}, {"θ", "T"}, {"ð", "D"}, {"s", "s"}, {"z", "z"}, {"ʃ", "S"}, {"ʒ", "Z"},
    {"ç", "C"}, {"x", "x"}, {"ɣ", "Q"}, {"χ", "X"}, {"ʁ", "Q\""}, {"ħ", "H"}, {"h", "h"}, {"ɦ", "h"},
    {"β", "B"}, {"ɸ", "p\\"}, {"ʂ", "s."}, {"ʐ", "z."}, {"ɕ", "S;"}, {"ʑ", "Z;"}, {"ɬ", "l#"},
    {"l", "l"}, {"ɫ", "l"}, {"ɭ", "l."}, {"ʎ", "l^"}, {"r", "r"}, {"ɹ", "r"}, {"ɾ", "*"}, {"ɻ", "r."},
    {"ʀ", "r\""}, {"j", "j"}, {"w", "w"}, {"ʍ", "w#"}, {"ʋ", "v"}, {"ɥ", "j"},
    {"i", "i"}, {"ɪ", "I"}, {"e", "e"}, {"ɛ", "E"}, {"æ", "a"}, {"a", "a"}, {"ɑ", "A"}, {"ɒ", "0"},
    {"ɔ", "O"}, {"o", "o"}, {"ʊ", "U"}, {"u", "u"}, {"ʌ", "V"}, {"ə", "@"}, {"ɚ", "3"}, {"ɜ", "3"},
    {"ɝ", "3"}, {"ɐ", "a#"}, {"y", "y"}, {"ʏ", "Y"}, {"ø", "Y"}, {"œ", "W"}, {"ɨ", "i"}, {"ʉ", "u"},
    {"ɯ", "u"}, {"ɤ", "o"}, {"ɵ", "@"},
    {"ː", ":"}, {"ˈ", "'"}, {"ˌ", ","}, {" ", " "},
};

// The samples of a wave file as float frames.
struct Samples {
    SF_INFO info{};
    std::vector<float> data;
};

bool readSamples(const QString &path, Samples &s, QString *error)
{
    // sf_open fills s.info with the frame count, rate and channels. On failure,
    // sf_strerror(nullptr) gives the error of that failed open.
    SNDFILE *sf = sf_open(QFile::encodeName(path).constData(), SFM_READ, &s.info);
    if (!sf) {
        if (error)
            *error = QStringLiteral("\"%1\" is not a readable wave file: %2")
                           .arg(path, QString::fromLocal8Bit(sf_strerror(nullptr)));
        return false;
    }
    // The buffer is first sized for every frame the header announces.
    s.data.resize(size_t(s.info.frames) * size_t(s.info.channels));
    const sf_count_t n = sf_readf_float(sf, s.data.data(), s.info.frames);
    sf_close(sf);
    // The buffer is then cut to what was actually read, with a negative count taken as zero, and
    // frames is updated to match, so reshape sees consistent sizes.
    s.data.resize(size_t(std::max<sf_count_t>(n, 0)) * size_t(s.info.channels));
    s.info.frames = std::max<sf_count_t>(n, 0);
    return true;
}

// Linear interpolation between neighbouring frames; channels mixed or copied.
std::vector<float> reshape(const Samples &in, int rate, int channels)
{
    // Every input channel is averaged into one mono value per frame.
    const int inCh = in.info.channels;
    const qint64 inFrames = in.info.frames;
    std::vector<float> mono(static_cast<size_t>(inFrames));
    for (qint64 i = 0; i < inFrames; ++i) {
        double sum = 0;
        for (int c = 0; c < inCh; ++c)
            sum += in.data[size_t(i * inCh + c)];
        mono[size_t(i)] = float(sum / inCh);
    }
    // Input frames per output frame: going from 44100 Hz to 22050 Hz gives step 2.
    const double step = double(in.info.samplerate) / rate;
    // The last output position never passes the last input frame. With 5 input frames and step 2
    // this gives floor(4/2)+1 = 3 outputs, at positions 0, 2 and 4. With step 0.5 it gives
    // floor(4/0.5)+1 = 9 outputs.
    const qint64 outFrames = inFrames == 0 ? 0 : qint64(std::floor((inFrames - 1) / step)) + 1;
    std::vector<float> out(size_t(outFrames) * size_t(channels));
    for (qint64 o = 0; o < outFrames; ++o) {
        const double pos = o * step;
        const qint64 i = qint64(pos);
        const double frac = pos - double(i);
        const float a = mono[size_t(i)];
        // The last input frame has no right-hand neighbour, so its own value is used.
        const float b = i + 1 < inFrames ? mono[size_t(i + 1)] : a;
        const float v = float(a + (b - a) * frac);
        // The same mono value goes into every output channel.
        for (int c = 0; c < channels; ++c)
            out[size_t(o * channels + c)] = v;
    }
    return out;
}

} // namespace

QString WordSoundMaker::soundNameBase(const QString &orthographic)
{
    // Compatibility decomposition splits an accented letter into a base letter and a combining
    // mark, and the mark (code 128 or above) is dropped. "Café Noir" becomes "cafe_noir". Other
    // punctuation and non-ASCII letters vanish without a separator.
    const QString d = orthographic.normalized(QString::NormalizationForm_KD).toLower();
    QString out;
    for (const QChar ch : d) {
        if (ch.unicode() < 128 && ch.isLetterOrNumber())
            out += ch;
        else if (ch.isSpace() || ch == QLatin1Char('-') || ch == QLatin1Char('_')) {
            // A run of spaces, hyphens and underscores gives a single "_", and none is added at
            // the start.
            if (!out.isEmpty() && !out.endsWith(QLatin1Char('_')))
                out += QLatin1Char('_');
        }
    }
    while (out.endsWith(QLatin1Char('_')))
        out.chop(1);
    // At most 60 characters are kept.
    out.truncate(60);
    return out.isEmpty() ? QStringLiteral("word") : out;
}

QString WordSoundMaker::freeSoundFileName(const QString &folder, const QString &orthographic)
{
    const QString base = soundNameBase(orthographic);
    // For "tree frog" the candidates are tree_frog.wav, tree_frog-2.wav, tree_frog-3.wav and so
    // on, until fileExists finds none in the folder.
    for (int i = 1;; ++i) {
        const QString name = i == 1 ? base + QStringLiteral(".wav") : QStringLiteral("%1-%2.wav").arg(base).arg(i);
        if (!fileExists(joinPath(folder, name)))
            return name;
    }
}

bool WordSoundMaker::storeSound(const QString &source, const QString &folderText, const QString &name,
                                   bool replace, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // A blank name, or one with a "/" that would reach outside the folder, is refused.
    if (name.trimmed().isEmpty() || name.contains(QLatin1Char('/')))
        return fail(QStringLiteral("\"%1\" is not a file name.").arg(name));
    const QString folder = resolvePathCase(folderText);
    if (!QFileInfo(folder).isDir())
        return fail(QStringLiteral("The sound folder \"%1\" does not exist.").arg(folderText));
    QString target = joinPath(folder, name);
    if (fileExists(target)) {
        if (!replace)
            return fail(QStringLiteral("\"%1\" already exists.").arg(target));
        target = resolvePathCase(target); // replace the file that is there, in its own spelling
    }
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("\"%1\": %2").arg(source, in.errorString()));
    // The whole source is read into memory and handed to writeWholeFile, whose error text becomes
    // this call's error.
    const QByteArray bytes = in.readAll();
    return writeWholeFile(target, bytes, error);
}

QString WordSoundMaker::templateFile()
{
    // A trailing slash is put on the sound folder before the template's file name is appended.
    return resolvePathCase(withTrailingSlash(appContext().soundFolder) + appContext().templateWav);
}

bool WordSoundMaker::convertToFormatOf(const QString &source, const QString &target, const QString &templateName,
                                          QString *error)
{
    Samples in;
    if (!readSamples(source, in, error))
        return false;
    SF_INFO outInfo{};
    // The format used when there is no usable template.
    outInfo.samplerate = 22050;
    outInfo.channels = 1;
    outInfo.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    if (!templateName.isEmpty()) {
        SF_INFO t{};
        // The template is opened only to read its header. Its rate and channel count are taken
        // only when both are positive, and its format field carries both container and sample
        // encoding. The initialiser follows SF_INFO's field order: frames, samplerate, channels,
        // format, sections, seekable.
        if (SNDFILE *sf = sf_open(QFile::encodeName(templateName).constData(), SFM_READ, &t)) {
            sf_close(sf);
            if (t.samplerate > 0 && t.channels > 0)
                outInfo = {0, t.samplerate, t.channels, t.format, 0, 0};
        }
    }
    const std::vector<float> out = reshape(in, outInfo.samplerate, outInfo.channels);
    // Written beside the target and renamed over it.
    const QString part = target + QStringLiteral(".part");
    SNDFILE *sf = sf_open(QFile::encodeName(part).constData(), SFM_WRITE, &outInfo);
    if (!sf) {
        if (error)
            *error = QStringLiteral("\"%1\" could not be written: %2")
                           .arg(part, QString::fromLocal8Bit(sf_strerror(nullptr)));
        return false;
    }
    // Samples divided by channels gives the frame count that libsndfile writes.
    const sf_count_t frames = sf_count_t(out.size()) / outInfo.channels;
    const bool ok = sf_writef_float(sf, out.data(), frames) == frames;
    // sf_close is checked too, so a failure while closing also fails the conversion.
    const bool closed = sf_close(sf) == 0;
    // QFile::rename does not replace an existing file, so the old target is removed first.
    QFile::remove(target);
    if (!ok || !closed || !QFile::rename(part, target)) {
        // On any failure the partial file is removed.
        QFile::remove(part);
        if (error)
            *error = QStringLiteral("\"%1\" could not be written.").arg(target);
        return false;
    }
    return true;
}

QString WordSoundMaker::espeakProgram()
{
    // Searches the executable search path and gives an empty string when espeak-ng is not there.
    return QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
}

QString WordSoundMaker::espeakPhonemes(const QString &phonetic)
{
    // The last line: the first of two is the pitch line above the transcription.
    QString text = phonetic;
    // Windows line ends are turned into "\n" so that the split leaves no "\r" on the last line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // section(-1) takes the last line. Canonical composition joins a decomposed character before
    // it is matched against the table.
    text = text.section(QLatin1Char('\n'), -1).normalized(QString::NormalizationForm_C);
    QString out;
    int i = 0;
    while (i < text.size()) {
        bool matched = false;
        // Each position tries the table from its start, and the first match consumes its IPA text.
        for (const PhonemeName &p : kPhonemes) {
            const QString ipa = QString::fromUtf8(p.ipa);
            if (QStringView(text).mid(i).startsWith(ipa)) {
                out += QString::fromLatin1(p.espeak);
                i += ipa.size();
                matched = true;
                break;
            }
        }
        // Skipping one character at a time means an unknown symbol never stops the rest from being
        // translated.
        if (!matched)
            ++i; // diacritics, tone letters and unknown symbols are left out
    }
    // simplified trims the ends and collapses runs of spaces left where symbols were dropped.
    return out.simplified();
}

bool WordSoundMaker::synthesise(const QString &phonetic, const QString &target, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QString program = espeakProgram();
    if (program.isEmpty())
        return fail(QStringLiteral("espeak-ng is not installed."));
    const QString phonemes = espeakPhonemes(phonetic);
    QString sayable = phonemes;
    // The stress marks are stripped only from the copy in sayable; a transcription of nothing but
    // stress marks gives espeak-ng nothing to say. The full phonemes string still goes to
    // espeak-ng.
    if (sayable.remove(QLatin1Char('\'')).remove(QLatin1Char(',')).trimmed().isEmpty())
        return fail(QStringLiteral("The transcription holds no sound that espeak-ng can say."));
    // The folder and the raw espeak-ng output inside it are deleted when work goes out of scope.
    QTemporaryDir work(appContext().tempFolder.isEmpty() ? QDir::tempPath() + QStringLiteral("/quillet-XXXXXX")
                                            : appContext().tempFolder + QStringLiteral("synth-XXXXXX"));
    if (!work.isValid())
        return fail(QStringLiteral("No temporary folder: %1").arg(work.errorString()));
    const QString raw = work.filePath(QStringLiteral("espeak.wav"));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // espeak-ng gets the kVoice voice at speed 130 and writes a wave file to raw with -w. The text
    // inside [[ ]] is read as phoneme names rather than words.
    p.start(program, {QStringLiteral("-v"), QString::fromLatin1(kVoice), QStringLiteral("-s"), QStringLiteral("130"),
                      QStringLiteral("-w"), raw, QStringLiteral("[[") + phonemes + QStringLiteral("]]")});
    // espeak-ng gets 10 s to start and 30 s to finish. On timeout it is killed and given a second
    // to exit.
    if (!p.waitForStarted(10000))
        return fail(QStringLiteral("espeak-ng could not be started: %1").arg(p.errorString()));
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(1000);
        return fail(QStringLiteral("espeak-ng did not finish."));
    }
    // The channels are merged, so readAll includes espeak-ng's error output in the message.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !QFileInfo::exists(raw))
        return fail(QStringLiteral("espeak-ng failed: %1").arg(QString::fromLocal8Bit(p.readAll()).trimmed()));
    // espeak-ng's own output is brought into the template's format and written at target.
    return convertToFormatOf(raw, target, templateFile(), error);
}
