#include "preprocessor/ui/PreQuorlBatch.h"

#include <QApplication>
#include <QPalette>
#include <cstdlib>
#include <ostream>

#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"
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

constexpr int kWritten = 0, kNotWritten = 1, kBadRequest = 2;

std::string WithText(unsigned id, const std::string& text) {
    std::string message = platform::LoadString(id);
    if (const auto at = message.find("%s"); at != std::string::npos)
        message.replace(at, 2, text);
    return message;
}

class ErrorStreamBoxes : public platform::MessageBoxService {
public:
    explicit ErrorStreamBoxes(std::ostream& err) : m_err(err) {}
    int Show(const std::string& text, const std::string&, unsigned style) override {
        m_err << text << '\n';
        return (style & 0xF) == platform::MB_YESNO ? platform::IDYES : platform::IDOK;
    }

private:
    std::ostream& m_err;
};

bool ReadSize(const std::string& text, QSize& size) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos)
        return false;
    char* end = nullptr;
    const long w = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() + x)
        return false;
    const long h = std::strtol(text.c_str() + x + 1, &end, 10);
    if (*end != '\0' || w < 16 || h < 16 || w > 20000 || h > 20000)
        return false;
    size = QSize(static_cast<int>(w), static_cast<int>(h));
    return true;
}

struct Request {
    std::string project, output;
    QSize view{900, 720};
    QSize pngPixels;
    bool white = false;
};

bool Parse(const std::vector<std::string>& args, Request& request, std::string& bad) {
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& a = args[k];
        if (a == "--white") {
            request.white = true;
            continue;
        }
        if (k + 1 >= args.size()) {
            bad = a;
            return false;
        }
        const std::string& value = args[++k];
        if (a == "--export")
            request.project = value;
        else if (a == "--output")
            request.output = value;
        else if ((a == "--view" && ReadSize(value, request.view)) ||
                 (a == "--size" && ReadSize(value, request.pngPixels)))
            continue;
        else {
            bad = a == "--view" || a == "--size" ? a + " " + value : a;
            return false;
        }
    }
    if (request.project.empty() || request.output.empty()) {
        bad = request.project.empty() ? "--export" : "--output";
        return false;
    }
    return true;
}

}  // namespace

bool IsBatchExport(const std::vector<std::string>& arguments) {
    for (const std::string& a : arguments)
        if (a == "--export")
            return true;
    return false;
}

bool IsHelpRequest(const std::vector<std::string>& arguments) {
    for (const std::string& a : arguments)
        if (a == "--help" || a == "-h")
            return true;
    return false;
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
    ErrorStreamBoxes boxes(err);
    platform::MessageBoxService* previous = platform::CurrentMessageBoxService();
    platform::SetMessageBoxService(&boxes);
    CPreQuorlSettings settings;
    settings.Load(platform::Settings(), FromQColor(QApplication::palette().color(QPalette::Base)));
    settings.LoadElementType(platform::Settings());
    int status = kWritten;
    {
        COndriselDoc document;
        if (!document.OnOpenDocument(request.project)) {
            err << WithText(kUnreadable, request.project) << '\n';
            status = kBadRequest;
        } else {
            COndriselView view(&settings);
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
