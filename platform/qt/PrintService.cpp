/*
 * Runs page set-up, printing and preview on one printer, with the drawing left to a callback.
 * Print and the preview both end in PrintTo, which paints a single page; the virtual Run steps
 * stand between them and Qt's dialogs. Printing() picks the installed service if there is one,
 * else the program's own.
 */
#include "platform/qt/PrintService.h"

#include <QCoreApplication>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace platform {
namespace {

PrintService* g_installed = nullptr;
PrintService* g_own = nullptr;

// The printer goes with the application object, not after it in the static destructors.
void DeleteOwn() {
    delete g_own;
    g_own = nullptr;
}

}  // namespace

PrintService::PrintService() = default;
PrintService::~PrintService() {
    // A service destroyed while installed withdraws itself, so Printing() falls back to the
    // program's own instead of a dangling pointer.
    if (g_installed == this)
        g_installed = nullptr;
}

QPrinter& PrintService::Printer() {
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>();
    return *m_printer;
}

bool PrintService::PageSetup(QWidget* parent) { return RunPageSetup(Printer(), parent); }

bool PrintService::Print(QWidget* parent, const PagePainter& paint) {
    if (!RunPrintDialog(Printer(), parent))
        return false;
    return PrintTo(Printer(), paint);
}

void PrintService::Preview(QWidget* parent, const PagePainter& paint) {
    RunPreview(Printer(), parent, paint);
}

bool PrintService::PrintTo(QPrinter& printer, const PagePainter& paint) {
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Without a full-page printer the painter's origin is the printable area's corner.
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    // Only the size of the printable area is passed on; keeping its offset would add the margins a
    // second time.
    if (paint)
        paint(painter, QRect(0, 0, area.width(), area.height()));
    return painter.end();
}

bool PrintService::RunPageSetup(QPrinter& printer, QWidget* parent) {
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool PrintService::RunPrintDialog(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void PrintService::RunPreview(QPrinter& printer, QWidget* parent, const PagePainter& paint) {
    QPrintPreviewDialog preview(&printer, parent);
    // Qt may ask for the page again whenever the preview's settings change, so paint can run
    // several times. Capturing it by reference holds because exec() returns before paint goes out
    // of scope.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                     [&paint](QPrinter* target) { PrintTo(*target, paint); });
    preview.exec();
}

PrintService& Printing() {
    if (g_installed)
        return *g_installed;
    if (!g_own) {
        g_own = new PrintService;
        // Registered together with the creation, so each service made here is deleted once, when
        // the application object goes.
        qAddPostRoutine(DeleteOwn);
    }
    return *g_own;
}

void SetPrintService(PrintService* service) { g_installed = service; }

}  // namespace platform
