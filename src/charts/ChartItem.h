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

    Kind ItemKind = Kind::Label;
    QString Family;
    int Index = 0;
    QString Container; // "" = the window; otherwise a frame's family name
    bool Visible = true;

    // Twips relative to the container. A line runs from (Left, Top) to (X2, Y2).
    int Left = 0;
    int Top = 0;
    int Width = 0;  // 0: sized to the text
    int Height = 0;
    int X2 = 0;
    int Y2 = 0;
    int LineWidth = 1; // pixels

    QString Text;      // label text, frame caption, mark character
    QByteArray Codes;  // static symbol in the chart font
    double FontSize = 0; // 0: the window's text font size
    bool Bold = true;
    bool Centered = false;
    bool WordWrap = false;
    QColor BackColor;  // marks only
    bool ChartFace = false; // a label written in the chart's symbol face
    bool TabPage = false;   // a frame that is one page of a tab control
    QString Tip;            // what the label stands for, for the status bar
};
