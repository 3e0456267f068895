#pragma once
// CProcessServices: how Quorl starts the other programs and asks the student for a file. Programs
// start detached with an argument list and a working folder, never through a shell, and are not
// waited for. Tests install a double that records the requests and answers the file dialogs.
#include <string>
#include <vector>

class QWidget;

// A program to start: its file, its arguments (each passed whole, blanks included) and the folder
// it starts in (empty: the current folder).
struct CProgramStart {
    std::string program;
    std::vector<std::string> arguments;
    std::string workingFolder;
};

// The outcome of a start: on failure, error is an errno value (ENOENT for a program or folder that
// does not exist, EACCES for one that may not be run, ...).
struct CStartResult {
    bool started = false;
    int error = 0;
};

class CProcessServices {
public:
    virtual ~CProcessServices() = default;
    virtual CStartResult Start(const CProgramStart& request);
    // The open-file dialog for a program; filter in the string table's form "Text|patterns|...||".
    // False when cancelled.
    virtual bool ChooseProgram(QWidget* parent, const std::string& filter, std::string& path);
    // The save-file dialog with an initial name, asking before it replaces a file; a name typed
    // without an extension gets the default one ("*.dat" gives ".dat"). False when cancelled.
    virtual bool ChooseSaveFile(QWidget* parent, const std::string& defaultExtension,
                                const std::string& initialName, const std::string& filter, std::string& path);
};

// Installs the services used by every start (nullptr restores the real ones). Not owned.
void SetProcessServices(CProcessServices* services);
CProcessServices& ProcessServices();

// Whether a start failed because the program or its folder was not found.
bool IsNotFoundError(int error);
// The system's text for an errno value.
std::string SystemErrorText(int error);
