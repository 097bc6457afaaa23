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
    static std::function<bool(QPrinter &, QWidget *)> ChoosePrinter;
    // Asks for the export file and PNG scale (file dialogs by default); an
    // empty name cancels.
    static std::function<QString(QWidget *, const QString &sTitle, double *pngFactor)> ChooseExportFile;

    static constexpr double kDefaultPngFactor = 3.0;

    // "Chart:", two tabs and the title, then the page.
    static void Print(QWidget *parent, const ModelPicture &picture, const QRect &area, const QString &sTitle);
    static void ToClipboard(const QImage &image);
    // Asks for a file and saves; a failure is shown to the user.
    static void ExportToFile(QWidget *parent, const ModelPicture &picture, const QRect &area, const QString &sTitle);
};
