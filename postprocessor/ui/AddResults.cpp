/*
 * Gets a results file path from the open-file dialog and passes it to the model's reader, whose
 * return value AddResults hands back; a cancelled dialog ends the chain with 0 before the reader
 * is called.
 */
#include "postprocessor/ui/AddResults.h"

#include <QApplication>

#include "platform/StringTable.h"
#include "platform/qt/CommonDialogs.h"
#include "postprocessor/model/ResultsReader.h"
#include "postprocessor/ui/MainFrame.h"
#include "postprocessor/ui/PostVarnApp.h"
#include "vogl/Vogl.h"

namespace {

constexpr unsigned kTitle = 140;          // "Añadir resultados"
constexpr unsigned kResultsFilter = 141;  // "Archivos de resultados\n*.res\nTodos los archivos\n*.*\n"
constexpr unsigned kResultsExtension = 20024;

QWidget* Owner() {
    CPostVarnApp* app = PostApp();
    return app ? app->MainFrame() : nullptr;
}

// The table's filter lines as the dialogs' piped pairs ("text|patterns|...||").
std::string PipedFilter(std::string lines) {
    for (char& c : lines)
        if (c == '\n')
            c = '|';
    // The extra bar closes the list: "Res\n*.res\n" becomes "Res|*.res|" and then "Res|*.res||".
    return lines + "|";
}

}  // namespace

int AskFileName(std::string& path, const std::string& extension) {
    const bool results = extension.size() > 1 && (extension[1] == 'R' || extension[1] == 'r');
    const std::string filter = results ? PipedFilter(platform::LoadString(kResultsFilter)) : std::string();
    std::string chosen;
    if (!platform::Dialogs().OpenFileTitled(Owner(), platform::LoadString(kTitle), filter, chosen))
        return 0;
    // Written only after a file was chosen, so a cancelled dialog leaves the caller's path as it
    // was.
    path = chosen;
    return 1;
}

int AddResults() {
    std::string path;
    if (!AskFileName(path, platform::LoadString(kResultsExtension)))
        return 0;
    return LoadResults(path);
}

void AddResultsCommand() {
    AddResults();
    qreset();
    qdevice(LEFTMOUSE);
}
