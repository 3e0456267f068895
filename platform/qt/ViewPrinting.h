#pragma once
// Printing a view's picture: the print dialog, the print preview and the printer set-up of every
// program, and the one page a view prints: what the window shows, scaled onto the page's drawing
// rectangle with one scale on both axes, without background (the view's OnPrint maps and paints).
// The printer chosen in the set-up is the program's printer for the later print commands. Tests
// install a double (SetPrintService) that answers the dialogs and shows the preview as an image.
#include <functional>

#include "platform/qt/DrawContext.h"
#include "platform/qt/DrawTypes.h"

class QPrinter;
class QWidget;

namespace platform {

// Paints one page: dc draws on the page, page is its drawing rectangle in device pixels.
using PagePainter = std::function<void(CDrawContext& dc, const PixelRect& page)>;

class PrintService {
public:
    virtual ~PrintService() = default;
    // The print dialog on printer; false when cancelled.
    virtual bool ChoosePrinter(QWidget* parent, QPrinter& printer);
    // The printer set-up (page and printer); false when cancelled.
    virtual bool SetupPrinter(QWidget* parent, QPrinter& printer);
    // The preview window of the pages that paint draws on printer.
    virtual void Preview(QWidget* parent, QPrinter& printer, const PagePainter& paint);
};

PrintService& Printing();
// Installs a double (not owned); nullptr restores the real dialogs.
void SetPrintService(PrintService* service);
// The program's printer: the one the print set-up chose, used by printing and preview.
QPrinter& ProgramPrinter();

// Prints one page; false when the printer cannot be painted on.
bool PrintPage(QPrinter& printer, const PagePainter& paint);
// The print command: the print dialog, then the page. False when cancelled or failed.
bool PrintWithDialog(QWidget* parent, const PagePainter& paint);
// The print-preview command.
void PrintPreview(QWidget* parent, const PagePainter& paint);
// The printer set-up command.
bool PrintSetup(QWidget* parent);

}  // namespace platform
