#include "charts/ui/ChartOutput.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace {

bool PrintDialog(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

QString ExportDialog(QWidget *parent, const QString &sTitle, double *pngFactor)
{
    QString filter;
    const QString suggested = QDir::home().filePath(sTitle + QStringLiteral(".pdf"));
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Export Chart"), suggested,
                                                QStringLiteral("PDF document (*.pdf);;SVG drawing (*.svg);;"
                                                               "PNG image (*.png)"),
                                                &filter);
    if (path.isEmpty())
        return path;
    if (QFileInfo(path).suffix().isEmpty())
        path += filter.startsWith(QLatin1String("SVG")) ? QStringLiteral(".svg")
            : filter.startsWith(QLatin1String("PNG"))   ? QStringLiteral(".png")
                                                        : QStringLiteral(".pdf");
    if (ChartExport::FormatOf(path) == ChartExport::Format::Png) {
        bool ok = false;
        *pngFactor = QInputDialog::getDouble(parent, QStringLiteral("Export Chart"),
                                             QStringLiteral("Scale of the image (1 = as on screen):"),
                                             ChartOutput::kDefaultPngFactor, 1.0, 10.0, 1, &ok);
        if (!ok)
            return QString();
    }
    return path;
}

} // namespace

std::function<bool(QPrinter &, QWidget *)> ChartOutput::ChoosePrinter = PrintDialog;
std::function<QString(QWidget *, const QString &, double *)> ChartOutput::ChooseExportFile = ExportDialog;

void ChartOutput::Print(QWidget *parent, const ModelPicture &picture, const QRect &area, const QString &sTitle)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(sTitle);
    if (!ChoosePrinter || !ChoosePrinter(printer, parent))
        return;
    if (!ChartExport::Print(printer, picture, area, QStringLiteral("Chart:\t\t") + sTitle,
                            QDateTime::currentDateTime()))
        QMessageBox::warning(parent, QStringLiteral("Quillet"),
                             QStringLiteral("The chart could not be printed: the printer did not start."));
}

void ChartOutput::ToClipboard(const QImage &image)
{
    if (QClipboard *clip = QApplication::clipboard()) {
        clip->clear();
        clip->setImage(image);
    }
}

void ChartOutput::ExportToFile(QWidget *parent, const ModelPicture &picture, const QRect &area, const QString &sTitle)
{
    double factor = kDefaultPngFactor;
    const QString path = ChooseExportFile ? ChooseExportFile(parent, sTitle, &factor) : QString();
    if (path.isEmpty())
        return;
    QString error;
    if (!ChartExport::Save(path, ChartExport::FormatOf(path), picture, area, sTitle, factor, &error))
        QMessageBox::warning(parent, QStringLiteral("Quillet"),
                             QStringLiteral("The chart could not be exported: %1").arg(error));
}
