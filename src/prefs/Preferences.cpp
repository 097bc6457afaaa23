/*
 * Reads and writes the preference settings kept in the settings file. load gathers the playback
 * numbers, replay speed, word list catalogue, column widths and paths into a PreferenceSettings.
 * save writes the edited catalogue when it differs from the loaded one, then only the keys whose
 * stored value changed, and updates the application context. The remaining helpers check typed
 * numbers and take, create or retitle word list files for the catalogue table.
 */
#include "prefs/Preferences.h"

#include "foundation/ApplicationContext.h"
#include "foundation/SettingsFile.h"
#include "wordlists/CatalogueNotifier.h"
#include "wordlists/WordListFont.h"
#include "wordlists/WordListDocument.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kPaths = QStringLiteral("Paths");

// A value the box would not take (a hand-edited "nan", "-3") shows as 0.
QString numberOrZero(const QString &key, Preferences::NumberKind kind)
{
    // An empty or missing key also reads as "0", since acceptedNumber turns empty text into "0".
    const QString v = readIni(kSettings, key);
    return Preferences::acceptedNumber(v, kind).value_or(QStringLiteral("0"));
}

// Writes the key only when the settings file holds something else.
bool writeIfChanged(const QString &section, const QString &key, const QString &value, QString *error)
{
    // An unchanged value is not written again. A failed write leaves a message naming the settings
    // file.
    if (readIni(section, key) == value)
        return true;
    if (writeIni(section, key, value))
        return true;
    if (error)
        *error = QStringLiteral("The settings file \"%1\" could not be written.").arg(appContext().settingsFile);
    return false;
}

// Rows are compared in order by title and path, so reordering the same lists counts as a change.
bool sameRows(const WordListTable &a, const WordListTable &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].title != b[i].title || a[i].path != b[i].path)
            return false;
    return true;
}

} // namespace

