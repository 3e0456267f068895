/*
 * Shows the drawing device's picture in a Qt widget and carries out the viewer's menu commands.
 * Mouse and key events go on to the device, which OnInitialUpdate must attach before painting can
 * copy its picture. Commands that need a mesh or results test the global model, ask through a
 * dialog, then call the plotting or export code. Printing and preview share PagePainter, which
 * leads to OnPrint: it redraws the scene in page colours, draws it through OnDraw and then brings
 * back the screen's colours and picture.
 */
#include "postprocessor/ui/PostVarnView.h"

#include <QFontDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cstdio>
#include <filesystem>

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/CommonDialogs.h"
#include "platform/qt/DrawContext.h"
#include "platform/qt/PictureOptionsDlg.h"
#include "postprocessor/graphics/BusyCursor.h"
#include "postprocessor/graphics/ContourPlot.h"
#include "postprocessor/graphics/Graf.h"
#include "postprocessor/graphics/PlotLayer.h"
#include "postprocessor/graphics/VectorPlot.h"
#include "postprocessor/model/ResultsExport.h"
#include "postprocessor/model/ViewerModel.h"
#include "postprocessor/ui/AddResults.h"
#include "postprocessor/ui/GeometryDlg.h"
#include "postprocessor/ui/LoadCaseDlg.h"
#include "postprocessor/ui/MainFrame.h"
#include "postprocessor/ui/PictureExport.h"
#include "postprocessor/ui/PostVarnApp.h"
#include "postprocessor/ui/PreferencesDlg.h"
#include "postprocessor/ui/PrintDialogs.h"
#include "postprocessor/ui/PrintedPage.h"
#include "postprocessor/ui/ResultSelectDlg.h"
#include "postprocessor/ui/ScreenMenus.h"

namespace {
constexpr unsigned kGraphicsErrorCaption = 20151;
constexpr unsigned kCreated = 20058;
constexpr unsigned kExportPictureTitle = 20173;
constexpr unsigned kPictureTypes = 20174;
constexpr unsigned kExportResultsTitle = 20175;
constexpr unsigned kResultTypes = 20176;

// Keys whose release the device keeps the pending key for (Shift, Control, Alt, Caps Lock, Num Lock).
int VirtualKey(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
            return 18;
        case Qt::Key_CapsLock:
            return 20;
        case Qt::Key_NumLock:
            return 144;
        default:
            // Other keys keep their low eight bits: Qt::Key_A is 0x41 and gives 65, while
            // Qt::Key_Escape is 0x01000000 and gives 0.
            return qtKey & 0xFF;
    }
}
}  // namespace

CPostVarnView::CPostVarnView(QWidget* parent) : QWidget(parent) {
    // Qt no longer clears the widget before a paint, so paintEvent must cover the whole area
    // itself, also while no device is attached.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking Qt reports moves only while a button is held, and the device would not
    // learn the pointer's position between clicks.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The colour and font commands and the printed date go through these callables, so assigning
    // another one replaces the dialog or the clock without a change to the commands.
    chooseColour = [this](QColor initial) { return platform::AskColour(this, initial); };
    clock = [] { return std::time(nullptr); };
    chooseFont = [this](QFont& font) {
        QFontDialog dialog(font, this);
        if (platform::ExecCentred(dialog) != QDialog::Accepted)
            return false;
        font = dialog.selectedFont();
        return true;
    };
    RegisterCommands();
}

namespace {
// A model record may exist with no mesh in it; the file name tells the two apart. ResultsLoaded
// builds on this test, so it also holds for a null model.
bool ModelLoaded() { return theModel && !theModel->fileName.empty(); }
bool ResultsLoaded() { return ModelLoaded() && theModel->resultsLoaded; }
}  // namespace

