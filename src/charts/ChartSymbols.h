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
void SetSymbolLabel(const QString &sValue, SymbolLabel &lbl);

// "description - (detail)" from a tag "description;detail", else "".
QString ShowSymbolStatus(const QString &sTag);

// Reads the chart's section into the cells, line n into cell n, each filled
// cell put into its normal colours (and behind the furniture when asked).
// False when the section is missing or empty, or has more lines than cells;
// cells filled before an overflow stay filled. iCurrIndex becomes 0 once
// the section has been read.
bool ReadChartSymbols(const QString &sIniFile, const QString &sSection, QVector<SymbolLabel> &cells,
                      int16_t &iCurrIndex, bool bSendToBack);

// The ending of a cell's sample: Con and Dia "a" alone and "b" in context,
// Vow always "W", Sseg always "A".
QString SampleEnding(const QString &sWavNamePart1, int iButton);

// "Con-07a.wav": name part, "-", the index in at least two digits, ending, ".wav".
QString SampleFileName(const QString &sWavNamePart1, int iIndex, const QString &sEnding);
QString SampleFileName(const QString &sWavNamePart1, int iIndex, int iButton);

// The in-context sample of a chart window's selected cell (full path), a word
// list window's current sound file, or "" for any other window.
QString ActiveSoundFileOf(const QuilletChild *child);

// True for the four IPA chart windows' names.
bool IsIpaChartName(const QString &sName);
