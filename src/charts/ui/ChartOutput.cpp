/*
 * Drives printing, clipboard copying and export from the user's side. It reaches dialogs only
 * through three replaceable std::function members, which default to the file-local dialog helpers,
 * and hands the drawing to ChartExport. exportToFile asks exportPath for a name and derives the
 * format from its extension. It asks for a bitmap scale only for PNG and other image formats, then
 * saves and shows any failure in a message box. print sets up a high-resolution printer, lets
 * choosePrinter configure or cancel it, and prints a description made of a label, two tabs and the
 * title.
 */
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

bool printDialog(QPrinter &printer, QWidget *parent)
{
    // The dialog writes the user's choices into printer; only acceptance counts as going ahead.
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

// exportPath compares these strings with the filter the dialog reports, so the extension it adds
// depends on them matching exactly.
const QString kPdfFilter = QStringLiteral("PDF document (*.pdf)");
const QString kSvgFilter = QStringLiteral("SVG drawing (*.svg)");
const QString kPngFilter = QStringLiteral("PNG image (*.png)");

QString exportDialog(QWidget *parent, const QString &title, QString *filter)
{
    // The suggested name is the title plus .pdf in the home folder, and the PDF filter is listed
    // first.
    const QString suggested = QDir::home().filePath(title + QStringLiteral(".pdf"));
    // The dialog's own overwrite check sees only the name as typed; the
    // extension added later is checked by the caller.
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Export Chart"), suggested,
                                        kPdfFilter + QStringLiteral(";;") + kSvgFilter + QStringLiteral(";;")
                                            + kPngFilter,
                                        filter);
}

bool pngFactorDialog(QWidget *parent, double *pngFactor)
{
    bool ok = false;
    // The scale ranges from 1 to 10 with one decimal. On cancel pngFactor is left unchanged and
    // false is returned.
    const double factor = QInputDialog::getDouble(parent, QStringLiteral("Export Chart"),
                                                  QStringLiteral("Scale of the image (1 = as on screen):"),
                                                  ChartOutput::kDefaultPngFactor, 1.0, 10.0, 1, &ok);
    if (ok)
        *pngFactor = factor;
    return ok;
}

// The export file the user wants: asked until the name is one Quillet can
// write and, if the extension was added here, the user agrees to replace a
// file of that name. Empty when cancelled.
QString exportPath(QWidget *parent, const QString &title)
{
    for (;;) {
        QString filter;
        // A null chooseExportFile behaves like a cancel.
        QString path = ChartOutput::chooseExportFile ? ChartOutput::chooseExportFile(parent, title, &filter)
                                                     : QString();
        if (path.isEmpty())
            return path;
        if (QFileInfo(path).suffix().isEmpty()) {
            // Any filter other than SVG or PNG, an empty one included, gives .pdf.
            path += filter == kSvgFilter ? QStringLiteral(".svg")
                : filter == kPngFilter   ? QStringLiteral(".png")
                                         : QStringLiteral(".pdf");
            // Declining the replacement starts the loop again. No is the default button.
            if (QFileInfo::exists(path)
                && QMessageBox::question(parent, QStringLiteral("Export Chart"),
                                         QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                             .arg(QFileInfo(path).fileName()),
                                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                    != QMessageBox::Yes)
                continue;
        }
        // A typed extension that formatOf rejects, such as .txt with no matching image writer, is
        // refused and the name is asked for again.
        if (!ChartExport::formatOf(path)) {
            QMessageBox::warning(parent, QStringLiteral("Export Chart"),
                                 QStringLiteral("Quillet cannot write a .%1 file. Please choose a name ending in "
                                                ".pdf, .svg or .png (or another image format such as .jpg).")
                                     .arg(QFileInfo(path).suffix()));
            continue;
        }
        return path;
    }
}

} // namespace

// These default to the dialog helpers above; assigning a member replaces the dialog for every
// later call.
std::function<bool(QPrinter &, QWidget *)> ChartOutput::choosePrinter = printDialog;
std::function<QString(QWidget *, const QString &, QString *)> ChartOutput::chooseExportFile = exportDialog;
std::function<bool(QWidget *, double *)> ChartOutput::choosePngFactor = pngFactorDialog;

void ChartOutput::print(QWidget *parent, const ModelPicture &picture, const QRect &area, const QString &title)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    // A null choosePrinter or a cancelled dialog prints nothing.
    if (!choosePrinter || !choosePrinter(printer, parent))
        return;
    if (!ChartExport::print(printer, picture, area, QStringLiteral("Chart:\t\t") + title,
                            QDateTime::currentDateTime()))
        QMessageBox::warning(parent, QStringLiteral("Quillet"),
                             QStringLiteral("The chart could not be printed: the printer did not start."));
}

void ChartOutput::toClipboard(const QImage &image)
{
    // The clipboard is checked for null. It is cleared before the image is set.
    if (QClipboard *clip = QApplication::clipboard()) {
        clip->clear();
        clip->setImage(image);
    }
}

void ChartOutput::exportToFile(QWidget *parent, const ModelPicture &picture, const QRect &area, const QString &title)
{
    const QString path = exportPath(parent, title);
    if (path.isEmpty())
        return;
    // exportPath returns either an empty name or one that formatOf accepts, so the optional holds
    // a value here.
    const ChartExport::Format format = *ChartExport::formatOf(path);
    // PDF and SVG keep the default factor, which save uses only for bitmaps.
    double factor = kDefaultPngFactor;
    // Cancelling the scale writes nothing.
    if ((format == ChartExport::Format::Png || format == ChartExport::Format::Image)
        && (!choosePngFactor || !choosePngFactor(parent, &factor)))
        return;
    QString error;
    if (!ChartExport::save(path, format, picture, area, title, factor, &error))
        QMessageBox::warning(parent, QStringLiteral("Quillet"),
                             QStringLiteral("The chart could not be exported: %1").arg(error));
}
