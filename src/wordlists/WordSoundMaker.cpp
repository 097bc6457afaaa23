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

bool ReadSamples(const QString &sPath, Samples &s, QString *psError)
{
    SNDFILE *sf = sf_open(QFile::encodeName(sPath).constData(), SFM_READ, &s.info);
    if (!sf) {
        if (psError)
            *psError = QStringLiteral("\"%1\" is not a readable wave file: %2")
                           .arg(sPath, QString::fromLocal8Bit(sf_strerror(nullptr)));
        return false;
    }
    s.data.resize(size_t(s.info.frames) * size_t(s.info.channels));
    const sf_count_t n = sf_readf_float(sf, s.data.data(), s.info.frames);
    sf_close(sf);
    s.data.resize(size_t(std::max<sf_count_t>(n, 0)) * size_t(s.info.channels));
    s.info.frames = std::max<sf_count_t>(n, 0);
    return true;
}

// Linear interpolation between neighbouring frames; channels mixed or copied.
std::vector<float> Reshape(const Samples &in, int rate, int channels)
{
    const int inCh = in.info.channels;
    const qint64 inFrames = in.info.frames;
    std::vector<float> mono(static_cast<size_t>(inFrames));
    for (qint64 i = 0; i < inFrames; ++i) {
        double sum = 0;
        for (int c = 0; c < inCh; ++c)
            sum += in.data[size_t(i * inCh + c)];
        mono[size_t(i)] = float(sum / inCh);
    }
    const double step = double(in.info.samplerate) / rate;
    const qint64 outFrames = inFrames == 0 ? 0 : qint64(std::floor((inFrames - 1) / step)) + 1;
    std::vector<float> out(size_t(outFrames) * size_t(channels));
    for (qint64 o = 0; o < outFrames; ++o) {
        const double pos = o * step;
        const qint64 i = qint64(pos);
        const double frac = pos - double(i);
        const float a = mono[size_t(i)];
        const float b = i + 1 < inFrames ? mono[size_t(i + 1)] : a;
        const float v = float(a + (b - a) * frac);
        for (int c = 0; c < channels; ++c)
            out[size_t(o * channels + c)] = v;
    }
    return out;
}

} // namespace

QString WordSoundMaker::SoundNameBase(const QString &sOrthographic)
{
    const QString d = sOrthographic.normalized(QString::NormalizationForm_KD).toLower();
    QString out;
    for (const QChar ch : d) {
        if (ch.unicode() < 128 && ch.isLetterOrNumber())
            out += ch;
        else if (ch.isSpace() || ch == QLatin1Char('-') || ch == QLatin1Char('_')) {
            if (!out.isEmpty() && !out.endsWith(QLatin1Char('_')))
                out += QLatin1Char('_');
        }
    }
    while (out.endsWith(QLatin1Char('_')))
        out.chop(1);
    out.truncate(60);
    return out.isEmpty() ? QStringLiteral("word") : out;
}

QString WordSoundMaker::FreeSoundFileName(const QString &sFolder, const QString &sOrthographic)
{
    const QString base = SoundNameBase(sOrthographic);
    for (int i = 1;; ++i) {
        const QString name = i == 1 ? base + QStringLiteral(".wav") : QStringLiteral("%1-%2.wav").arg(base).arg(i);
        if (!FileExists(JoinPath(sFolder, name)))
            return name;
    }
}

bool WordSoundMaker::StoreSound(const QString &sSource, const QString &sFolder, const QString &sName,
                                   bool bReplace, QString *psError)
{
    auto fail = [&](const QString &why) {
        if (psError)
            *psError = why;
        return false;
    };
    if (sName.trimmed().isEmpty() || sName.contains(QLatin1Char('/')))
        return fail(QStringLiteral("\"%1\" is not a file name.").arg(sName));
    const QString folder = ResolvePathCase(sFolder);
    if (!QFileInfo(folder).isDir())
        return fail(QStringLiteral("The sound folder \"%1\" does not exist.").arg(sFolder));
    QString target = JoinPath(folder, sName);
    if (FileExists(target)) {
        if (!bReplace)
            return fail(QStringLiteral("\"%1\" already exists.").arg(target));
        target = ResolvePathCase(target); // replace the file that is there, in its own spelling
    }
    QFile in(sSource);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("\"%1\": %2").arg(sSource, in.errorString()));
    const QByteArray bytes = in.readAll();
    return WriteWholeFile(target, bytes, psError);
}

