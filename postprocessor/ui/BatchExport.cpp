/*
 * Runs one export from the command line with no program window. The arguments are parsed into a
 * Request and the plot and output names checked first; then the drawing kit is set up on a
 * fixed-size window double, the mesh file is opened into the shared theModel, a step is chosen,
 * and either a picture or the results are written. The message box service, the device, the model
 * record and the deformation are put back or released at the single exit at the end, so later
 * failures set a status instead of returning.
 */
#include "postprocessor/ui/BatchExport.h"

#include <QApplication>
#include <QPalette>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"
#include "platform/qt/BatchCommandLine.h"
#include "platform/qt/DrawContext.h"
#include "postprocessor/graphics/ContourPlot.h"
#include "postprocessor/graphics/Graf.h"
#include "postprocessor/graphics/MswinDevice.h"
#include "postprocessor/graphics/PlotLayer.h"
#include "postprocessor/graphics/VectorPlot.h"
#include "postprocessor/model/PostDocument.h"
#include "postprocessor/model/PostQuorlSettings.h"
#include "postprocessor/model/ResultsExport.h"
#include "postprocessor/model/ViewerModel.h"
#include "postprocessor/ui/PictureExport.h"
#include "vogl/Vogl.h"

namespace {

constexpr unsigned kUsage = 20182;
constexpr unsigned kUnknownPlot = 20183;
constexpr unsigned kUnknownOutput = 20184;
constexpr unsigned kBadOption = 20185;
constexpr unsigned kNoPlotOfModel = 20186;
constexpr unsigned kCreated = 20058;

using platform::batch::kBadRequest;
using platform::batch::kNotWritten;
using platform::batch::kWritten;
using platform::batch::WithText;

// Stands in for the program's window: its client area never changes size, and repaint requests are
// dropped since there is no screen to refresh.
class DrawingDouble : public MswinWindow {
public:
    DrawingDouble(int width, int height) : m_client{0, 0, width, height} {}
    PixelRect ClientRect() const override { return m_client; }
    void RequestRepaint(const PixelRect&) override {}

private:
    PixelRect m_client;
};

struct Request {
    std::string mesh, output, plot = "contorno", project;
    int step = 0;  // 0: the last
    int width = 900, height = 720;
    QSize pngPixels;
    bool white = false;
};

bool Parse(const std::vector<std::string>& args, Request& request, std::string& bad) {
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& a = args[k];
        const bool hasValue = k + 1 < args.size();
        // Moves k on to the option's value, so it may be called once per option and only after
        // hasValue was found true; the loop's own ++k then steps past the value.
        const auto value = [&]() -> const std::string& { return args[++k]; };
        // The one option without a value has to be tested before hasValue, or a closing --white
        // would be refused as incomplete.
        if (a == "--white") {
            request.white = true;
        } else if (!hasValue) {
            bad = a;
            return false;
        } else if (a == "--export") {
            request.mesh = value();
        } else if (a == "--output") {
            request.output = value();
        } else if (a == "--plot") {
            request.plot = value();
        } else if (a == "--project") {
            request.project = value();
        } else if (a == "--step") {
            const std::string& text = value();
            char* end = nullptr;
            const long step = std::strtol(text.c_str(), &end, 10);
            // Text without digits leaves end at the start and trailing characters leave it before
            // the terminator, so "x" and "3x" are both refused. 0 is refused too, although it
            // stands for the last step inside Request, and the upper bound keeps the later cast
            // within int.
            if (end == text.c_str() || *end != '\0' || step < 1 || step > 1000000000) {
                bad = a + " " + text;
                return false;
            }
            request.step = static_cast<int>(step);
        } else if (a == "--size" || a == "--view") {
            const std::string& text = value();
            QSize size;
            if (!platform::batch::ReadPixelSize(text, size)) {
                bad = a + " " + text;
                return false;
            }
            if (a == "--size")
                request.pngPixels = size;
            else
                request.width = size.width(), request.height = size.height();
        } else {
            bad = a;
            return false;
        }
    }
    if (request.mesh.empty() || request.output.empty()) {
        bad = request.mesh.empty() ? "--export" : "--output";
        return false;
    }
    return true;
}

// The first set at the points of the current step of that data type; -1 when there is none.
int FirstSet(int dataType) {
    const StepEntry* step = CurrentStepEntry();
    if (!step)
        return -1;
    // Null entries are passed over; the result is a position in step->sets, which the plot calls
    // take as their set number.
    for (std::size_t k = 0; k < step->sets.size(); ++k)
        if (step->sets[k] && step->sets[k]->dataType == dataType && step->sets[k]->location == kAtPoints)
            return static_cast<int>(k);
    return -1;
}

// Picks the step in the first analysis, turning the 1-based option into a 0-based index. With 5
// steps, 0 gives index 4, 1 gives 0, 5 gives 4 and 6 is refused. A model without results accepts
// only 0, that is, no --step at all.
bool ChooseStep(int step) {
    ViewerModel& m = *theModel;
    if (!m.resultsLoaded || m.analyses.empty())
        return step == 0;
    const AnalysisEntry& analysis = m.analyses[0];
    if (step > analysis.stepCount)
        return false;
    m.currentAnalysis = 0;
    m.currentStep = step == 0 ? analysis.stepCount - 1 : step - 1;
    return true;
}

