#pragma once
// The user's side of printing and exporting a chart: the print dialog, the
// export file dialog, the clipboard. Tests replace the two dialogs.
#include <QString>
#include <functional>

#include "charts/ui/ChartExport.h"

class QPrinter;
class QWidget;

class ChartOutput {
public:
    // Sets the printer up (the print dialog by default); false cancels.
    static std::function<bool(QPrinter &, QWidget *)> choosePrinter;
    // Asks for the export file (the file dialog by default): the name as
    // typed and the chosen filter ("PNG image (*.png)"); an empty name
    // cancels. The PNG scale is asked for afterwards (an input dialog by
    // default; false cancels).
    static std::function<QString(QWidget *, const QString &title, QString *filter)> chooseExportFile;
    static std::function<bool(QWidget *, double *pngFactor)> choosePngFactor;

    static constexpr double kDefaultPngFactor = 3.0;

    // "Chart:", two tabs and the title, then the page.
    static void print(QWidget *parent, const ModelPicture &picture, const QRect &area, const QString &title);
    static void toClipboard(const QImage &image);
    // Asks for a file and saves; a failure is shown to the user. A name
    // without an extension gets the filter's, and when that names a file
    // already there the user is asked before it is replaced. A name whose
    // extension is no format Quillet can write is refused and asked again.
    static void exportToFile(QWidget *parent, const ModelPicture &picture, const QRect &area, const QString &title);
};
