#pragma once
// A chart's layout as data: the window's design size, the cells with their
// places and built-in captions, and the furniture. Read from a small text
// format, one item per line:
//
//   chart <width> <height>
//   cell <index> <left> <top> <width> <height> [options] sym="ʃ" | codes=172
//   label <family> <index> <left> <top> "text" [options]
//   symbol <family> <index> <left> <top> sym="ʼ" [options]
//   line <family> <index> <x1> <y1> <x2> <y2> [width=<px>] [in=<frame>]
//   box | dot <family> <index> <left> <top> <width> <height> [in=<frame>]
//   frame <family> <left> <top> <width> <height> "caption" [tab]
//   mark <family> <left> <top> <width> <height> smile|frown [in=<frame>]
//
// Options: in=<frame> size=<pt> width=<tw> height=<tw> align=left|center
// auto disabled plain bold wrap back=#rrggbb; on labels also symbol (the
// text in the chart's symbol face) and tip="what it is" (the status text).
// A frame marked tab is a page of a tab control: the window shows one page
// at a time and draws the tabs itself. "#" starts a comment line.
#include <QString>
#include <QVector>
#include <optional>

#include "charts/ChartItem.h"
#include "charts/SymbolLabel.h"

class ChartDescription {
public:
    int width = 0;  // design size in twips
    int height = 0;
    QVector<SymbolLabel> cells;
    QVector<ChartItem> items;

    // Parses the text; on failure returns nullopt and sets error to the
    // first bad line ("line 12: ...").
    static std::optional<ChartDescription> parse(const QString &text, QString *error = nullptr);
    // Reads a file or Qt resource (":/charts/consonants.chart").
    static std::optional<ChartDescription> load(const QString &path, QString *error = nullptr);
};
