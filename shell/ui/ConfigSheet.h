#pragma once
// CConfigSheet: "Configuración del programa", the six pages through which the student changes the
// program settings (CProgramConfig): what the mesh view draws ("Dibujo"), which fluxes it shows
// ("Flujos"), the teaching-tip mode ("Mensajes", shown but not editable), the mesh view's colours
// ("Colores"), the examples folder and program paths ("Directorios") and the use of MXP ("MXP").
//
// Every page copies its settings when the sheet is constructed: a working value that its controls
// edit and the value it found. OK and "Aplicar" write the working values into the settings (and
// redraw the mesh view where the change shows); "Cancelar" writes back the values found, undoing an
// earlier "Aplicar". Pages that were never opened are neither applied nor reset. The settings reach
// the store when the program saves them, not here.
//
// What the sheet needs of the application (the mesh view, the active document's views, the working
// folder, the common dialogs) comes through CConfigHost, so the sheet runs with or without a main
// frame. The caller runs the sheet and, on IDOK, redraws every view:
//
//     CConfigSheet sheet(app.Config, &appHost);
//     if (sheet.DoModal() == platform::IDOK) app.RedrawAllViews();
#include <QLineEdit>
#include <QWidget>
#include <array>
#include <optional>
#include <span>
#include <string>

#include "core/TaggedString.h"
#include "platform/DrawTypes.h"
#include "platform/qt/PropertySheet.h"

class CProgramConfig;

// Templates and controls.
inline constexpr int IDD_CONFIG_DRAW = 631;
inline constexpr int IDD_CONFIG_FLUX = 632;
inline constexpr int IDD_CONFIG_MESSAGES = 633;
inline constexpr int IDD_CONFIG_COLOURS = 634;
inline constexpr int IDD_CONFIG_FOLDERS = 640;
inline constexpr int IDD_CONFIG_MXP = 642;

inline constexpr int IDC_CONFIG_DEFAULTS = 227;  // "Configuración por defecto", on every page
// Dibujo
inline constexpr int IDC_DRAW_SHOWNODES = 568;
inline constexpr int IDC_DRAW_NODENUMBERS = 547;
inline constexpr int IDC_DRAW_ELEMNUMBERS = 549;
inline constexpr int IDC_DRAW_SUPPORTS = 565;
inline constexpr int IDC_DRAW_CURVEDSIDES = 572;
// Flujos
inline constexpr int IDC_FLUX_POINT = 563;
inline constexpr int IDC_FLUX_GENERATION = 553;
inline constexpr int IDC_FLUX_SIDE = 557;
// Mensajes
inline constexpr int IDC_MESSAGES_ALWAYS = 582;  // radio index 0: Messages 2
inline constexpr int IDC_MESSAGES_CHOSEN = 584;  // radio index 1: Messages 1
inline constexpr int IDC_MESSAGES_NEVER = 587;   // radio index 2: Messages 0
inline constexpr int IDC_MESSAGES_REACTIVATE = 300;
// Colores
inline constexpr int IDC_COLOUR_LIST = 574;
inline constexpr int IDC_COLOUR_SAMPLE = 644;
inline constexpr int IDC_COLOUR_EDIT = 570;
// Directorios
inline constexpr int IDC_FOLDER_EXAMPLES = 650;
inline constexpr int IDC_FOLDER_PRE = 651;
inline constexpr int IDC_FOLDER_POST = 653;
inline constexpr int IDC_FOLDER_BROWSE_EXAMPLES = 326;
inline constexpr int IDC_FOLDER_BROWSE_PRE = 300;
inline constexpr int IDC_FOLDER_BROWSE_POST = 306;
// MXP
inline constexpr int IDC_MXP_USE_PRE = 590;
inline constexpr int IDC_MXP_PATH = 651;
inline constexpr int IDC_MXP_BROWSE = 300;
inline constexpr int IDC_MXP_CMDLINE = 649;
inline constexpr int IDC_MXP_USE_POST = 594;
inline constexpr int IDC_MXP_CMDLINE_POST = 650;
inline constexpr int IDC_MXP_LABEL_CMDLINE = 627;
inline constexpr int IDC_MXP_LABEL_PATH = 628;
inline constexpr int IDC_MXP_LABEL_CMDLINE_POST = 629;
inline constexpr int IDC_MXP_INSTALL = 232;

// What the sheet asks of the application. The defaults do without one: no views to redraw, the
// examples folder entered directly, and Qt's colour, folder and file dialogs.
class CConfigHost {
public:
    virtual ~CConfigHost() = default;

    // When the main window is the main frame with an active document: that document's mesh view is
    // invalidated, erased and repainted at once.
    virtual void RedrawMeshView() {}
    // Every view of the active document is updated (a colour change needs the views' new pens).
    virtual void UpdateActiveDocumentViews() {}
    // CQuorlApp::EnterExamplesFolder: PathExamples becomes the working folder; errors are ignored.
    virtual void EnterExamplesFolder(const CProgramConfig& config);

    // The common dialogs; each returns false when the user cancels and then changes nothing.
    // The colour chooser, opened with initial.
    virtual bool ChooseColour(QWidget* parent, COLORREF initial, COLORREF& chosen);
    // The folder browser, starting at the desktop. folder is empty when the chosen item has no
    // file-system path.
    virtual bool BrowseForFolder(QWidget* parent, const std::string& title, std::string& folder);
    // The file-open dialog with an initial file name and a filter in the piped form
    // ("Programas (*.exe)|*.exe||"); path is the chosen file's full path.
    virtual bool OpenFileName(QWidget* parent, const std::string& initialFile, const std::string& filter,
                              std::string& path);
};

// --- Controls of the pages ------------------------------------------------------------------------

