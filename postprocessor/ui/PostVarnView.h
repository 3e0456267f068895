#pragma once
// CPostVarnView: the drawing area of PostQuorl. It is the screen device's window: it shows the
// device's back buffer on every paint (an expose never makes the program draw again), hands size
// changes to the device (which raises a redraw for the waiting loop), and feeds the pointer, the
// buttons and the keys into the device's input state, from which the kit's queue reads them.
#include <QColor>
#include <QFont>
#include <QWidget>
#include <ctime>
#include <functional>

#include "platform/qt/Commands.h"
#include "platform/qt/PrintService.h"
#include "postprocessor/graphics/MswinDevice.h"

struct LegendScale;
struct PageFrame;
struct PictureLayout;

// The export commands of the file menu.
constexpr unsigned kIdExportPicture = 32797;
constexpr unsigned kIdExportResults = 32798;

// Its commands (menus, tool bar, accelerators) are registered on it as the first command target.
class CPostVarnView : public QWidget, public MswinWindow, public platform::CommandTarget {
public:
    explicit CPostVarnView(QWidget* parent = nullptr);
    ~CPostVarnView() override;

    PixelRect ClientRect() const override;
    bool IsMinimized() const override;
    void RequestRepaint(const PixelRect& rect) override;
    void PostGraphicsError(const std::string& text) override;

    // Attaches the view to the device (first update before the graphics start), then draws the model.
    void OnInitialUpdate(bool graphicsStarted);
    // A button of the button bar: the pending pick and a left press and release in the device.
    void SelectButtonBarItem(int index);

    // The view's commands.
    void OnViewZoom();
    void OnViewOriginalScale();
    void OnViewPreviousScale();
    void OnPostGeometry();
    void OnPostLabels();
    void OnOptionsColor();
    void OnOptionsFont();
    void OnOptionsPreferences();
    void OnPostIsoareas();
    void OnPostIsolines();
    void OnViewVectors();
    void OnOptionsSelectLoadCase();
    void OnOptionsAddResults();
    void OnViewDeformed();
    void OnViewDeformedAndStructure();
    void OnPostPostscript();
    void OnFilePageSetup();
    // Printing goes through the program's print service (one printer for the run): its print dialog
    // is the preparation of a printout, and the preview shows the same page.
    void OnFilePrint();
    void OnFilePrintSetup();
    void OnFilePrintPreview();
    // "Exportar imagen...": the file (PNG, SVG or PDF), then the PNG's size and the background, then
    // the picture as the page frames it (PictureExport.h) and a message naming the file.
    void OnFileExportPicture();
    // "Exportar resultados...": the file (.vtu, .pvd or .csv), then the results written for ParaView
    // or as a table (postprocessor/model/ResultsExport.h), a transient run's step times from the
    // project file beside the mesh file.
    void OnFileExportResults();
    // The picture the export writes now: the view's size and the page's switches.
    PictureLayout PictureLayoutNow() const;

    // One printed page onto dc, whose printable area is page (device pixels): the picture redrawn on
    // white (in greys with the application's black and white switch) and stretched isotropically
    // with the information bar and the legend; the screen gets its own colours back afterwards.
    void OnPrint(CDrawContext& dc, const QRect& page);
    // The device's picture; when printing, the page's bar and legend around it (OnPrint's units).
    void OnDraw(CDrawContext& dc, bool printing);
    platform::PagePainter PagePainter();

    // The printed page's switches; they live as long as the view (black and white is the
    // application's, kept in its settings).
    int m_bInfoBar = 1;
    int m_bLegend = 1;
    int m_bDateTime = 1;
    int m_nLegendWidth = 100;
    int m_nInfoBarHeight = 30;
    // A print preview was started from this view, and the main window's size then: while the window
    // keeps that size, size changes of the view are the preview's and are not passed to the device.
    int m_bPrintPreview = 0;
    int m_cxFramePreview = 0, m_cyFramePreview = 0;
    // The time the information bar shows (a test seam).
    std::function<std::time_t()> clock;
    // Test seams: Qt's colour and font dialogs (an invalid colour or no font: cancelled).
    std::function<QColor(QColor initial)> chooseColour;
    std::function<bool(QFont& font)> chooseFont;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void RegisterCommands();
    PageFrame PrintedFrame() const;
    double m_unitsPerPoint = 1.0;  // of the page being printed
    bool m_attached = false;
};

// The box of an error of the drawing kit (caption "Error en la librería gráfica!", warning icon); the
// program goes on. While one is up, the texts of others go to the standard error.
void ShowGraphicsError(const std::string& text);
