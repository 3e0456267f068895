/*
 * Runs a mesh import from the command line and turns its outcome into an exit status.
 * RunCommandLine checks the arguments and hands the two paths to Import, which reads the mesh into
 * a local document and writes the project only if the reading succeeded.
 */
#include "preprocessor/ui/ImportCommand.h"

#include <ostream>

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "preprocessor/model/GmshImport.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/ui/PreQuorlBatch.h"

namespace prequorl {
namespace {

constexpr unsigned kBadCommandLine = 156;
constexpr unsigned kCannotSave = 61698;

// What the document would ask in a box is written to standard error: there is no one to answer, and
// every question takes its default.
class ErrorStreamBoxes : public platform::MessageBoxService {
public:
    explicit ErrorStreamBoxes(std::ostream& err) : m_err(err) {}
    int Show(const std::string& text, const std::string& /*caption*/, unsigned style) override {
        m_err << text << "\n";
        // The low four bits of the style name the button set: a question with Yes and No is
        // answered No, anything else OK.
        const unsigned buttons = style & 0x0Fu;
        return buttons == platform::MB_YESNO || buttons == platform::MB_YESNOCANCEL ? platform::IDNO
                                                                                    : platform::IDOK;
    }

private:
    std::ostream& m_err;
};

int Import(const std::string& mesh, const std::string& project, std::ostream& out, std::ostream& err) {
    ErrorStreamBoxes boxes(err);
    platform::MessageBoxService* previous = platform::CurrentMessageBoxService();
    // Installed before the document exists, so that its questions already go to the stream. The
    // previous service must be put back before returning, because boxes is a local object and the
    // installed pointer would outlive it.
    platform::SetMessageBoxService(&boxes);
    COndriselDoc doc;
    std::string message, summary;
    int status = 0;
    if (!ImportGmshFile(doc, mesh, message, summary)) {
        err << message << "\n";
        status = 2;
    } else if (!doc.WriteText(project)) {
        err << project << ":\n\n" << platform::LoadString(kCannotSave) << "\n";
        status = 1;
    } else {
        out << summary << "\n";
    }
    platform::SetMessageBoxService(previous);
    return status;
}

}  // namespace

std::optional<int> RunCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                                  std::ostream& err) {
    if (arguments.empty() || arguments[0] != "--import")
        return std::nullopt;
    // The order is fixed: --import, mesh, -o, project. Putting "-o" first, for instance, prints
    // the usage instead.
    if (arguments.size() == 4 && arguments[2] == "-o")
        return Import(arguments[1], arguments[3], out, err);
    err << platform::LoadString(kBadCommandLine) << "\n\n" << Usage() << "\n";
    return 2;
}

}  // namespace prequorl
