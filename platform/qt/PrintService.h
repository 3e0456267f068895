#pragma once
// PrintService: printing for the programs' views. A view hands over what it draws on a page (a
// PagePainter); the service runs the print dialog and prints, or shows the printout in a preview
// window. The program keeps one printer: the page set-up, the print dialog and the preview all work
// on it, so paper and orientation chosen once hold for every later printout of the run.
//
// Tests install a service whose dialog steps are scripted (RunPrintDialog, RunPreview, RunPageSetup
// are virtual), or call PrintTo with a PDF printer. See docs/startup-windows.md.
#include <QRect>
#include <functional>
#include <memory>

class QPainter;
class QPrinter;
class QWidget;

namespace platform {

// Draws one page: the painter is begun on the printer; page is the printable area in the painter's
// coordinates (device pixels, top-left at 0, 0).
using PagePainter = std::function<void(QPainter& painter, const QRect& page)>;

class PrintService {
public:
    PrintService();
    virtual ~PrintService();
    PrintService(const PrintService&) = delete;
    PrintService& operator=(const PrintService&) = delete;

    // The program's printer (made on first use).
    QPrinter& Printer();

    // The page set-up dialog on the program's printer; true when accepted.
    bool PageSetup(QWidget* parent);
    // The print dialog, then the printout; false when the dialog was cancelled or the printer
    // could not start.
    bool Print(QWidget* parent, const PagePainter& paint);
    // The printout in a preview window (which can print it too).
    void Preview(QWidget* parent, const PagePainter& paint);

    // Prints one page onto printer without any dialog; false when the printer cannot start.
    static bool PrintTo(QPrinter& printer, const PagePainter& paint);

protected:
    // The dialog steps: Qt's dialogs, run modally.
    virtual bool RunPageSetup(QPrinter& printer, QWidget* parent);
    virtual bool RunPrintDialog(QPrinter& printer, QWidget* parent);
    virtual void RunPreview(QPrinter& printer, QWidget* parent, const PagePainter& paint);

private:
    std::unique_ptr<QPrinter> m_printer;
};

// The program's print service; SetPrintService installs another (not owned; nullptr restores the
// program's own).
PrintService& Printing();
void SetPrintService(PrintService* service);

}  // namespace platform
