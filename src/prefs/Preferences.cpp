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
QString NumberOrZero(const QString &sKey, Preferences::NumberKind kind)
{
    const QString v = ReadIni(kSettings, sKey);
    return Preferences::AcceptedNumber(v, kind).value_or(QStringLiteral("0"));
}

// Writes the key only when the settings file holds something else.
bool WriteIfChanged(const QString &sSection, const QString &sKey, const QString &sValue, QString *psError)
{
    if (ReadIni(sSection, sKey) == sValue)
        return true;
    if (WriteIni(sSection, sKey, sValue))
        return true;
    if (psError)
        *psError = QStringLiteral("The settings file \"%1\" could not be written.").arg(gsIniFile);
    return false;
}

bool SameRows(const WordListTable &a, const WordListTable &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].title != b[i].title || a[i].path != b[i].path)
            return false;
    return true;
}

} // namespace

PreferenceSettings Preferences::Load()
{
    PreferenceSettings s;
    s.initialDelay = NumberOrZero(QStringLiteral("InitialPlaybackDelay"), NumberKind::Seconds);
    s.repeatCount = NumberOrZero(QStringLiteral("RepeatCount"), NumberKind::Times);
    s.delayBetween = NumberOrZero(QStringLiteral("DelayBetweenRepeatedPlaybacks"), NumberKind::Seconds);
    const QString speed = ReadIni(kSettings, QStringLiteral("SlowedReplaySpeed"));
    const double n = LeadingNumber(speed);
    s.replaySpeed = speed.isEmpty() || n == 0 ? QStringLiteral("50") : QString::number(n);
    if (const auto section = ReadIniSection(gsIniFile, QStringLiteral("WordListPaths"))) {
        for (const IniRow &r : *section) {
            QString path = r.value.trimmed();
            if (path.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
                path.clear();
            if (!path.isEmpty())
                s.lists.append({r.key, path}); // as stored; resolved only for use
        }
    }
    for (auto [key, width] : {std::pair{"LVCol1", &s.listColumn1}, std::pair{"LVCol2", &s.listColumn2}}) {
        const QString v = ReadIni(kSettings, QString::fromLatin1(key));
        if (!v.isEmpty())
            *width = LeadingNumber(v);
    }
    s.soundFolder = ReadIni(kPaths, QStringLiteral("Sounds"));
    s.ondrelPath = ReadIni(kPaths, QStringLiteral("OND"));
    return s;
}

bool Preferences::CreateWordList(const QString &sPath, const QString &sTitle, QString *psError)
{
    WordListDocument doc;
    doc.LoadNew(sPath);
    doc.SetID(sTitle);
    WordListFont phonetic = ReadWordListFont(doc, FontColumn::Phonetic);
    phonetic.name = ProgramPhoneticFontName();
    phonetic.size = 12;
    WriteWordListFont(doc, FontColumn::Phonetic, phonetic);
    doc.AddCategory(QStringLiteral("New Category"));
    if (doc.Save())
        return true;
    if (psError)
        *psError = doc.LastError();
    return false;
}

Preferences::BrowseResult Preferences::TakeWordListFile(WordListTable &rows, int iRow, const QString &sPath,
                                                              QString *psMessage)
{
    if (iRow < 0 || iRow >= rows.size() || sPath.isEmpty())
        return Nothing;
    if (sPath.contains(QLatin1Char('\n')) || sPath.contains(QLatin1Char('\r'))) {
        if (psMessage) {
            QString shown = sPath;
            shown.replace(QLatin1Char('\r'), QChar(0x21B5)).replace(QLatin1Char('\n'), QChar(0x21B5));
            *psMessage = QStringLiteral("The name of the chosen file holds a line break, which the settings file "
                                        "cannot keep:\n%1\nRename the file, or choose another.")
                             .arg(shown);
        }
        return Invalid;
    }
    for (const WordListEntry &e : rows)
        if (SameWordListFile(e.path, sPath)) {
            if (psMessage)
                *psMessage = sPath + QStringLiteral(" has already been chosen.");
            return AlreadyChosen;
        }
    WordListEntry &row = rows[iRow];
    if (!FileExists(sPath)) {
        QString error;
        if (!CreateWordList(sPath, row.title, &error)) {
            if (psMessage)
                *psMessage = QStringLiteral("The new word list could not be created. %1").arg(error);
            return Nothing;
        }
        row.path = sPath;
        return Created;
    }
    WordListDocument doc;
    if (doc.Load(sPath) && doc.IsFileValidWL()) {
        row.path = sPath;
        if (!doc.ID().isEmpty())
            row.title = doc.ID();
        return Existing;
    }
    if (psMessage)
        *psMessage = QStringLiteral("Invalid word list file: ") + sPath;
    return Invalid;
}

bool Preferences::RetitleListFile(const QString &sPath, const QString &sTitle, QString *psMessage)
{
    WordListDocument doc;
    if (!doc.Load(sPath) || !doc.IsFileValidWL()) {
        if (psMessage)
            *psMessage = QStringLiteral("Invalid word list file: ") + sPath;
        return false;
    }
    doc.SetID(sTitle);
    if (doc.Save())
        return true;
    if (psMessage)
        *psMessage = doc.LastError();
    return false;
}

bool Preferences::TitleExists(const WordListTable &rows, const QString &sTitle)
{
    for (const WordListEntry &e : rows)
        if (e.title.compare(sTitle, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString Preferences::NewTitle(const WordListTable &rows)
{
    const QString base = QStringLiteral("New Title");
    if (!TitleExists(rows, base))
        return base;
    for (int i = 1;; ++i)
        if (const QString t = base + QLatin1Char(' ') + QString::number(i); !TitleExists(rows, t))
            return t;
}

std::optional<QString> Preferences::AcceptedNumber(const QString &sText, NumberKind kind, QString *psWhy)
{
    if (sText.isEmpty())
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
    const auto &rule = rules[int(kind)];
    static const QRegularExpression decimal(QStringLiteral("^([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    static const QRegularExpression whole(QStringLiteral("^[0-9]+$"));
    const bool plain = (rule.whole ? whole : decimal).match(sText).hasMatch();
    if (plain && sText.toDouble() <= rule.top)
        return sText;
    if (psWhy)
        *psWhy = QStringLiteral("\"%1\" cannot be used here. Type %2.").arg(sText, QString::fromLatin1(rule.takes));
    return std::nullopt;
}

bool Preferences::ReplaySpeedOk(const QString &sText)
{
    const double n = LeadingNumber(sText);
    return n >= 10 && n <= 333;
}

int Preferences::ToTenths(double dSeconds) { return int(RoundHalfEven(dSeconds * 10)); }

QString Preferences::TenthsText(int iTenths)
{
    return iTenths == 0 ? QStringLiteral("0") : QString::number(iTenths / 10.0, 'f', 1);
}

QString Preferences::FolderOfPath(const QString &sPath)
{
    const int slash = sPath.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : sPath.left(slash + 1);
}

bool Preferences::Save(const PreferenceSettings &loaded, const PreferenceSettings &edited, QString *psError)
{
    // The catalogue, with every title the list files carry.
    gaWordLists = edited.lists.isEmpty() ? std::nullopt : std::optional<WordListTable>(edited.lists);
    SyncWordListCatalogue();
    const WordListTable now = gaWordLists.value_or(WordListTable());
    if (!SameRows(now, loaded.lists) && !SaveWordListCatalogue()) {
        if (psError)
            *psError = QStringLiteral("The settings file \"%1\" could not be written.").arg(gsIniFile);
        return false;
    }
    CatalogueNotifier::Notify();

    // An empty sound folder box stands for the default folder: nothing stored.
    if (!edited.soundFolder.isEmpty()) {
        if (!WriteIfChanged(kPaths, QStringLiteral("Sounds"), edited.soundFolder, psError))
            return false;
        gsSoundPath = WithTrailingSlash(edited.soundFolder);
    }
    if (!WriteIfChanged(kPaths, QStringLiteral("OND"), edited.ondrelPath, psError))
        return false;
    gsOndrelPath = edited.ondrelPath;
    giSlowedReplaySpeed = int16_t(std::clamp(RoundHalfEven(LeadingNumber(edited.replaySpeed)), 10.0, 333.0));
    const std::pair<const char *, QString> settings[] = {
        {"InitialPlaybackDelay", edited.initialDelay},
        {"RepeatCount", edited.repeatCount},
        {"DelayBetweenRepeatedPlaybacks", edited.delayBetween},
        {"SlowedReplaySpeed", QString::number(giSlowedReplaySpeed)},
    };
    for (const auto &[key, value] : settings)
        if (!WriteIfChanged(kSettings, QString::fromLatin1(key), value, psError))
            return false;
    return true;
}

bool Preferences::SaveColumnWidths(double dWidth1, double dWidth2)
{
    const bool a = WriteIni(kSettings, QStringLiteral("LVCol1"), QString::number(qRound64(dWidth1)));
    const bool b = WriteIni(kSettings, QStringLiteral("LVCol2"), QString::number(qRound64(dWidth2)));
    return a && b;
}

QString Preferences::AnalysisCompanion()
{
    const QString path = ProgramFolder() + QStringLiteral("quillet-analysis");
    const QFileInfo fi(path);
    return fi.isFile() && fi.isExecutable() ? path : QString();
}
