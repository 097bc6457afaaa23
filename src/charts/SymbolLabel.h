#pragma once
// One cell of an IPA chart: a caption of phonetic codes, a tag that gives
// its status text, an enabled flag, a colour state and its place in twips.
#include <QByteArray>
#include <QColor>
#include <QString>

class SymbolLabel {
public:
    enum class Colours { Normal, Selected, Custom };

    QByteArray caption;     // phonetic codes (PhoneticCodePage)
    QString tag;
    bool enabled = true;
    bool visible = true;
    bool hasSample = true; // shown greyed when no sample can be played

    // Place in twips, relative to the container ("" = the window itself).
    QString container;
    int left = 0;
    int top = 0;
    int width = 255;
    int height = 315;
    bool autoSize = false;  // width follows the caption
    bool centered = true;   // otherwise left-aligned
    double fontSize = 12.0; // points, in the chart font

    // Normal and Selected come from the palette; Custom uses the colours below.
    Colours colourState = Colours::Normal;
    QColor backColor;
    QColor foreColor;

    // Drawn before the chart furniture rather than over it.
    bool behind = false;
};