void CPostVarnView::RegisterCommands() {
    struct Entry {
        unsigned id;
        void (CPostVarnView::*handler)();
        bool (*enabled)();
    };
    // The third column is the test that enables the command; null means the command has no
    // condition. The test only drives the menu state, so a handler that can be reached another way
    // repeats it.
    static const Entry kCommands[] = {
        {32773, &CPostVarnView::OnViewOriginalScale, ModelLoaded},
        {32774, &CPostVarnView::OnViewPreviousScale, ModelLoaded},
        {32772, &CPostVarnView::OnViewZoom, ModelLoaded},
        {32775, &CPostVarnView::OnPostLabels, ModelLoaded},
        {32771, &CPostVarnView::OnPostGeometry, ModelLoaded},
        {32777, &CPostVarnView::OnOptionsColor, nullptr},
        {32778, &CPostVarnView::OnOptionsFont, nullptr},
        {32783, &CPostVarnView::OnOptionsPreferences, ModelLoaded},
        {32793, &CPostVarnView::OnPostPostscript, ModelLoaded},
        {32781, &CPostVarnView::OnPostIsoareas, ResultsLoaded},
        {32780, &CPostVarnView::OnPostIsolines, ResultsLoaded},
        {32779, &CPostVarnView::OnViewVectors, ResultsLoaded},
        {32782, &CPostVarnView::OnOptionsSelectLoadCase, ModelLoaded},
        {32776, &CPostVarnView::OnOptionsAddResults, ModelLoaded},
        {32796, &CPostVarnView::OnFilePageSetup, nullptr},
        {kIdExportPicture, &CPostVarnView::OnFileExportPicture, ModelLoaded},
        {kIdExportResults, &CPostVarnView::OnFileExportResults, ResultsLoaded},
        {platform::ID_FILE_PRINT, &CPostVarnView::OnFilePrint, nullptr},
        {platform::ID_FILE_PRINT_SETUP, &CPostVarnView::OnFilePrintSetup, nullptr},
        {platform::ID_FILE_PRINT_PREVIEW, &CPostVarnView::OnFilePrintPreview, nullptr},
    };
    for (const Entry& entry : kCommands) {
        OnCommand(entry.id, entry.handler);
        // The test runs again at each update of the item, so the menu follows the model without
        // being told of a load.
        if (entry.enabled)
            OnUpdateCommand(entry.id,
                            [enabled = entry.enabled](platform::CmdUI& ui) { ui.Enable(enabled()); });
    }
    OnCommand(32794, &CPostVarnView::OnViewDeformed);
    OnUpdateCommand(32794, [](platform::CmdUI& ui) {
        ui.Enable(ResultsLoaded());
        ui.SetCheck(DeformedShown() ? 1 : 0);
    });
    OnCommand(32795, &CPostVarnView::OnViewDeformedAndStructure);
    OnUpdateCommand(32795, [](platform::CmdUI& ui) {
        ui.Enable(ResultsLoaded());
        // The item is checked only when both parts are on show: the deformed mesh without the
        // overlay leaves it unchecked, and so does the overlay alone.
        ui.SetCheck(DeformedShown() && OverlayShown() ? 1 : 0);
    });
}

void CPostVarnView::OnViewZoom() { ZoomRectangle(); }
void CPostVarnView::OnViewOriginalScale() { OriginalScale(); }
void CPostVarnView::OnViewPreviousScale() { PreviousScale(); }

void CPostVarnView::OnPostLabels() {
    CLabelsDlg dialog(window());
    const int code = dialog.DoModal();
    // The dialog's closing code is itself the choice, so every code but Cancel is passed on as it
    // is.
    if (code != platform::IDCANCEL)
        ApplyLabelChoice(code);
}

void CPostVarnView::OnPostGeometry() {
    CGeometryDlg dialog(window());
    GetGeometryOptions(dialog.m_options);
    // This copy is taken before the dialog can edit the options, so that OK without a change
    // applies nothing.
    const GeometryOptions before = dialog.m_options;
    if (dialog.DoModal() == platform::IDOK && GeometryOptionsChanged(before, dialog.m_options))
        ApplyGeometryOptions(dialog.m_options);
}

void CPostVarnView::OnOptionsColor() {
    CPostVarnApp* app = PostApp();
    if (!app)
        return;
    const COLORREF now = app->m_crBackground;
    const QColor chosen = chooseColour(QColor(GetRValue(now), GetGValue(now), GetBValue(now)));
    // An invalid colour is the sign of a cancelled choice; setting and device both keep the old
    // background.
    if (!chosen.isValid())
        return;
    // The colour is held twice, in the application's settings and in the device. Both must be set
    // together, since OnPrint later restores the device from the setting.
    app->m_crBackground = RGB(chosen.red(), chosen.green(), chosen.blue());
    MswinSetBackground(app->m_crBackground);
}