QString WordSoundMaker::TemplateFile()
{
    return ResolvePathCase(WithTrailingSlash(gsSoundPath) + gsTemplateWav);
}

bool WordSoundMaker::ConvertToFormatOf(const QString &sSource, const QString &sTarget, const QString &sTemplate,
                                          QString *psError)
{
    Samples in;
    if (!ReadSamples(sSource, in, psError))
        return false;
    SF_INFO outInfo{};
    outInfo.samplerate = 22050;
    outInfo.channels = 1;
    outInfo.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    if (!sTemplate.isEmpty()) {
        SF_INFO t{};
        if (SNDFILE *sf = sf_open(QFile::encodeName(sTemplate).constData(), SFM_READ, &t)) {
            sf_close(sf);
            if (t.samplerate > 0 && t.channels > 0)
                outInfo = {0, t.samplerate, t.channels, t.format, 0, 0};
        }
    }
    const std::vector<float> out = Reshape(in, outInfo.samplerate, outInfo.channels);
    // Written beside the target and renamed over it.
    const QString part = sTarget + QStringLiteral(".part");
    SNDFILE *sf = sf_open(QFile::encodeName(part).constData(), SFM_WRITE, &outInfo);
    if (!sf) {
        if (psError)
            *psError = QStringLiteral("\"%1\" could not be written: %2")
                           .arg(part, QString::fromLocal8Bit(sf_strerror(nullptr)));
        return false;
    }
    const sf_count_t frames = sf_count_t(out.size()) / outInfo.channels;
    const bool ok = sf_writef_float(sf, out.data(), frames) == frames;
    const bool closed = sf_close(sf) == 0;
    QFile::remove(sTarget);
    if (!ok || !closed || !QFile::rename(part, sTarget)) {
        QFile::remove(part);
        if (psError)
            *psError = QStringLiteral("\"%1\" could not be written.").arg(sTarget);
        return false;
    }
    return true;
}

QString WordSoundMaker::EspeakProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
}

QString WordSoundMaker::EspeakPhonemes(const QString &sPhonetic)
{
    // The last line: the first of two is the pitch line above the transcription.
    QString text = sPhonetic;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text = text.section(QLatin1Char('\n'), -1).normalized(QString::NormalizationForm_C);
    QString out;
    int i = 0;
    while (i < text.size()) {
        bool matched = false;
        for (const PhonemeName &p : kPhonemes) {
            const QString ipa = QString::fromUtf8(p.ipa);
            if (QStringView(text).mid(i).startsWith(ipa)) {
                out += QString::fromLatin1(p.espeak);
                i += ipa.size();
                matched = true;
                break;
            }
        }
        if (!matched)
            ++i; // diacritics, tone letters and unknown symbols are left out
    }
    return out.simplified();
}

bool WordSoundMaker::Synthesise(const QString &sPhonetic, const QString &sTarget, QString *psError)
{
    auto fail = [&](const QString &why) {
        if (psError)
            *psError = why;
        return false;
    };
    const QString program = EspeakProgram();
    if (program.isEmpty())
        return fail(QStringLiteral("espeak-ng is not installed."));
    const QString phonemes = EspeakPhonemes(sPhonetic);
    QString sayable = phonemes;
    if (sayable.remove(QLatin1Char('\'')).remove(QLatin1Char(',')).trimmed().isEmpty())
        return fail(QStringLiteral("The transcription holds no sound that espeak-ng can say."));
    QTemporaryDir work(gsTempPath.isEmpty() ? QDir::tempPath() + QStringLiteral("/quillet-XXXXXX")
                                            : gsTempPath + QStringLiteral("synth-XXXXXX"));
    if (!work.isValid())
        return fail(QStringLiteral("No temporary folder: %1").arg(work.errorString()));
    const QString raw = work.filePath(QStringLiteral("espeak.wav"));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, {QStringLiteral("-v"), QString::fromLatin1(kVoice), QStringLiteral("-s"), QStringLiteral("130"),
                      QStringLiteral("-w"), raw, QStringLiteral("[[") + phonemes + QStringLiteral("]]")});
    if (!p.waitForStarted(10000))
        return fail(QStringLiteral("espeak-ng could not be started: %1").arg(p.errorString()));
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(1000);
        return fail(QStringLiteral("espeak-ng did not finish."));
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !QFileInfo::exists(raw))
        return fail(QStringLiteral("espeak-ng failed: %1").arg(QString::fromLocal8Bit(p.readAll()).trimmed()));
    return ConvertToFormatOf(raw, sTarget, TemplateFile(), psError);
}
