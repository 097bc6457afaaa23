#pragma once
// One cell of an IPA chart: a caption of phonetic codes, a tag that gives
// its status text, an enabled flag, a colour state and its place in twips.
#include <QByteArray>
#include <QColor>
#include <QString>

class SymbolLabel {
public:
    enum class Colours { Normal, Selected, Custom };

    QByteArray Caption;     // phonetic codes (PhoneticCodePage)
    QString Tag;
    bool Enabled = true;
    bool Visible = true;
    bool HasSample = true; // shown greyed when no sample can be played

    // Place in twips, relative to the container ("" = the window itself).
    QString Container;
    int Left = 0;
    int Top = 0;
    int Width = 255;
    int Height = 315;
    bool AutoSize = false;  // width follows the caption
    bool Centered = true;   // otherwise left-aligned
    double FontSize = 12.0; // points, in the chart font

    // Normal and Selected come from the palette; Custom uses the colours below.
    Colours ColourState = Colours::Normal;
    QColor BackColor;
    QColor ForeColor;

    // Drawn before the chart furniture rather than over it.
    bool Behind = false;
};