void CPostVarnView::OnOptionsFont() {
    // The device describes its font in its own form: it is turned into a QFont for the dialog, and
    // the chosen one is described back. Cancel leaves the device's font alone.
    FontDescription description;
    MswinGetSmallFont(description);
    QFont font = MakeFont(description);
    if (!chooseFont(font))
        return;
    MswinSetSmallFont(DescribeFont(font));
}

void CPostVarnView::OnOptionsPreferences() { RunPreferences(window()); }

namespace {
// The result dialog of the contour commands; after OK the plot of the chosen set and component.
void RunContourCommand(QWidget* parent, int (*plot)(int set, int component)) {
    if (!ResultsLoaded())
        return;
    CResultSelectDlg dialog(parent);
    if (dialog.DoModal() == platform::IDOK && dialog.m_nResult >= 0)
        plot(dialog.m_nResult, dialog.m_nComponent);
}
}  // namespace

void CPostVarnView::OnPostIsoareas() { RunContourCommand(window(), IsoareaPlot); }
void CPostVarnView::OnPostIsolines() { RunContourCommand(window(), IsolinePlot); }

void CPostVarnView::OnViewVectors() {
    // Ctrl+V reaches the command even while it is disabled: without results there is nothing to offer.
    if (!ResultsLoaded())
        return;
    CResultSelectDlg dialog(window());
    dialog.m_bVectors = 1;
    if (dialog.DoModal() == platform::IDOK && dialog.m_nResult >= 0)
        ShowVectorsForSet(dialog.m_nResult, dialog.m_nComponent, dialog.m_bColourModulus ? 1 : 0);
}

void CPostVarnView::OnOptionsSelectLoadCase() {
    CLoadCaseDlg dialog(window());
    dialog.DoModal();
}

void CPostVarnView::OnOptionsAddResults() {
    if (ModelLoaded())
        AddResultsCommand();
}

void CPostVarnView::OnPostPostscript() {
    // The menu item is greyed without a mesh, but a command can still be sent directly: there is
    // no scene to write then.
    if (ModelLoaded())
        ::OnPostPostscript(window());
}

void CPostVarnView::OnFilePageSetup() {
    CPostVarnApp* app = PostApp();
    // Black and white belongs to the application, the other three switches to this view. Without
    // an application the dialog starts with black and white on, and that answer is dropped.
    PageSwitches switches{app ? app->m_bBlackWhite : 1, m_bLegend, m_bInfoBar, m_bDateTime};
    // The leading :: picks the free function; the bare name would find this member, which takes no
    // arguments.
    if (::OnFilePageSetup(switches, window()) != platform::IDOK)
        return;
    if (app)
        app->m_bBlackWhite = switches.blackWhite;
    m_bLegend = switches.legend;
    m_bInfoBar = switches.infoBar;
    m_bDateTime = switches.dateTime;
}

void CPostVarnView::OnFilePrint() { platform::Printing().Print(window(), PagePainter()); }

void CPostVarnView::OnFilePrintSetup() { platform::Printing().PageSetup(window()); }

void CPostVarnView::OnFilePrintPreview() {
    // The flag and the window's size let resizeEvent recognise a resize caused by the preview's
    // rearranged frame. They must be set before the frame changes its mode, as that change may
    // already resize the view.
    m_bPrintPreview = 1;
    m_cxFramePreview = window()->width();
    m_cyFramePreview = window()->height();
    CMainFrame* frame = PostApp() ? PostApp()->MainFrame() : nullptr;
    if (frame)
        frame->OnSetPreviewMode(true);
    platform::Printing().Preview(window(), PagePainter());
    if (frame)
        frame->OnSetPreviewMode(false);
    m_bPrintPreview = 0;
}

platform::PagePainter CPostVarnView::PagePainter() {
    // The returned painter holds this view by pointer, so the view must outlive its use.
    return [this](QPainter& painter, const QRect& page) {
        CDrawContext dc(painter);
        OnPrint(dc, page);
    };
}

