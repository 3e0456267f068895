#include "postprocessor/graphics/PostscriptOutput.h"

#include <cctype>
#include <filesystem>
#include <string_view>

#include "platform/MessageBox.h"
#include "postprocessor/graphics/BusyCursor.h"
#include "postprocessor/graphics/Graf.h"
#include "postprocessor/graphics/PlotLayer.h"
#include "postprocessor/model/ViewerUtils.h"
#include "vogl/Vogl.h"

namespace {

constexpr unsigned kWritingStatus = 20057;
constexpr unsigned kCreated = 20058;
constexpr unsigned kNotWritten = 20170;
constexpr int kMenuBack = 255;

// The file is named into the text by replacement: a name is never a format.
std::string WithName(unsigned id, const std::string& fileName) {
    std::string text = LoadResString(id);
    if (const auto at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, fileName);
    return text;
}

bool EndsWithNoCase(const std::string& name, std::string_view ending) {
    if (name.size() <= ending.size())
        return false;
    const std::string_view tail = std::string_view(name).substr(name.size() - ending.size());
    for (std::size_t i = 0; i < ending.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(tail[i])) != ending[i])
            return false;
    return true;
}

void RedirectToFile(const std::string& fileName, bool colour) {
    voutput(fileName.c_str());
    pushdev("cps");
    doubleBuffering = false;
    SetDrawingViewport(0, 2350, 0, 1880);
    if (colour) {
        BuildColourScale(levelColourCount);
        mapcolor(16, 223, 223, 223);
    } else {
        BuildGreyScale(levelColourCount);
        mapcolor(16, 255, 255, 255);
    }
    // The fitted viewport's clear used the screen's background grey; the page's own background
    // must cover the whole area, also the band beside the square drawing.
    theGraf->SetColor(16);
    theGraf->Clear();
}

}  // namespace

std::string PostscriptFileName(int kind, const std::string& name) {
    // A name typed with either printer's extension is the file the user asked for; appending the
    // other one would write "placa.ps.cps".
    for (const char* extension : {".ps", ".cps"})
        if (EndsWithNoCase(name, extension))
            return name;
    if (kind == kPrinterLaserWriter)
        return name + ".ps";
    if (kind == kPrinterPhaser)
        return name + ".cps";
    return name;
}

std::string PostscriptFilePath(int kind, const std::string& name) {
    const std::string fileName = PostscriptFileName(kind, name);
    if (fileName.empty())
        return fileName;
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(fileName, error);
    return error ? fileName : path.lexically_normal().string();
}

bool WritePostscriptScene(int kind, const std::string& name) {
    if (name.empty())
        return false;
    const std::string fileName = PostscriptFileName(kind, name);
    const bool redirected = kind == kPrinterLaserWriter || kind == kPrinterPhaser;
    pushviewport();
    if (redirected)
        RedirectToFile(fileName, kind == kPrinterPhaser);
    RedrawCurrent();
    const bool written = redirected && popdev() == 1;
    popviewport();
    doubleBuffering = true;
    // The screen always comes back with the colour scale, also after a grey output.
    ResetGraphics();
    BuildColourScale(levelColourCount);
    mapcolor(16, 192, 192, 192);
    RedrawCurrent();
    return written;
}

int PostscriptOutput(int kind, const std::string& name) {
    if (name.empty())
        return kMenuBack;
    SetStatusText2(std::string(), LoadResString(kWritingStatus));
    BeginBusyCursor();
    const bool written = WritePostscriptScene(kind, name);
    ResetStatusText();
    EndBusyCursor();
    const std::string fileName = PostscriptFilePath(kind, name);
    if (written)
        MessageBoxText(WithName(kCreated, fileName), platform::MB_OK | platform::MB_ICONINFORMATION);
    else
        MessageBoxText(WithName(kNotWritten, fileName), platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return kMenuBack;
}