PreferenceSettings Preferences::load()
{
    PreferenceSettings s;
    s.initialDelay = numberOrZero(QStringLiteral("InitialPlaybackDelay"), NumberKind::Seconds);
    s.repeatCount = numberOrZero(QStringLiteral("RepeatCount"), NumberKind::Times);
    s.delayBetween = numberOrZero(QStringLiteral("DelayBetweenRepeatedPlaybacks"), NumberKind::Seconds);
    const QString speed = readIni(kSettings, QStringLiteral("SlowedReplaySpeed"));
    const double n = leadingNumber(speed);
    // An empty speed, or one whose leading number is 0, becomes "50"; any other is kept as that
    // number's text.
    s.replaySpeed = speed.isEmpty() || n == 0 ? QStringLiteral("50") : QString::number(n);
    if (const auto section = readIniSection(appContext().settingsFile, QStringLiteral("WordListPaths"))) {
        for (const IniRow &r : *section) {
            QString path = r.value.trimmed();
            // "none", in any case, means no path, and rows with no path are left out of the list.
            if (path.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
                path.clear();
            if (!path.isEmpty())
                s.lists.append({r.key, path}); // as stored; resolved only for use
        }
    }
    // A width is replaced only when its key holds text; otherwise the PreferenceSettings default
    // stays.
    for (auto [key, width] : {std::pair{"LVCol1", &s.listColumn1}, std::pair{"LVCol2", &s.listColumn2}}) {
        const QString v = readIni(kSettings, QString::fromLatin1(key));
        if (!v.isEmpty())
            *width = leadingNumber(v);
    }
    s.soundFolder = readIni(kPaths, QStringLiteral("Sounds"));
    s.ondrelPath = readIni(kPaths, QStringLiteral("OND"));
    return s;
}

bool Preferences::createWordList(const QString &path, const QString &title, QString *error)
{
    WordListDocument doc;
    // The new list takes the row's title, the program's phonetic font at size 12 and one category;
    // when saving fails, the document's error is passed on.
    doc.loadNew(path);
    doc.setID(title);
    WordListFont phonetic = readWordListFont(doc, FontColumn::Phonetic);
    phonetic.name = programPhoneticFontName();
    phonetic.size = 12;
    writeWordListFont(doc, FontColumn::Phonetic, phonetic);
    doc.addCategory(QStringLiteral("New Category"));
    if (doc.save())
        return true;
    if (error)
        *error = doc.lastError();
    return false;
}

Preferences::BrowseResult Preferences::takeWordListFile(WordListTable &rows, int rowValue, const QString &path,
                                                              QString *message)
{
    // A row out of range or an empty path returns Nothing with no message.
    if (rowValue < 0 || rowValue >= rows.size() || path.isEmpty())
        return Nothing;
    if (path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r'))) {
        if (message) {
            QString shown = path;
            shown.replace(QLatin1Char('\r'), QChar(0x21B5)).replace(QLatin1Char('\n'), QChar(0x21B5));
            *message = QStringLiteral("The name of the chosen file holds a line break, which the settings file "
                                        "cannot keep:\n%1\nRename the file, or choose another.")
                             .arg(shown);
        }
        return Invalid;
    }
    // Every row is checked, the chosen row too, so picking the file it already holds counts as
    // already chosen.
    for (const WordListEntry &e : rows)
        if (sameWordListFile(e.path, path)) {
            if (message)
                *message = path + QStringLiteral(" has already been chosen.");
            return AlreadyChosen;
        }
    WordListEntry &row = rows[rowValue];
    // A path with no file creates a new list there under the row's title.
    if (!fileExists(path)) {
        QString error;
        if (!createWordList(path, row.title, &error)) {
            if (message)
                *message = QStringLiteral("The new word list could not be created. %1").arg(error);
            return Nothing;
        }
        row.path = path;
        return Created;
    }
    WordListDocument doc;
    // An existing valid list sets the row's path, and its own title, when it has one, replaces the
    // row's.
    if (doc.load(path) && doc.isFileValidWL()) {
        row.path = path;
        if (!doc.id().isEmpty())
            row.title = doc.id();
        return Existing;
    }
    if (message)
        *message = QStringLiteral("Invalid word list file: ") + path;
    return Invalid;
}

bool Preferences::retitleListFile(const QString &path, const QString &title, QString *message)
{
    WordListDocument doc;
    if (!doc.load(path) || !doc.isFileValidWL()) {
        if (message)
            *message = QStringLiteral("Invalid word list file: ") + path;
        return false;
    }
    doc.setID(title);
    if (doc.save())
        return true;
    if (message)
        *message = doc.lastError();
    return false;
}

bool Preferences::titleExists(const WordListTable &rows, const QString &title)
{
    for (const WordListEntry &e : rows)
        if (e.title.compare(title, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString Preferences::newTitle(const WordListTable &rows)
{
    const QString base = QStringLiteral("New Title");
    if (!titleExists(rows, base))
        return base;
    // The first free numbered title, compared without case: with "New Title" and "new title 1"
    // taken, "New Title 2" is returned.
    for (int i = 1;; ++i)
        if (const QString t = base + QLatin1Char(' ') + QString::number(i); !titleExists(rows, t))
            return t;
}

std::optional<QString> Preferences::acceptedNumber(const QString &text, NumberKind kind, QString *why)
{
    if (text.isEmpty())
        return QStringLiteral("0");
    // Each setting becomes a 16-bit number (the delays in tenths): more is
    // refused here. The speed's range is checked on leaving its box, so that
    // typing 25 may pass through 2.
    const struct {
        double top;
        bool whole;
        const char *takes;
    } rules[] = {{3276.7, false, "a number of seconds, such as 1.5"},
                 {32767, true, "a whole number of times, such as 2"},
                 {32767, false, "a speed from 10 to 333 (per cent)"}};
    // The rows follow NumberKind's order. 3276.7 seconds is 32767 tenths, the largest 16-bit
    // value.
    const auto &rule = rules[int(kind)];
    static const QRegularExpression decimal(QStringLiteral("^([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    static const QRegularExpression whole(QStringLiteral("^[0-9]+$"));
    // Only digits with at most one decimal point pass, as in "1.", ".5" or "12.5"; signs and
    // exponents do not, and whole numbers take digits only.
    const bool plain = (rule.whole ? whole : decimal).match(text).hasMatch();
    if (plain && text.toDouble() <= rule.top)
        return text;
    if (why)
        *why = QStringLiteral("\"%1\" cannot be used here. Type %2.").arg(text, QString::fromLatin1(rule.takes));
    return std::nullopt;
}

bool Preferences::replaySpeedOk(const QString &text)
{
    const double n = leadingNumber(text);
    return n >= 10 && n <= 333;
}

int Preferences::toTenths(double seconds) { return int(roundHalfEven(seconds * 10)); }

QString Preferences::tenthsText(int tenths)
{
    // One decimal except for zero: 15 gives "1.5", 0 gives "0".
    return tenths == 0 ? QStringLiteral("0") : QString::number(tenths / 10.0, 'f', 1);
}

QString Preferences::folderOfPath(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    // The folder keeps its trailing slash: "/a/b.txt" gives "/a/", and a path with no slash gives
    // an empty string.
    return slash < 0 ? QString() : path.left(slash + 1);
}

bool Preferences::save(const PreferenceSettings &loaded, const PreferenceSettings &edited, QString *error)
{
    // The catalogue, with every title the list files carry.
    wordListCatalogue() = edited.lists.isEmpty() ? std::nullopt : std::optional<WordListTable>(edited.lists);
    syncWordListCatalogue();
    const WordListTable now = wordListCatalogue().value_or(WordListTable());
    if (!sameRows(now, loaded.lists) && !saveWordListCatalogue()) {
        if (error)
            *error = QStringLiteral("The settings file \"%1\" could not be written.").arg(appContext().settingsFile);
        return false;
    }
    CatalogueNotifier::notify();

    // An empty sound folder box stands for the default folder: nothing stored.
    if (!edited.soundFolder.isEmpty()) {
        if (!writeIfChanged(kPaths, QStringLiteral("Sounds"), edited.soundFolder, error))
            return false;
        // The context takes the folder with a trailing slash; an empty box leaves both the file
        // and the context unchanged.
        appContext().soundFolder = withTrailingSlash(edited.soundFolder);
    }
    if (!writeIfChanged(kPaths, QStringLiteral("OND"), edited.ondrelPath, error))
        return false;
    appContext().analysisProgram = edited.ondrelPath;
    // The speed is clamped to 10..333, and this clamped value is what gets written, not the box's
    // text.
    appContext().slowedReplaySpeed = int16_t(std::clamp(roundHalfEven(leadingNumber(edited.replaySpeed)), 10.0, 333.0));
    const std::pair<const char *, QString> settings[] = {
        {"InitialPlaybackDelay", edited.initialDelay},
        {"RepeatCount", edited.repeatCount},
        {"DelayBetweenRepeatedPlaybacks", edited.delayBetween},
        {"SlowedReplaySpeed", QString::number(appContext().slowedReplaySpeed)},
    };
    // The first failed write stops the save; keys written before it stay written.
    for (const auto &[key, value] : settings)
        if (!writeIfChanged(kSettings, QString::fromLatin1(key), value, error))
            return false;
    return true;
}

bool Preferences::saveColumnWidths(double width1, double width2)
{
    // Both widths are written even when the first write fails.
    const bool a = writeIni(kSettings, QStringLiteral("LVCol1"), QString::number(qRound64(width1)));
    const bool b = writeIni(kSettings, QStringLiteral("LVCol2"), QString::number(qRound64(width2)));
    return a && b;
}

QString Preferences::analysisCompanion()
{
    const QString path = programFolder() + QStringLiteral("quillet-analysis");
    const QFileInfo fi(path);
    // Empty unless the companion exists in the program folder as an executable file.
    return fi.isFile() && fi.isExecutable() ? path : QString();
}