// The page frame starts from the view's current size in pixels; a bar or legend that is switched
// off takes no room.
PageFrame CPostVarnView::PrintedFrame() const {
    PageFrame frame;
    frame.right = width();
    frame.bottom = height();
    frame.infoBarHeight = m_bInfoBar ? m_nInfoBarHeight : 0;
    frame.legendWidth = m_bLegend ? m_nLegendWidth : 0;
    return frame;
}

void CPostVarnView::OnPrint(CDrawContext& dc, const QRect& page) {
    const PageFrame frame = PrintedFrame();
    dc.SetIsotropicMapping(frame.Width(), frame.Height(), page.width(), page.height());
    // The smaller ratio makes the whole frame fit: 1000 by 800 units on a page of 4000 by 6000
    // give 4 and 7.5, so the scale is 4. The lower bound of 1 keeps an empty frame from dividing
    // by zero.
    const double scale = std::min(static_cast<double>(page.width()) / std::max(1, frame.Width()),
                                  static_cast<double>(page.height()) / std::max(1, frame.Height()));
    // Device dots per point are divided by the scale to give frame units per point: at 600 dots
    // per inch and scale 4 that is 600 / 72 / 4, about 2.08. A zero scale, from an empty page,
    // counts as 1.
    m_unitsPerPoint = dc.Painter().device()->logicalDpiY() / 72.0 / (scale > 0 ? scale : 1.0);
    // The picture is stretched: smoothed rather than with dropped or doubled pixels.
    const bool smooth = dc.Painter().testRenderHint(QPainter::SmoothPixmapTransform);
    dc.Painter().setRenderHint(QPainter::SmoothPixmapTransform, true);

    CPostVarnApp* app = PostApp();
    const bool blackWhite = app && app->m_bBlackWhite;
    // The grey levels must be in place before RedrawCurrent, since the scene is redrawn with them
    // and not converted afterwards.
    if (blackWhite)
        BuildGreyScale(levelColourCount);
    // The screen's background is saved before white replaces it. Without an application, entry 16
    // of the device's colour table stands in for the setting.
    const COLORREF background = app ? app->m_crBackground : MswinGetColorTable()[16];
    if (app)
        app->m_crBackground = RGB(255, 255, 255);
    MswinSetBackground(RGB(255, 255, 255));
    // OnDraw copies the device's picture, so the scene has to be redrawn in page colours first.
    RedrawCurrent();

    OnDraw(dc, true);

    // From here the screen's state is put back: colour scale, setting, device background and paint
    // hint, and only then the redraw, which needs them all. A return added above would have to do
    // the same.
    if (blackWhite)
        BuildColourScale(levelColourCount);
    if (app)
        app->m_crBackground = background;
    MswinSetBackground(background);
    dc.Painter().setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    ResetGraphics();
    RedrawCurrent();
}

void CPostVarnView::OnDraw(CDrawContext& dc, bool printing) {
    // An ordinary screen paint ends the preview state, after which resizeEvent passes every resize
    // to the device again.
    if (!printing)
        m_bPrintPreview = 0;
    // The screen needs nothing but the picture; the info bar texts and the legend below are added
    // for a page only.
    MswinCopyToDC(dc);
    if (!printing)
        return;
    std::string firstText = theModel ? InfoBarFileName(theModel->fileName) : std::string();
    // The date is appended directly to the file name, so any gap between them has to come from
    // InfoBarDateTime.
    if (m_bDateTime)
        firstText += InfoBarDateTime(clock());
    const std::string secondText = theModel ? InfoBarResultText(*theModel) : std::string();
    LegendScale legend;
    // A plot without a legend is passed on as a null pointer, although the frame may still keep
    // the legend's width free.
    const bool withLegend = CurrentPlotLegend(legend);
    DrawPageLayout(dc, PrintedFrame(), m_unitsPerPoint, firstText, secondText,
                   withLegend ? &legend : nullptr);
}

// Gathers the view's switches and sizes by value, with the time read once, so that the export
// works from one fixed state.
PictureLayout CPostVarnView::PictureLayoutNow() const {
    PictureLayout layout;
    layout.width = width();
    layout.height = height();
    layout.infoBar = m_bInfoBar != 0;
    layout.legend = m_bLegend != 0;
    layout.infoBarHeight = m_nInfoBarHeight;
    layout.legendWidth = m_nLegendWidth;
    layout.dateTime = m_bDateTime != 0;
    layout.time = clock();
    return layout;
}