// A static that shows one colour over its whole face.
class CColorSample : public QWidget {
    Q_OBJECT
public:
    explicit CColorSample(QWidget* parent = nullptr);
    void SetColour(COLORREF colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    COLORREF m_colour = RGB(255, 255, 255);
};

// An edit that takes dropped files: the full path of the first dropped item becomes its text.
class CDropEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CDropEdit(QWidget* parent = nullptr);
    // What a drop of these local paths does (the first one wins; none changes nothing).
    void DropPaths(const QStringList& paths);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// --- The pages ------------------------------------------------------------------------------------

// What every page works with: the settings and the application's services.
struct CConfigContext {
    CProgramConfig& config;
    CConfigHost& host;
};

// A setting that a check box switches. "Configuración por defecto" gives it the program's default
// unless the page has its own (pageDefault).
struct ConfigSwitch {
    int id;
    int CProgramConfig::*setting;
    std::optional<int> pageDefault = std::nullopt;
};

// "Dibujo" and "Flujos": check boxes over drawing switches. Any click marks the page changed; OK
// writes the switches; "Aplicar" also redraws the mesh view; "Cancelar" restores the switches found
// and redraws when one of them had changed.
class CConfigSwitchPage : public platform::CPropertyPage {
    Q_OBJECT
public:
    static constexpr int kMaxSwitches = 5;

    CConfigSwitchPage(const platform::DialogTemplate& dialogTemplate, std::span<const ConfigSwitch> switches,
                      CConfigContext& context);

    bool OnApply() override;
    void OnReset() override;

protected:
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnOK() override;
    void OnDefaults();

private:
    std::span<const ConfigSwitch> m_switches;
    CConfigContext& m_context;
    std::array<int, kMaxSwitches> m_working{};
    std::array<int, kMaxSwitches> m_found{};
};

// "Dibujo": DrawShowNodes, DrawNosNodes, DrawNosElem, DrawRecolcaments, DrawCostatsCorbs.
class CConfigPage1 : public CConfigSwitchPage {
    Q_OBJECT
public:
    explicit CConfigPage1(CConfigContext& context);
};

// "Flujos": DrawForcesPunt, DrawForcesPes, DrawForcesCostat.
class CConfigPage2 : public CConfigSwitchPage {
    Q_OBJECT
public:
    explicit CConfigPage2(CConfigContext& context);
};

class CConfigPage3 : public platform::CPropertyPage {
    Q_OBJECT
public:
    explicit CConfigPage3(CConfigContext& context);

    int m_nMessages;  // radio index: 0 always, 1 chosen, 2 never, -1 none
    std::array<int, 20> m_MessagesArray;

    void OnReset() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnOK() override;

private:
    CConfigContext& m_context;
    int m_nMessagesFound;  // the radio index found
    int m_MessagesFound;   // the setting found, whatever its value
    std::array<int, 20> m_MessagesArrayFound;
};

class CConfigPage4 : public platform::CPropertyPage {
    Q_OBJECT
public:
    static constexpr int kColourCount = 10;

    explicit CConfigPage4(CConfigContext& context);

    std::array<COLORREF, kColourCount> m_colours;  // working colours, Background .. WeightLoad
    COLORREF m_colourCurrent;                      // what the sample shows
    int m_nIndex = 0;                              // the list's selection
    CColorSample m_wndSample;

    bool OnApply() override;
    void OnReset() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnOK() override;
    void OnLButtonDblClk(const QPoint& point) override;
    void OnSelChange();
    void OnEdit();
    void OnDefaults();

private:
    void WriteColours(const std::array<COLORREF, kColourCount>& colours);

    CConfigContext& m_context;
    std::array<COLORREF, kColourCount> m_found;
};

class CConfigPage5 : public platform::CPropertyPage {
    Q_OBJECT
public:
    explicit CConfigPage5(CConfigContext& context);

    std::string m_strExamples, m_strPre, m_strPost;
    CDropEdit m_editExamples;

    bool OnApply() override;
    void OnReset() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnTextChanged();
    void OnBrowseExamples();
    void OnBrowsePre();
    void OnBrowsePost();
    void OnDefaults();

private:
    void BrowseProgram(int id);

    CConfigContext& m_context;
    CTaggedString m_foundExamples, m_foundPre, m_foundPost;
    bool m_bReady = false;  // past OnInitDialog: text changes are the student's
};

class CConfigPage6 : public platform::CPropertyPage {
    Q_OBJECT
public:
    explicit CConfigPage6(CConfigContext& context);

    int m_UsesMXP, m_UsesMXPPost;
    std::string m_strMxpPath, m_strCmdLine, m_strCmdLinePost;

    bool OnApply() override;
    void OnReset() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnChanged();
    void OnBrowse();
    void OnInstall();
    void OnDefaults();

private:
    void EnablePreprocessorControls();

    CConfigContext& m_context;
    int m_foundUsesMXP, m_foundUsesMXPPost;
    CTaggedString m_foundMxpPath, m_foundCmdLine, m_foundCmdLinePost;
    bool m_bReady = false;
};

// --- The sheet ------------------------------------------------------------------------------------

class CConfigSheet : public platform::CPropertySheet {
    Q_OBJECT
public:
    // Copies the settings into the pages now. host may be null (the defaults of CConfigHost); both
    // config and host must outlive the sheet.
    explicit CConfigSheet(CProgramConfig& config, CConfigHost* host = nullptr, QWidget* parent = nullptr);
    ~CConfigSheet() override;

private:
    CConfigHost m_defaultHost;
    CConfigContext m_context;

public:
    CConfigPage1 m_Page1;
    CConfigPage2 m_Page2;
    CConfigPage3 m_Page3;
    CConfigPage4 m_Page4;
    CConfigPage5 m_Page5;
    CConfigPage6 m_Page6;
};