// The plot as its command draws it; false when the model has nothing to show that way.
bool DrawPlot(const std::string& plot) {
    // RunBatchExport has already called RedrawModel, and this plot adds nothing to that drawing.
    if (plot == "contorno")
        return true;
    if (plot == "malla")
        return ShowMesh(), true;
    if (plot == "etiquetas") {
        ShowMesh();
        ShowNodeAndElementLabels();
        return true;
    }
    if (plot == "isoareas" || plot == "isolineas") {
        const int set = FirstSet(kScalar);
        if (set < 0)
            return false;
        const bool isolines = plot == "isolineas";
        // Both signs are needed: the call's 254 and the model's plotKind, which must be 3 for
        // isolines or 2 for areas.
        return (isolines ? IsolinePlot(set, 0) : IsoareaPlot(set, 0)) == 254 &&
               theModel->plotKind == (isolines ? 3 : 2);
    }
    if (plot == "vectores") {
        const int set = FirstSet(kVector);
        return set >= 0 && ShowVectorsForSet(set, 2, 1) == 254 && theModel->plotKind == 1;
    }
    return false;
}

// Must list the names DrawPlot handles: one missing here is refused before the mesh file is
// opened, and one missing there ends as a plot the model cannot show.
bool KnownPlot(const std::string& plot) {
    for (const char* known : {"contorno", "malla", "etiquetas", "isoareas", "isolineas", "vectores"})
        if (plot == known)
            return true;
    return false;
}

}  // namespace

bool IsBatchExport(const std::vector<std::string>& arguments) {
    return platform::batch::HasArgument(arguments, {"--export"});
}

bool IsHelpRequest(const std::vector<std::string>& arguments) {
    return platform::batch::HasArgument(arguments, {"--help", "-h"});
}

std::string PostQuorlUsage() { return platform::LoadString(kUsage); }

int RunBatchExport(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    Request request;
    std::string bad;
    if (!Parse(arguments, request, bad)) {
        err << WithText(kBadOption, bad) << '\n';
        return kBadRequest;
    }
    platform::PictureFormat kind = platform::PictureFormat::Png;
    resultsexport::Format format = resultsexport::Format::Vtu;
    const bool picture = platform::PictureFormatOfName(request.output, kind);
    if (!picture && !resultsexport::FormatOfName(request.output, format)) {
        err << WithText(kUnknownOutput, request.output) << '\n';
        return kBadRequest;
    }
    if (picture && !KnownPlot(request.plot)) {
        err << WithText(kUnknownPlot, request.plot) << '\n';
        return kBadRequest;
    }

    // From here on global state changes, so the checks that return early stand above. boxes is a
    // local object, which is why the previous service has to be set again before the function
    // ends.
    platform::batch::ErrorStreamBoxes boxes(err);
    platform::MessageBoxService* previous = platform::CurrentMessageBoxService();
    platform::SetMessageBoxService(&boxes);
    // The user's background, as the program's window shows it (read, never written).
    CPostQuorlSettings settings;
    settings.Load(platform::Settings(), FromQColor(QApplication::palette().color(QPalette::Base)));
    DrawingDouble window(request.width, request.height);
    // No frame side: no status line, panels, menus or legend panel to tell.
    SetPlotLayerHooks({});
    SetVectorPlotHooks({});
    MswinHooks hooks;
    // With no event loop to serve, the pump hooks return 0 at once and the clock stays at 0.
    hooks.pumpStep = [] { return 0; };
    hooks.pumpPending = [] { return 0; };
    hooks.clockMs = [] { return std::int64_t{0}; };
    MswinSetHooks(hooks);
    MswinSetBackground(settings.m_crBackground);
    MswinAttachWindow(&window);
    MswinRegister();
    InitGraphics();

    int status = kWritten;
    std::string written = request.output;
    DocumentResults results;
    std::string error;
    // theModel is tested after the opening and before its fileName is read; a null model or an
    // empty name counts as a file that cannot be read.
    if (!OpenDocumentFiles(request.mesh, results) || !theModel || theModel->fileName.empty()) {
        status = kBadRequest;
    } else if (!ChooseStep(request.step)) {
        err << WithText(kBadOption, "--step " + std::to_string(request.step)) << '\n';
        status = kBadRequest;
    } else if (picture) {
        RedrawModel();
        if (!DrawPlot(request.plot)) {
            err << WithText(kNoPlotOfModel, request.plot) << '\n';
            status = kBadRequest;
        } else {
            PictureLayout layout;
            layout.width = request.width;
            layout.height = request.height;
            const COLORREF background = request.white ? RGB(255, 255, 255) : MswinGetColorTable()[16];
            if (!ExportPostPicture(request.output, kind, request.pngPixels, layout, background, error))
                status = kNotWritten;
        }
    } else {
        const std::string project =
            request.project.empty() ? resultsexport::ProjectBeside(theModel->fileName) : request.project;
        // A failed export with no results loaded counts as a request that cannot be met (2); with
        // results loaded it is a writing failure (1).
        if (!resultsexport::ExportResults(*theModel, format, request.output,
                                          resultsexport::ProjectTimeIncrement(project), error))
            status = theModel->resultsLoaded ? kNotWritten : kBadRequest;
        else
            written = resultsexport::PlanExport(*theModel, format, request.output).files.back();
    }
    // Branches that already wrote their own message leave error empty, so with a failed status
    // nothing more is printed here.
    if (!error.empty())
        err << error << '\n';
    else if (status == kWritten)
        out << WithText(kCreated, written) << '\n';
    FreeModelRecord();
    ResetDeformation();
    MswinRelease();
    platform::SetMessageBoxService(previous);
    return status;
}
