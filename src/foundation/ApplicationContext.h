#pragma once
// Program-wide application state and the path and number helpers every
// subsystem shares. Nothing here needs a display.
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <optional>

// Application state (set by the start-up sequence, a few later by preferences).
extern QString gsIniFile;          // full path of the settings file Quillet.ini
extern QString gsSoundPath;        // sound folder, ends with "/"
extern int16_t giSlowedReplaySpeed; // percent of normal speed
extern QString gsTempPath;         // temporary folder, ends with "/"
extern QString gsTemplateWav;      // "template.wav"
extern QString gsRecordingFile;    // "~ipa-wav.tmp"
extern QString gsOndrelListFile;   // full path of quillet.lst
extern QString gsOndrelPath;       // Ondrel program, read at each hand-off
extern bool gbWriteAccess;
extern int16_t giTwipsPerPixelX;
extern int16_t giTwipsPerPixelY;
extern bool gbTestMode;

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

// Twips <-> pixels through giTwipsPerPixelX/Y.
int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);
double pixelsToTwipsX(int px);
double pixelsToTwipsY(int px);

// The program's one random-number generator.
void seedRandom();            // from the clock
double rnd();                 // in [0, 1)
