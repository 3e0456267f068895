/*
 * Turns command-line words into one exported picture and an exit status. Parse fills a Request,
 * the output name decides the format, and only then are the settings, document and view set up.
 * The view does the drawing through ExportPicture. Success is reported on out and failures on err,
 * and message boxes are diverted to err while the document and view exist.
 */
#include "preprocessor/ui/PreQuorlBatch.h"

#include <QApplication>
#include <QPalette>
#include <ostream>

#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"
#include "platform/qt/BatchCommandLine.h"
#include "platform/qt/DrawContext.h"
#include "platform/qt/PictureWriter.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/model/PreQuorlSettings.h"
#include "preprocessor/ui/OndriselView.h"

namespace prequorl {
namespace {

constexpr unsigned kCreated = 182;
constexpr unsigned kUsage = 184;
constexpr unsigned kUnknownOutput = 185;
constexpr unsigned kBadOption = 186;
constexpr unsigned kUnreadable = 187;

using platform::batch::kBadRequest;
using platform::batch::kNotWritten;
using platform::batch::kWritten;
using platform::batch::ReadPixelSize;
using platform::batch::WithText;

// Empty names mean "not given" and make Parse fail. Without --size, pngPixels stays an invalid
// QSize (-1 x -1) and reaches ExportPicture that way.
struct Request {
    std::string project, output;
    QSize view{900, 720};
    QSize pngPixels;
    bool white = false;
};

// On false, bad holds the text to show in the message. A repeated option overwrites the earlier
// value.
bool Parse(const std::vector<std::string>& args, Request& request, std::string& bad) {
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& a = args[k];
        if (a == "--white") {
            request.white = true;
            continue;
        }
        // Every word but --white needs a follower, so an unknown last word is also reported here.
        if (k + 1 >= args.size()) {
            bad = a;
            return false;
        }
        // Steps over the value, so the loop does not read it as an option.
        const std::string& value = args[++k];
        if (a == "--export")
            request.project = value;
        else if (a == "--output")
            request.output = value;
        else if ((a == "--view" && ReadPixelSize(value, request.view)) ||
                 (a == "--size" && ReadPixelSize(value, request.pngPixels)))
            continue;
        else {
            // A size that cannot be read is shown with its value, as in "--view abc"; an unknown
            // option is shown by its name alone.
            bad = a == "--view" || a == "--size" ? a + " " + value : a;
            return false;
        }
    }
    // When both names are missing, --export is the one reported.
    if (request.project.empty() || request.output.empty()) {
        bad = request.project.empty() ? "--export" : "--output";
        return false;
    }
    return true;
}

}  // namespace

bool IsBatchExport(const std::vector<std::string>& arguments) {
    return platform::batch::HasArgument(arguments, {"--export"});
}

bool IsHelpRequest(const std::vector<std::string>& arguments) {
    return platform::batch::HasArgument(arguments, {"--help", "-h"});
}

std::string Usage() { return platform::LoadString(kUsage); }

int RunBatchExport(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    Request request;
    std::string bad;
    if (!Parse(arguments, request, bad)) {
        err << WithText(kBadOption, bad) << '\n';
        return kBadRequest;
    }
    platform::PictureFormat kind = platform::PictureFormat::Png;
    if (!platform::PictureFormatOfName(request.output, kind)) {
        err << WithText(kUnknownOutput, request.output) << '\n';
        return kBadRequest;
    }
    platform::batch::ErrorStreamBoxes boxes(err);
    platform::MessageBoxService* previous = platform::CurrentMessageBoxService();
    // The service is a local object, so the previous one must be put back before return; a return
    // added below this point would leave a dangling pointer.
    platform::SetMessageBoxService(&boxes);
    CPreQuorlSettings settings;
    settings.Load(platform::Settings(), FromQColor(QApplication::palette().color(QPalette::Base)));
    settings.LoadElementType(platform::Settings());
    int status = kWritten;
    {
        // This block ends the document's and view's lives while the diverted boxes are still
        // installed. The view is declared later and so is destroyed first, with its document still
        // alive.
        COndriselDoc document;
        if (!document.OnOpenDocument(request.project)) {
            err << WithText(kUnreadable, request.project) << '\n';
            status = kBadRequest;
        } else {
            COndriselView view(&settings);
            // The size is set before OnInitialUpdate, so that the first update already sees the
            // requested size.
            view.resize(request.view);
            view.SetDocument(&document);
            view.OnInitialUpdate();
            std::string error;
            if (view.ExportPicture(request.output, kind, request.pngPixels, request.white, error))
                out << WithText(kCreated, request.output) << '\n';
            else {
                err << error << '\n';
                status = kNotWritten;
            }
        }
    }
    platform::SetMessageBoxService(previous);
    return status;
}

}  // namespace prequorl
