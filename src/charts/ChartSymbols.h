#pragma once
// Chart cell data: filling a cell from its settings value, its status text,
// reading a chart's section and the names of the cells' samples.
#include <QString>
#include <QVector>
#include <cstdint>

#include "charts/SymbolLabel.h"

class QuilletChild;

// Fills one cell from a settings value "codes;tag". A value without ";"
// leaves the cell as it is; bad codes are dropped; never fails.
void setSymbolLabel(const QString &value, SymbolLabel &lbl);

// "description - (detail)" from a tag "description;detail", else "".
QString showSymbolStatus(const QString &tag);

// Reads the chart's section into the cells, line n into cell n, each filled
// cell put into its normal colours (and behind the furniture when asked).
// False when the section is missing or empty, or has more lines than cells;
// cells filled before an overflow stay filled. currIndex becomes 0 once
// the section has been read.
bool readChartSymbols(const QString &iniFile, const QString &section, QVector<SymbolLabel> &cells,
                      int16_t &currIndex, bool sendToBack);

// The ending of a cell's sample: Con and Dia "a" alone and "b" in context,
// Vow always "W", Sseg always "A".
QString sampleEnding(const QString &wavNamePart1, int button);

// "Con-07a.wav": name part, "-", the index in at least two digits, ending, ".wav".
QString sampleFileName(const QString &wavNamePart1, int index, const QString &ending);
QString sampleFileName(const QString &wavNamePart1, int index, int button);

// For each of the count cells, whether the folder holds its sample (ending
// "a"), found as fileExists finds a file but with the folder read once.
QVector<bool> samplesPresent(const QString &folder, const QString &wavNamePart1, int count);

// The in-context sample of a chart window's selected cell (full path), a word
// list window's current sound file, or "" for any other window.
QString activeSoundFileOf(const QuilletChild *child);

// True for the four IPA chart windows' names.
bool isIpaChartName(const QString &name);
