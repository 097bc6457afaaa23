#pragma once
// Where the program's files are and the few values every part of it reads,
// gathered in one application context, and the path and number helpers every
// subsystem shares. Nothing here needs a display.
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <optional>

// The folders of an installed program (see installedMode).
struct InstalledFolders {
    QString data, userData, userSettings; // each ends with "/"
};

// The application context: built by the start-up (initApplicationState)
// before any window opens and read through appContext(). Only the start-up
// and the preferences change it once the program runs. Tests put their own in
// place with ScopedApplicationContext.
struct ApplicationContext {
    QString programFolder;                // ends with "/"; empty: the executable's folder
    std::optional<InstalledFolders> installed; // none: portable, everything in the program folder
    QString settingsFile;                 // full path of the settings file Quillet.ini
    QString soundFolder;                  // ends with "/"
    int16_t slowedReplaySpeed = 50;       // percent of normal speed
    QString tempFolder;                   // temporary folder, ends with "/"
    QString templateWav = QStringLiteral("template.wav");
    QString recordingFile = QStringLiteral("~ipa-wav.tmp");
    QString analysisListFile;             // full path of quillet.lst, the list the analysis program reads
    QString analysisProgram;              // the analysis program, read again at each hand-off
    bool writeAccess = false;             // the settings can be kept
    int16_t twipsPerPixelX = 15;
    int16_t twipsPerPixelY = 15;
};

// The program's one context.
ApplicationContext &appContext();

// Keeps the context as it is now and puts it back when it ends; in between the
// holder may change it freely.
class ScopedApplicationContext {
public:
    ScopedApplicationContext();
    ~ScopedApplicationContext();
    ScopedApplicationContext(const ScopedApplicationContext &) = delete;
    ScopedApplicationContext &operator=(const ScopedApplicationContext &) = delete;

private:
    ApplicationContext m_saved;
};

// The folder of the running program, ending with "/". Tests may point it
// elsewhere with setProgramFolder.
QString programFolder();
void setProgramFolder(const QString &folder);

// Where the program's files are. A portable program (its folder holds a
// writable Quillet.ini) keeps everything in the program folder. An installed
// one reads the shipped data (samples, help, word lists, the default
// settings) from share/quillet/ and keeps the user's settings and data in the
// user's own folders. The start-up decides; setting the program folder goes
// back to portable.
bool installedMode();
QString dataFolder();         // shipped data, ends with "/"
QString userDataFolder();     // the user's word lists and sounds, test history, backups
QString userSettingsFolder(); // the folder of the user's Quillet.ini
void setInstalledFolders(const QString &data, const QString &userData, const QString &userSettings);
void clearInstalledFolders();

// A path from the settings file: a relative one is taken inside the data
// folder, whatever the current folder is.
QString dataPath(const QString &path);

// The edit-mode backup of a word list: beside the settings file when
// portable, in the user's data folder when installed.
QString editModeBackupFile();

// True when at least one ordinary, non-hidden file matches the path, which may
// hold * and ? in its last component. Every component is matched without
// regard to letter case. Never throws.
bool fileExists(const QString &vFileSpec);

// folder + "/" (unless already there) + trimmed name; empty when name is empty.
QString joinPath(const QString &folder, const QString &name);

// The path as it exists on disk, each component looked up without regard to
// letter case when the exact spelling is missing. Returns the input unchanged
// when nothing matches.
QString resolvePathCase(const QString &path);

// Adds "/" when the text does not already end with one.
QString withTrailingSlash(const QString &folder);

// The number at the start of the text (after leading spaces), 0 when none.
double leadingNumber(const QString &text);

// Whole-number rounding with halves to the even neighbour.
double roundHalfEven(double d);

// Leading-number rule then half-even rounding into 16 bits; nullopt when the
// result does not fit.
std::optional<int16_t> leadingInt16(const QString &text);

// Twips <-> pixels through the context's twips per pixel.
int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);
double pixelsToTwipsX(int px);
double pixelsToTwipsY(int px);

// The program's one random-number generator.
void seedRandom();            // from the clock
double rnd();                 // in [0, 1)
