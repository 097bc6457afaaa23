#pragma once
// One piece of chart furniture: a text label, a static symbol, a line, a
// shaded box, a dot, a frame or a test mark. Addressed by family and index
// ("Line1", 3), so that a test display can hide or move whole families.
#include <QByteArray>
#include <QColor>
#include <QString>

class ChartItem {
public:
    enum class Kind { Label, Symbol, Line, Box, Dot, Frame, Mark };

    Kind itemKind = Kind::Label;
    QString family;
    int index = 0;
    QString container; // "" = the window; otherwise a frame's family name
    bool visible = true;

    // Twips relative to the container. A line runs from (Left, Top) to (X2, Y2).
    int left = 0;
    int top = 0;
    int width = 0;  // 0: sized to the text
    int height = 0;
    int X2 = 0;
    int Y2 = 0;
    int lineWidth = 1; // pixels

    QString text;      // label text, frame caption, mark character
    QByteArray codes;  // static symbol in the chart font
    double fontSize = 0; // 0: the window's text font size
    bool bold = true;
    bool centered = false;
    bool wordWrap = false;
    QColor backColor;  // marks only
    bool chartFace = false; // a label written in the chart's symbol face
    bool tabPage = false;   // a frame that is one page of a tab control
    QString tip;            // what the label stands for, for the status bar
};
