#pragma once
// The program-wide values set at start-up, apart from any window: the
// settings file, sound folder, slowed replay speed, temporary folder and the
// files kept there, the write-access probe and the screen's twips per pixel.
// Tests set up the application state through these without a frame.
#include <QString>

// The settings file to the temporary files, in start-up order. tempFolder
// null: a private folder inside the system's temporary folder. On failure returns false with the
// failure's description in *error.
bool initApplicationState(const QString &tempFolder, QString *error = nullptr);

// This user's own folder inside the shared temporary folder sBase:
// "quillet-<uid>", mode 0700, created when missing. When that name is taken
// by something that is not a private folder of ours (another user's folder, a
// link), a fresh private folder is made instead. Empty when none can be made.
QString privateTempFolder(const QString &base);

// Deletes the learner's recording left by an earlier run (or at the end of this one).
void deleteRecordingFile();

// twipsPerPixelX/Y from the screen's logical dots per inch.
void setTwipsPerPixel(double dpiX, double dpiY);
