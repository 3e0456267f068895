#pragma once
// The first run of Quorl and the outside pre/postprocessor MXP. On an installation whose settings
// key has no "Version" yet, CheckFirstRun builds a fresh configuration: the examples folder that the
// installer recorded, the defaults, the sibling programs PreQuorl and PostQuorl beside this one, all
// saved, and then the MXP decision (ConfigureMxp): when MXP is installed the user is
// offered it once, and on acceptance MXP's interface files for this problem type are copied into
// MXP's folder. The same detection and installation can be run again from the configuration sheet.
//
// These operations belong with CProgramConfig and work on its settings; they take it as their first
// argument. Where they read outside data:
//   - the installer's values "PathExamples" and "PathMXPInterface" of key "Quorl.Project.File"
//     (ClassesRoot.h);
//   - "mxp.ini" in the system folder (SystemFolder below), whose line with the first token
//     "MXPDEFAULT" names MXP's folder; MXP's program is "mxp.exe" in that folder;
//   - the problem-type folder "TKQuorl.mxp" beside MXP's program, which receives the interface files.
// Messages go through the message-box service; the MXP question only when the program's main window
// exists (StartupHost.h).
#include <QFont>
#include <string>

#include "core/TaggedString.h"
#include "platform/qt/TemplateDialog.h"

class CProgramConfig;

// The folder that holds "mxp.ini" (the system folder): "/etc" unless a test set another.
std::string SystemFolder();
// Makes folder the one that holds "mxp.ini"; an empty folder restores "/etc".
void SetSystemFolder(const std::string& folder);

// A configured installation (non-empty "Version") reloads its settings; any other gets "Version"
// and a fresh configuration (UpdateConfiguration). Sets ConfigReady; always true.
bool CheckFirstRun(CProgramConfig& config);
// The fresh configuration, with its progress window: examples folder, defaults, program paths,
// everything saved, then MXPInstalled = ConfigureMxp(config, 0). Always true.
bool UpdateConfiguration(CProgramConfig& config);
// The decision whether MXP is in use; returns the new MXPInstalled. Without force it reads
// IgnoraInterfaceMXP and MXPInstalled from the store, with force it clears both. Installed gives 1,
// ignored gives 0; otherwise MxpPath is emptied and the two command lines are reset in memory.
// Otherwise MXP is looked for through its ini file; when it is found and a main window is up,
// the student is offered the installation of its interface files.
int ConfigureMxp(CProgramConfig& config, int force);
// The installer's examples folder, or empty when it is not recorded or does not exist.
CTaggedString ReadExamplesPath();
// The full paths of PreQuorl and PostQuorl beside the running program (not tested for existence).
CTaggedString FindPreprocessor();
CTaggedString FindPostprocessor();
// The full path of MXP's program, or empty when MXP is not installed here.
CTaggedString FindMxp();
// Copies every file of the installer's interface folder into the problem-type folder beside
// config.MxpPath, asking before it replaces a file; on success says so and sets UsesMXP and
// UsesMXPPost. Every failure is shown and gives false.
bool InstallMxpInterface(CProgramConfig& config);

// The "Version" written by the first run when the program has no version data.
inline constexpr const char* kUnknownVersionText = "2.00.0";

// --- CConfigProgressDlg: the progress window of the configuration update -------------------------
inline constexpr int IDD_CONFIG_PROGRESS = 586;
inline constexpr int IDC_PROGRESS_HEADING = 627;
inline constexpr int IDC_PROGRESS_READING = 628;   // "Leyendo entradas de registro"
inline constexpr int IDC_PROGRESS_DEFAULTS = 629;  // "Estableciendo parámetros por defecto"
inline constexpr int IDC_PROGRESS_WRITING = 630;   // "Escribiendo entradas de registro"

class CConfigProgressDlg : public platform::TemplateDialog {
    Q_OBJECT
public:
    // Minimum times between the stage marks, in milliseconds.
    static constexpr unsigned kFirstStageMs = 400;
    static constexpr unsigned kSecondStageMs = 800;
    static constexpr unsigned kThirdStageMs = 400;

    CConfigProgressDlg();
    ~CConfigProgressDlg() override;

    // Makes and shows the window (no parent) and records the start tick; false when it cannot.
    bool Create();
    // Stage marks: each waits until its minimum time has passed since the previous mark (on the
    // installed clock), painting windows but taking no input meanwhile, then moves the bold label on
    // and records the tick.
    void MarkReadDone();      // 628 normal, 629 bold
    void MarkDefaultsDone();  // 629 normal, 630 bold
    void MarkWriteDone();     // 630 normal
    void DestroyWindow();

    // The label shown bold now (0 when none); for tests.
    int BoldStage() const;

protected:
    bool OnInitDialog() override;

private:
    void WaitSinceLastMark(unsigned minimumMs);
    void SetLabelFont(int id, const QFont& font);

    QFont m_fontBold;
    QFont m_fontLarge;
    QFont m_fontDialog;  // the dialog's own font
    unsigned m_nLastTick = 0;
};

// --- COverwriteDlg: "El archivo: ... Ya existe. Desea sobreescribirlo ?" -------------------------
inline constexpr int IDD_OVERWRITE = 641;
inline constexpr int IDC_OVERWRITE_ICON = 652;
inline constexpr int IDC_OVERWRITE_PATH = 656;
inline constexpr int IDC_OVERWRITE_YESALL = 654;  // "Si a todo", also its result
inline constexpr int IDC_OVERWRITE_NOALL = 655;   // "No a todo", also its result

class COverwriteDlg : public platform::TemplateDialog {
    Q_OBJECT
public:
    explicit COverwriteDlg(const std::string& path, QWidget* parent = nullptr);

    std::string m_strPath;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
};
