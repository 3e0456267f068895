/*
 * Opens a mesh for the viewer, asks before the window closes, and serves the mail and on-screen
 * open commands. An open checks the file, records it as the application's start file and reads it
 * at once only when the graphics already run. The stored path, set from outside through
 * SetPathName, decides whether closing asks a question and whether the mesh can be mailed.
 */
#include "postprocessor/ui/PostVarnDoc.h"

#include <QProcess>
#include <QStandardPaths>

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/ClassesRoot.h"
#include "postprocessor/graphics/BusyCursor.h"
#include "postprocessor/ui/MainFrame.h"
#include "postprocessor/ui/PostVarnApp.h"

namespace {
constexpr unsigned kQuitQuestion = 61450;
constexpr unsigned kCannotOpen = 20152;

void SayCannotOpen(const std::string& path) {
    // The name is outside text: put in by replacement, never through a format.
    std::string text = platform::LoadString(kCannotOpen);
    // Only the first %s is replaced, so a percent sign inside the path stays as it is; a text
    // without the marker is shown unchanged.
    if (const auto at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, path);
    platform::ShowMessageBox(text, platform::MB_OK | platform::MB_ICONEXCLAMATION);
}
}  // namespace

CPostVarnDoc::CPostVarnDoc() {
    OnCommand(platform::ID_FILE_SEND_MAIL, &CPostVarnDoc::OnFileSendMail);
    OnUpdateCommand(platform::ID_FILE_SEND_MAIL, &CPostVarnDoc::OnUpdateFileSendMail);
}

bool CPostVarnDoc::OnNewDocument() { return true; }

bool CPostVarnDoc::OnOpenDocument(const std::string& path) {
    if (path.empty())
        return false;
    if (!FileExists(path)) {
        SayCannotOpen(path);
        return false;
    }
    CPostVarnApp* app = PostApp();
    if (app)
        app->m_szStartFile = path;
    // Success here means only that the path was accepted: nothing has been read yet, so a damaged
    // mesh is not noticed at this point. Without an application object the read goes ahead.
    if (app && !app->m_bGraphicsStarted)
        return true;
    BeginBusyCursor();
    const bool read = OpenDocumentFiles(path, *this);
    EndBusyCursor();
    return read;
}

bool CPostVarnDoc::OnSaveDocument(const std::string&) { return false; }

bool CPostVarnDoc::CanCloseFrame() {
    if (m_strPathName.empty())
        return true;
    return platform::ShowMessageBox(platform::LoadString(kQuitQuestion),
                                    platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES;
}

void CPostVarnDoc::OnFileSendMail() {
    if (!m_strPathName.empty())
        QProcess::startDetached(QStringLiteral("xdg-email"),
                                {QStringLiteral("--attach"), QString::fromStdString(m_strPathName)});
}

void CPostVarnDoc::OnUpdateFileSendMail(platform::CmdUI& ui) {
    // The search runs once, at the first update; a mail command installed later is noticed only
    // after a restart.
    static const bool hasMailCommand = !QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty();
    ui.Enable(!m_strPathName.empty() && hasMailCommand);
}

bool ReadExamplesKey(std::string& folder) {
    const std::string value = ReadExamplesFolder("Quorl.Project.File");
    if (value.empty())
        return false;
    folder = value;
    return true;
}

int OnScreenOpen() {
    if (CPostVarnApp* app = PostApp())
        if (CMainFrame* frame = app->MainFrame())
            frame->OpenFileCommand();
    return 0;
}
