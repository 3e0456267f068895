/*
 * Sends the print, preview and set-up commands through one replaceable service, all with the same
 * program-wide printer, so that a choice made in one carries over to the next. Printing and the
 * real preview both end in PrintPage, which draws a single page through the caller's paint
 * function.
 */
#include "platform/qt/ViewPrinting.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace platform {
namespace {

PrintService* g_installed = nullptr;

}  // namespace

bool PrintService::ChoosePrinter(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool PrintService::SetupPrinter(QWidget* parent, QPrinter& printer) {
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void PrintService::Preview(QWidget* parent, QPrinter& printer, const PagePainter& paint) {
    QPrintPreviewDialog preview(&printer, parent);
    // paint can be captured by reference because exec blocks here, so it outlives every repaint
    // the preview requests.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&paint](QPrinter* target) { PrintPage(*target, paint); });
    preview.exec();
}

PrintService& Printing() {
    static PrintService real;
    return g_installed ? *g_installed : real;
}

void SetPrintService(PrintService* service) { g_installed = service; }

QPrinter& ProgramPrinter() {
    static QPrinter printer;
    return printer;
}

bool PrintPage(QPrinter& printer, const PagePainter& paint) {
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    CDrawContext dc(painter);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // The painter's origin is already the corner of the printable area, so only the size is passed
    // on: an area of 4500 by 6600 at (100, 100) becomes 0, 0, 4500, 6600.
    paint(dc, PixelRect{0, 0, page.width(), page.height()});
    return painter.end();
}

bool PrintWithDialog(QWidget* parent, const PagePainter& paint) {
    QPrinter& printer = ProgramPrinter();
    return Printing().ChoosePrinter(parent, printer) && PrintPage(printer, paint);
}

void PrintPreview(QWidget* parent, const PagePainter& paint) { Printing().Preview(parent, ProgramPrinter(), paint); }

bool PrintSetup(QWidget* parent) { return Printing().SetupPrinter(parent, ProgramPrinter()); }

}  // namespace platform