namespace {
std::string WithName(unsigned id, const std::string& name) {
    std::string text = platform::LoadString(id);
    if (const auto at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, name);
    return text;
}

// The name the file dialogs offer: the mesh file's with another extension.
std::string OfferedName(const char* extension) {
    if (!theModel || theModel->fileName.empty())
        return {};
    // The folder is kept and only the last extension changes: with ".png", /work/beam.msh becomes
    // /work/beam.png.
    return std::filesystem::path(theModel->fileName).replace_extension(extension).string();
}
}  // namespace

void CPostVarnView::OnFileExportPicture() {
    if (!ModelLoaded())
        return;
    std::string path;
    if (!platform::Dialogs().SaveFileTitled(window(), platform::LoadString(kExportPictureTitle),
                                            OfferedName(".png"), platform::LoadString(kPictureTypes), path))
        return;
    // Png stands unless the next call sets another format from the chosen path.
    platform::PictureFormat kind = platform::PictureFormat::Png;
    platform::PictureFormatOfName(path, kind);
    const PictureLayout layout = PictureLayoutNow();
    const PageFrame frame = PictureFrame(layout);
    platform::PictureOptions options;
    // The frame's size, extras included, gives the pixel size the options dialog starts from; the
    // export uses whatever the dialog leaves there.
    options.pixels = platform::PngSize({kind, QSize(frame.Width(), frame.Height()), QSize()});
    if (!platform::AskPictureOptions(window(), kind, options))
        return;
    // The alternative to white is the device's own table entry, not the background the user chose
    // for the application.
    const COLORREF background = options.white ? RGB(255, 255, 255) : MswinGetColorTable()[16];
    std::string error;
    BeginBusyCursor();
    const bool written = ExportPostPicture(path, kind, options.pixels, layout, background, error);
    EndBusyCursor();
    if (written)
        platform::ShowMessageBox(WithName(kCreated, path), platform::MB_OK | platform::MB_ICONINFORMATION);
    else
        platform::ShowMessageBox(error, platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

void CPostVarnView::OnFileExportResults() {
    if (!ResultsLoaded())
        return;
    std::string path;
    if (!platform::Dialogs().SaveFileTitled(window(), platform::LoadString(kExportResultsTitle),
                                            OfferedName(".vtu"), platform::LoadString(kResultTypes), path))
        return;
    // Vtu matches the offered extension and stands unless the next call sets another format from
    // the chosen path.
    resultsexport::Format format = resultsexport::Format::Vtu;
    resultsexport::FormatOfName(path, format);
    // The time increment comes from the project beside the mesh, not from the loaded model, so the
    // export depends on that file as well.
    const double dt = resultsexport::ProjectTimeIncrement(resultsexport::ProjectBeside(theModel->fileName));
    std::string error;
    BeginBusyCursor();
    const bool written = resultsexport::ExportResults(*theModel, format, path, dt, error);
    EndBusyCursor();
    // An export can plan more than one file, so the message names the last of the plan, which need
    // not be the path chosen in the dialog.
    if (written)
        platform::ShowMessageBox(
            WithName(kCreated, resultsexport::PlanExport(*theModel, format, path).files.back()),
            platform::MB_OK | platform::MB_ICONINFORMATION);
    else
        platform::ShowMessageBox(error, platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

void CPostVarnView::OnViewDeformed() {
    if (DeformedShown())
        ShowUndeformed();
    else
        ShowDeformedFirstComponent();
}

// Switches two states as one. With the overlay on, both go off; with only the deformed mesh on,
// the overlay is added; with neither on, the deformed mesh is shown first and the overlay after
// it.
void CPostVarnView::OnViewDeformedAndStructure() {
    if (OverlayShown()) {
        HideUndeformedOverlay();
        if (DeformedShown())
            ShowUndeformed();
        return;
    }
    if (!DeformedShown())
        ShowDeformedFirstComponent();
    ShowUndeformedOverlay();
}

// Only a view that managed to attach releases the device.
CPostVarnView::~CPostVarnView() {
    if (m_attached)
        MswinRelease();
}

PixelRect CPostVarnView::ClientRect() const { return {0, 0, width(), height()}; }
bool CPostVarnView::IsMinimized() const { return window() && window()->isMinimized(); }

void CPostVarnView::RequestRepaint(const PixelRect& rect) {
    update(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
}

void CPostVarnView::PostGraphicsError(const std::string& text) {
    // Not while the program ends (its drawing may fail once the device is gone): nothing is left to
    // tell then.
    if (CPostVarnApp* app = PostApp(); app && app->QuitRequested())
        return;
    ShowGraphicsError(text);
}

void CPostVarnView::OnInitialUpdate(bool graphicsStarted) {
    // The window is attached only before the graphics start, and only once; a failed attachment
    // leaves m_attached false, so a later call may try again. The redraw below follows in either
    // case.
    if (!graphicsStarted && !m_attached) {
        m_attached = MswinAttachWindow(this) != 0;
    }
    RedrawModel();
}

void CPostVarnView::SelectButtonBarItem(int index) {
    // The pick is stored before the click is sent, so that a loop woken by the press already finds
    // it.
    SetButtonBarPick(index);
    // The bar's button is clicked once the real button is up again: the device gets the release
    // too, so that its button is up whichever loop reads the press, or none.
    MswinLeftDown();
    MswinLeftUp();
    // A click on the bar may have taken the focus; the device's keys arrive through this widget.
    setFocus();
}

void CPostVarnView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!m_attached) {
        painter.fillRect(rect(), palette().color(QPalette::Base));
        return;
    }
    CDrawContext dc(painter);
    OnDraw(dc, false);
}

void CPostVarnView::resizeEvent(QResizeEvent*) {
    // While previewing, a view that changes size inside an unchanged window is only making room
    // for the preview, so the device keeps its size. A change of the window itself is still passed
    // on.
    const bool previewLayout =
        m_bPrintPreview && window()->width() == m_cxFramePreview && window()->height() == m_cyFramePreview;
    if (m_attached && !previewLayout)
        MswinResize(this, width(), height());
}

void CPostVarnView::mouseMoveEvent(QMouseEvent* event) {
    MswinMouseMove(static_cast<int>(event->position().x()), static_cast<int>(event->position().y()));
}

void CPostVarnView::mousePressEvent(QMouseEvent* event) {
    // The button calls carry no coordinates: the device uses the last position it was told, so the
    // move has to come first.
    MswinMouseMove(static_cast<int>(event->position().x()), static_cast<int>(event->position().y()));
    switch (event->button()) {
        case Qt::LeftButton:
            MswinLeftDown();
            break;
        case Qt::MiddleButton:
            MswinMiddleDown();
            break;
        case Qt::RightButton:
            MswinRightDown();
            break;
        default:
            break;
    }
}

void CPostVarnView::mouseReleaseEvent(QMouseEvent* event) {
    switch (event->button()) {
        case Qt::LeftButton:
            MswinLeftUp();
            break;
        case Qt::MiddleButton:
            MswinMiddleUp();
            break;
        case Qt::RightButton:
            MswinRightUp();
            break;
        default:
            break;
    }
}

void CPostVarnView::keyPressEvent(QKeyEvent* event) {
    // Escape is sent by its key, so the device gets 27 whatever text the event carries.
    if (event->key() == Qt::Key_Escape) {
        MswinKeyChar(27);
        return;
    }
    const QString text = event->text();
    // Only the first character is sent, and only if it fits one byte: é (233) goes to the device,
    // the euro sign (8364) goes to Qt's default handling, as do keys without text.
    if (!text.isEmpty() && text.at(0).unicode() < 256)
        MswinKeyChar(text.at(0).unicode());
    else
        QWidget::keyPressEvent(event);
}

void CPostVarnView::keyReleaseEvent(QKeyEvent* event) { MswinKeyUp(VirtualKey(event->key())); }

void ShowGraphicsError(const std::string& text) {
    // A redraw under the box may fail again: one box at a time, the others on the standard error.
    static bool shown = false;
    if (shown) {
        std::fputs(text.c_str(), stderr);
        return;
    }
    shown = true;
    platform::ShowMessageBox(text, platform::MB_OK | platform::MB_ICONEXCLAMATION,
                             platform::LoadString(kGraphicsErrorCaption));
    shown = false;
}
