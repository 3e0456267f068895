/*
 * Builds the program settings sheet: six pages laid out by constant templates, all editing one
 * CProgramConfig through a shared context that also gives them a host for redraws and common
 * dialogs. Each page takes two copies of its settings when it is constructed, the working values
 * and the values found. Controls, default buttons and browse buttons change what the page shows;
 * OnOK or OnApply stores the working values, and OnReset puts the found ones back. Two actions
 * write to the settings at once instead: the default button of the colours and the MXP
 * installation.
 */
#include "shell/ui/ConfigSheet.h"

#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPalette>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <filesystem>

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/CommonDialogs.h"
#include "platform/qt/DrawContext.h"
#include "platform/qt/HelpContexts.h"
#include "shell/model/ProgramConfig.h"
#include "shell/ui/FirstRun.h"

using platform::ControlKind;
using platform::kIdStatic;

namespace {

constexpr unsigned kNoExamplesFolderString = 51;  // "El directorio de ejemplos no existe"
constexpr unsigned kBrowseExamplesString = 113;   // the folder browser's title
constexpr unsigned kProgramFilterString = 176;    // "Programas (*.exe)|*.exe||"
constexpr unsigned kMxpCmdLineString = 367;       // "-p TKQuorl"
constexpr unsigned kMxpCmdLinePostString = 370;   // "-e post files read $FILENAME$"
constexpr unsigned kSheetCaptionString = 623;     // "Configuración del programa"

// Every page has the same size, so the sheet does not change its shape between tabs.
constexpr int kPageCx = 232;
// Controls are placed as x, y, width, height with a margin of 7 inside this size: a group box at 7
// that is 218 wide ends at 225 = 232 - 7, and a button at 129 that is 14 high ends at 143 = 150 -
// 7. A change of either size means moving the controls of all six templates.
constexpr int kPageCy = 150;

constexpr platform::ControlTemplate kDrawControls[] = {
    {kIdStatic, ControlKind::GroupBox, "", 7, 7, 218, 112},
    {IDC_DRAW_SHOWNODES, ControlKind::CheckBox, "Mostrar nodos", 20, 22, 150, 10, platform::kGroup},
    {IDC_DRAW_NODENUMBERS, ControlKind::CheckBox, "Numeración de los nodos", 20, 40, 150, 10},
    {IDC_DRAW_ELEMNUMBERS, ControlKind::CheckBox, "Numeración de los elementos", 20, 58, 150, 10},
    {IDC_DRAW_SUPPORTS, ControlKind::CheckBox, "Apoyos", 20, 76, 150, 10},
    {IDC_DRAW_CURVEDSIDES, ControlKind::CheckBox, "Dibujar lados curvos", 20, 94, 150, 10},
    {IDC_CONFIG_DEFAULTS, ControlKind::PushButton, "Configuración por defecto", 125, 129, 100, 14,
     platform::kGroup},
};
constexpr platform::DialogTemplate kDrawTemplate{IDD_CONFIG_DRAW, "Dibujo",      kPageCx,
                                                 kPageCy,         kDrawControls, platform::kDialogChild};
const platform::HelpContext kDrawTemplateHelp{platform::HelpProgram::Quorl, kDrawTemplate,
                                              platform::kSheetPage};

constexpr platform::ControlTemplate kFluxControls[] = {
    {kIdStatic, ControlKind::GroupBox, "", 7, 7, 218, 76},
    {IDC_FLUX_POINT, ControlKind::CheckBox, "Puntuales nodales", 20, 22, 150, 10, platform::kGroup},
    {IDC_FLUX_GENERATION, ControlKind::CheckBox, "Generación interna de calor", 20, 40, 150, 10},
    {IDC_FLUX_SIDE, ControlKind::CheckBox, "Repartidos en un lado", 20, 58, 150, 10},
    {IDC_CONFIG_DEFAULTS, ControlKind::PushButton, "Configuración por defecto", 125, 129, 100, 14,
     platform::kGroup},
};
constexpr platform::DialogTemplate kFluxTemplate{IDD_CONFIG_FLUX, "Flujos",      kPageCx,
                                                 kPageCy,         kFluxControls, platform::kDialogChild};
const platform::HelpContext kFluxTemplateHelp{platform::HelpProgram::Quorl, kFluxTemplate,
                                              platform::kSheetPage};

// The three radio buttons must stay consecutive and in this order: the exchange names only the
// first one and works with an index, which MessagesIndex and OnOK convert to the setting. The
// group flag on the first button opens the radio group, and the one on the push button after them
// closes it.
constexpr platform::ControlTemplate kMessagesControls[] = {
    {kIdStatic, ControlKind::GroupBox, "", 7, 7, 218, 76},
    {IDC_MESSAGES_ALWAYS, ControlKind::RadioButton, "Siempre", 20, 22, 150, 10, platform::kGroup},
    {IDC_MESSAGES_CHOSEN, ControlKind::RadioButton, "Seleccionados", 20, 40, 150, 10},
    {IDC_MESSAGES_NEVER, ControlKind::RadioButton, "Nunca", 20, 58, 150, 10},
    {IDC_MESSAGES_REACTIVATE, ControlKind::PushButton, "Reactivar mensajes", 7, 129, 100, 14,
     platform::kGroup},
    {IDC_CONFIG_DEFAULTS, ControlKind::PushButton, "Configuración por defecto", 125, 129, 100, 14},
};
constexpr platform::DialogTemplate kMessagesTemplate{
    IDD_CONFIG_MESSAGES, "Mensajes", kPageCx, kPageCy, kMessagesControls, platform::kDialogChild};
const platform::HelpContext kMessagesTemplateHelp{platform::HelpProgram::Quorl, kMessagesTemplate,
                                                  platform::kSheetPage};

// The frame lies one unit outside the sample on every side: 17, 39 and 142 by 70 around 18, 40 and
// 140 by 68. Move or resize the two together.
constexpr platform::ControlTemplate kColoursControls[] = {
    {kIdStatic, ControlKind::GroupBox, "", 7, 7, 218, 112},
    {IDC_COLOUR_LIST, ControlKind::ComboBox, "", 18, 20, 140, 110, platform::kGroup},
    // The sample paints its whole face; the frame around it is its edge.
    {kIdStatic, ControlKind::GreyFrame, "", 17, 39, 142, 70},
    {IDC_COLOUR_SAMPLE, ControlKind::Text, "", 18, 40, 140, 68, platform::kSunken},
    {IDC_COLOUR_EDIT, ControlKind::PushButton, "Edición", 166, 40, 50, 14},
    {IDC_CONFIG_DEFAULTS, ControlKind::PushButton, "Configuración por defecto", 125, 129, 100, 14,
     platform::kGroup},
};
constexpr platform::DialogTemplate kColoursTemplate{
    IDD_CONFIG_COLOURS, "Colores", kPageCx, kPageCy, kColoursControls, platform::kDialogChild};
const platform::HelpContext kColoursTemplateHelp{platform::HelpProgram::Quorl, kColoursTemplate,
                                                 platform::kSheetPage};

constexpr platform::ControlTemplate kFoldersControls[] = {
    {kIdStatic, ControlKind::GroupBox, "", 7, 7, 218, 112},
    {kIdStatic, ControlKind::Text, "Ejemplos:", 16, 18, 120, 9},
    {IDC_FOLDER_EXAMPLES, ControlKind::Edit, "", 16, 28, 180, 12, platform::kGroup},
    {IDC_FOLDER_BROWSE_EXAMPLES, ControlKind::PushButton, "...", 200, 28, 16, 12},
    {kIdStatic, ControlKind::Text, "Preproceso:", 16, 52, 120, 9},
    {IDC_FOLDER_PRE, ControlKind::Edit, "", 16, 62, 180, 12},
    {IDC_FOLDER_BROWSE_PRE, ControlKind::PushButton, "...", 200, 62, 16, 12},
    {kIdStatic, ControlKind::Text, "Postproceso:", 16, 86, 120, 9},
    {IDC_FOLDER_POST, ControlKind::Edit, "", 16, 96, 180, 12},
    {IDC_FOLDER_BROWSE_POST, ControlKind::PushButton, "...", 200, 96, 16, 12},
    {IDC_CONFIG_DEFAULTS, ControlKind::PushButton, "Configuración por defecto", 125, 129, 100, 14,
     platform::kGroup},
};
constexpr platform::DialogTemplate kFoldersTemplate{
    IDD_CONFIG_FOLDERS, "Directorios", kPageCx, kPageCy, kFoldersControls, platform::kDialogChild};
const platform::HelpContext kFoldersTemplateHelp{platform::HelpProgram::Quorl, kFoldersTemplate,
                                                 platform::kSheetPage};

// The labels above the preprocessor's edits have ids of their own so that they can be greyed
// together with the controls they name. The path is read-only, so it changes through the browse
// button, the installation or the defaults, not by typing.
constexpr platform::ControlTemplate kMxpControls[] = {
    {kIdStatic, ControlKind::GroupBox, "", 7, 7, 218, 112},
    {IDC_MXP_USE_PRE, ControlKind::CheckBox, "Utilizar MXP como programa de preproceso", 14, 13, 204, 10,
     platform::kGroup},
    {IDC_MXP_LABEL_PATH, ControlKind::Text, "Ruta de acceso a MXP:", 26, 26, 150, 9},
    {IDC_MXP_PATH, ControlKind::Edit, "", 26, 36, 174, 12, platform::kReadOnly},
    {IDC_MXP_BROWSE, ControlKind::PushButton, "...", 204, 36, 16, 12},
    {IDC_MXP_LABEL_CMDLINE, ControlKind::Text, "Línea de comandos", 26, 51, 150, 9},
    {IDC_MXP_CMDLINE, ControlKind::Edit, "", 26, 61, 194, 12},
    {IDC_MXP_USE_POST, ControlKind::CheckBox, "Utilizar MXP como programa de postproceso", 14, 79, 204, 10},
    {IDC_MXP_LABEL_CMDLINE_POST, ControlKind::Text, "Línea de comandos", 26, 92, 150, 9},
    {IDC_MXP_CMDLINE_POST, ControlKind::Edit, "", 26, 102, 194, 12},
    {IDC_MXP_INSTALL, ControlKind::PushButton, "Instalar extensiones de MXP", 7, 129, 110, 14,
     platform::kGroup},
    {IDC_CONFIG_DEFAULTS, ControlKind::PushButton, "Configuración por defecto", 125, 129, 100, 14},
};
constexpr platform::DialogTemplate kMxpTemplate{IDD_CONFIG_MXP, "MXP",        kPageCx,
                                                kPageCy,        kMxpControls, platform::kDialogChild};
const platform::HelpContext kMxpTemplateHelp{platform::HelpProgram::Quorl, kMxpTemplate,
                                             platform::kSheetPage};

// "Dibujo" and "Flujos": the button gives a fresh installation's value but for both numberings and
// the heat generation, which it switches off.
constexpr ConfigSwitch kDrawSwitches[] = {
    {IDC_DRAW_SHOWNODES, &CProgramConfig::DrawShowNodes},
    {IDC_DRAW_NODENUMBERS, &CProgramConfig::DrawNosNodes, 0},
    {IDC_DRAW_ELEMNUMBERS, &CProgramConfig::DrawNosElem, 0},
    {IDC_DRAW_SUPPORTS, &CProgramConfig::DrawRecolcaments},
    {IDC_DRAW_CURVEDSIDES, &CProgramConfig::DrawCostatsCorbs},
};
// The table drives the whole page: load, exchange, store, reset and defaults all walk it. A new
// switch needs its row here and a check box with the same id in the page's template.
constexpr ConfigSwitch kFluxSwitches[] = {
    {IDC_FLUX_POINT, &CProgramConfig::DrawForcesPunt},
    {IDC_FLUX_GENERATION, &CProgramConfig::DrawForcesPes, 0},
    {IDC_FLUX_SIDE, &CProgramConfig::DrawForcesCostat},
};

// The colours of the list, in its order.
struct ColourItem {
    const char* text;
    // A pointer to member, so that one table serves to read a setting, to write it and to ask for
    // its installation default.
    COLORREF CProgramConfig::*setting;
};
// The position in this table is at once the index in the list box and in the page's colour arrays,
// so reordering the rows reorders all of them together. The array's size is fixed: with fewer rows
// than kColourCount the remaining ones would hold a null text and a null member pointer, which the
// loops over the table would then use.
constexpr ColourItem kColourItems[CConfigPage4::kColourCount] = {
    {"Fondo de ventana", &CProgramConfig::Background},
    {"Elementos", &CProgramConfig::ElemBrush},
    {"Borde Elementos", &CProgramConfig::ElemPen},
    {"Nodos", &CProgramConfig::NodeBrush},
    {"Borde Nodos", &CProgramConfig::NodePen},
    {"Apoyos", &CProgramConfig::Supports},
    {"Flujos puntuales nodales", &CProgramConfig::PunctualLoad},
    {"Flujos repartidos en una cara", &CProgramConfig::DistrLoad},
    {"Flujos de convección radiación", &CProgramConfig::DistrLoadTan},
    {"Generación interna de calor", &CProgramConfig::WeightLoad},
};

// Gives the installation's colours in the order of kColourItems, so the result can be assigned
// straight to a page's working colours.
std::array<COLORREF, CConfigPage4::kColourCount> DefaultColours() {
    std::array<COLORREF, CConfigPage4::kColourCount> colours{};
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = CProgramConfig::Default(kColourItems[i].setting);
    return colours;
}

void ShowExclamation(unsigned stringId) {
    platform::ShowMessageBox(platform::LoadString(stringId), platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

}  // namespace

// --- CConfigHost: the defaults -------------------------------------------------------------------

void CConfigHost::EnterExamplesFolder(const CProgramConfig& config) {
    // A folder that does not exist leaves the working directory of the process as it is.
    if (!DirectoryExists(config.PathExamples))
        return;
    // The overload with an error code does not throw for a file system error: a folder that exists
    // but cannot be entered also leaves the working directory unchanged, without a message.
    std::error_code ignored;
    std::filesystem::current_path(config.PathExamples.Text(), ignored);
}

// The pages reach the platform's common dialogs through the host, here and in the next two
// methods, and read the result only when true comes back.
bool CConfigHost::ChooseColour(QWidget* parent, COLORREF initial, COLORREF& chosen) {
    return platform::Dialogs().ChooseColour(parent, initial, chosen);
}

bool CConfigHost::BrowseForFolder(QWidget* parent, const std::string& title, std::string& folder) {
    return platform::Dialogs().BrowseForFolder(parent, title, folder);
}

bool CConfigHost::OpenFileName(QWidget* parent, const std::string& initialFile, const std::string& filter,
                               std::string& path) {
    return platform::Dialogs().OpenFileName(parent, initialFile, filter, path);
}

// --- CColorSample, CDropEdit ---------------------------------------------------------------------

CColorSample::CColorSample(QWidget* parent) : QWidget(parent) {
    // The whole face is painted: nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CColorSample::SetColour(COLORREF colour) {
    // update() only schedules a paint event, which reads m_colour when it arrives. The colour must
    // therefore be kept in the member, and several changes in a row may end in a single paint.
    m_colour = colour;
    update();
}

void CColorSample::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(m_colour));
}

CDropEdit::CDropEdit(QWidget* parent) : QLineEdit(parent) { setAcceptDrops(true); }

// Only the first path counts when several are dropped, and an empty list leaves the text as it
// was.
void CDropEdit::DropPaths(const QStringList& paths) {
    // The whole path, however long: a cut path would name another folder.
    if (!paths.isEmpty())
        setText(paths.front());
}

// Anything carrying URLs is taken as a file drag, while other drags, such as plain text, keep the
// line edit's normal behaviour. The three drag handlers test the same condition, so that what is
// accepted on entering is still accepted while moving and is handled here at the drop.
void CDropEdit::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        QLineEdit::dragEnterEvent(event);
}

void CDropEdit::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        QLineEdit::dragMoveEvent(event);
}

void CDropEdit::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasUrls())
        return QLineEdit::dropEvent(event);
    // URLs that are not local files are left out, since they have no path to show. A drop of a web
    // link alone thus gives an empty list, and the edit keeps its text although the drop is
    // accepted.
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    DropPaths(paths);
    event->acceptProposedAction();
}

// --- "Dibujo" and "Flujos" -------------------------------------------------------------------------

// The page holds working and found values for at most kMaxSwitches switches: a longer table is cut
// there rather than written past the arrays.
CConfigSwitchPage::CConfigSwitchPage(const platform::DialogTemplate& dialogTemplate,
                                     std::span<const ConfigSwitch> switches, CConfigContext& context)
    : platform::CPropertyPage(dialogTemplate),
      m_switches(switches.first(std::min(switches.size(), static_cast<size_t>(kMaxSwitches)))),
      m_context(context) {
    // Both copies start from the current setting. m_working then follows the check boxes, while
    // m_found is not touched again here, so it keeps the value from before the sheet changed
    // anything.
    for (size_t i = 0; i < m_switches.size(); ++i) {
        m_found[i] = m_working[i] = m_context.config.*m_switches[i].setting;
        OnCommand(m_switches[i].id, [this] { SetModified(); });
    }
    OnCommand(IDC_CONFIG_DEFAULTS, &CConfigSwitchPage::OnDefaults);
}

// The same loop serves both directions: it fills the boxes from m_working and reads them back into
// it. The settings themselves are not touched here.
void CConfigSwitchPage::DoDataExchange(platform::DataExchange& dx) {
    for (size_t i = 0; i < m_switches.size(); ++i) dx.Check(m_switches[i].id, m_working[i]);
}

void CConfigSwitchPage::OnOK() {
    for (size_t i = 0; i < m_switches.size(); ++i) m_context.config.*m_switches[i].setting = m_working[i];
}

bool CConfigSwitchPage::OnApply() {
    // The base step comes before the redraw, so that whatever it stores is in place when the mesh
    // view is drawn again.
    platform::CPropertyPage::OnApply();
    m_context.host.RedrawMeshView();
    return true;
}

void CConfigSwitchPage::OnReset() {
    bool differed = false;
    for (size_t i = 0; i < m_switches.size(); ++i) {
        int& setting = m_context.config.*m_switches[i].setting;
        // The comparison is with the setting, not with the working value, so ticks that were never
        // stored cause no redraw. For example, a switch found at 1 and applied as 0 differs, goes
        // back to 1 and has the mesh redrawn; one ticked but not applied does not differ. The test
        // must come before the assignment below it.
        differed = differed || setting != m_found[i];
        setting = m_found[i];
    }
    if (differed)
        m_context.host.RedrawMeshView();
}

void CConfigSwitchPage::OnDefaults() {
    // A switch with a page default of its own takes that one, others the installation's: the
    // button sets DrawNosNodes to 0 from the table, and DrawShowNodes to what
    // CProgramConfig::Default returns.
    for (size_t i = 0; i < m_switches.size(); ++i)
        m_working[i] = m_switches[i].pageDefault.value_or(CProgramConfig::Default(m_switches[i].setting));
    // Sends the new working values to the check boxes; without it, the next exchange from the
    // controls would overwrite them with the old ticks. The settings change only when the page is
    // stored.
    UpdateData(false);
    SetModified();
}

CConfigPage1::CConfigPage1(CConfigContext& context)
    : CConfigSwitchPage(kDrawTemplate, kDrawSwitches, context) {}

CConfigPage2::CConfigPage2(CConfigContext& context)
    : CConfigSwitchPage(kFluxTemplate, kFluxSwitches, context) {}

// --- "Mensajes" ------------------------------------------------------------------------------------

namespace {
// Radio index 0, 1, 2 for Messages 2, 1, 0; no selection for any other value.
int MessagesIndex(int messages) { return messages >= 0 && messages <= 2 ? 2 - messages : -1; }
}  // namespace

// The found values are initialised from the working members, and members are initialised in the
// order of their declaration, so m_nMessages and m_MessagesArray must be declared before
// m_nMessagesFound and m_MessagesArrayFound.
CConfigPage3::CConfigPage3(CConfigContext& context)
    : platform::CPropertyPage(kMessagesTemplate),
      m_nMessages(MessagesIndex(context.config.Messages)),
      m_MessagesArray(context.config.MessagesArray),
      m_context(context),
      m_nMessagesFound(m_nMessages),
      m_MessagesFound(context.config.Messages),
      m_MessagesArrayFound(m_MessagesArray) {}

bool CConfigPage3::OnInitDialog() {
    platform::CPropertyPage::OnInitDialog();
    // The page shows the tip mode; the tips themselves are where the student changes it.
    for (int id : {IDC_MESSAGES_ALWAYS, IDC_MESSAGES_CHOSEN, IDC_MESSAGES_NEVER, IDC_MESSAGES_REACTIVATE,
                   IDC_CONFIG_DEFAULTS})
        EnableDlgItem(id, false);
    return true;
}

void CConfigPage3::DoDataExchange(platform::DataExchange& dx) { dx.Radio(IDC_MESSAGES_ALWAYS, m_nMessages); }

// The radio index runs against the setting: index 0, "Siempre", stores 2 and index 2, "Nunca",
// stores 0. With no button selected the index is -1 and Messages keeps its value, even one outside
// 0 to 2; the array is stored in either case.
void CConfigPage3::OnOK() {
    if (m_nMessages >= 0 && m_nMessages <= 2)
        m_context.config.Messages = 2 - m_nMessages;
    m_context.config.MessagesArray = m_MessagesArray;
}

void CConfigPage3::OnReset() {
    const bool changed = m_nMessages != m_nMessagesFound;
    // Restores the raw value rather than one computed from the radio index, because an
    // out-of-range setting has the index -1 and could not be recovered from it.
    m_context.config.Messages = m_MessagesFound;
    m_context.config.MessagesArray = m_MessagesArrayFound;
    if (changed)
        m_context.host.RedrawMeshView();
}

// --- "Colores" -------------------------------------------------------------------------------------

CConfigPage4::CConfigPage4(CConfigContext& context)
    : platform::CPropertyPage(kColoursTemplate), m_context(context) {
    for (size_t i = 0; i < m_colours.size(); ++i) m_colours[i] = context.config.*kColourItems[i].setting;
    // Taken after the loop has filled m_colours, so both arrays hold the settings as the page
    // found them.
    m_found = m_colours;
    m_colourCurrent = m_colours[0];
    OnCommand(IDC_COLOUR_LIST, &CConfigPage4::OnSelChange, platform::Notify::SelChange);
    OnCommand(IDC_COLOUR_EDIT, &CConfigPage4::OnEdit);
    OnCommand(IDC_CONFIG_DEFAULTS, &CConfigPage4::OnDefaults);
}

bool CConfigPage4::OnInitDialog() {
    // The list is filled before the base class's initialisation, so that an index exchanged there
    // finds its entry. The sample is likewise attached before it is given its colour.
    for (const ColourItem& item : kColourItems) AddString(IDC_COLOUR_LIST, item.text);
    Attach(IDC_COLOUR_SAMPLE, m_wndSample);
    platform::CPropertyPage::OnInitDialog();
    m_wndSample.SetColour(m_colourCurrent);
    return true;
}

void CConfigPage4::DoDataExchange(platform::DataExchange& dx) { dx.ComboIndex(IDC_COLOUR_LIST, m_nIndex); }

void CConfigPage4::OnSelChange() {
    m_nIndex = GetCurSel(IDC_COLOUR_LIST);
    // Without a valid selection the sample and the current colour stay as they were. The index is
    // already stored by then, which is why OnEdit and OnDefaults check its range again.
    if (m_nIndex < 0 || m_nIndex >= kColourCount)
        return;
    m_colourCurrent = m_colours[static_cast<size_t>(m_nIndex)];
    m_wndSample.SetColour(m_colourCurrent);
}

void CConfigPage4::OnEdit() {
    // The dialog opens on the colour shown, and cancelling it leaves the page unchanged and
    // unmarked. A chosen colour goes into the working array only when an item is selected, and
    // reaches the settings when the page is stored.
    COLORREF chosen = m_colourCurrent;
    if (!m_context.host.ChooseColour(this, m_colourCurrent, chosen))
        return;
    if (m_nIndex >= 0 && m_nIndex < kColourCount)
        m_colours[static_cast<size_t>(m_nIndex)] = chosen;
    m_colourCurrent = chosen;
    m_wndSample.SetColour(m_colourCurrent);
    SetModified();
}

void CConfigPage4::OnLButtonDblClk(const QPoint& point) {
    // A double click on the sample does the same as the edit button; elsewhere on the page it does
    // nothing.
    if (DlgItemRect(IDC_COLOUR_SAMPLE).contains(point))
        OnEdit();
}

// Writes the whole array to the settings, entry i to the setting of row i of kColourItems.
// Storing, resetting and the defaults all go through here.
void CConfigPage4::WriteColours(const std::array<COLORREF, kColourCount>& colours) {
    for (size_t i = 0; i < colours.size(); ++i) m_context.config.*kColourItems[i].setting = colours[i];
}

void CConfigPage4::OnOK() { WriteColours(m_colours); }

bool CConfigPage4::OnApply() {
    platform::CPropertyPage::OnApply();
    // The mesh view makes its pens and brushes from the settings at a document update, so a redraw
    // alone would still show the old colours. The switch pages need no such update and ask for the
    // redraw only.
    m_context.host.UpdateActiveDocumentViews();
    m_context.host.RedrawMeshView();
    return true;
}

void CConfigPage4::OnReset() {
    // Compared before m_colours is overwritten. The settings are written back even when nothing
    // differs; only the costlier update of the views depends on the comparison.
    const bool differed = m_colours != m_found;
    m_colours = m_found;
    WriteColours(m_found);
    if (differed) {
        m_context.host.UpdateActiveDocumentViews();
        m_context.host.RedrawMeshView();
    }
}

void CConfigPage4::OnDefaults() {
    m_colours = DefaultColours();
    // Unlike the switch pages, this button puts the defaults into the settings at once, before the
    // page is applied. The views are not told yet; OnReset undoes the write by restoring the found
    // colours.
    WriteColours(m_colours);
    // The sample keeps showing the colour of the item that the list shows.
    const int shown = m_nIndex >= 0 && m_nIndex < kColourCount ? m_nIndex : 0;
    m_colourCurrent = m_colours[static_cast<size_t>(shown)];
    m_wndSample.SetColour(m_colourCurrent);
    SetModified();
}

// --- "Directorios" ---------------------------------------------------------------------------------

CConfigPage5::CConfigPage5(CConfigContext& context)
    : platform::CPropertyPage(kFoldersTemplate),
      m_strExamples(context.config.PathExamples.Text()),
      m_strPre(context.config.PreProceso.Text()),
      m_strPost(context.config.PostProceso.Text()),
      m_context(context),
      m_foundExamples(context.config.PathExamples),
      m_foundPre(context.config.PreProceso),
      m_foundPost(context.config.PostProceso) {
    // Each edit reports its text changes to one handler, so typing in any of the three marks the
    // page changed.
    for (int id : {IDC_FOLDER_EXAMPLES, IDC_FOLDER_PRE, IDC_FOLDER_POST})
        OnCommand(id, &CConfigPage5::OnTextChanged, platform::Notify::Changed);
    OnCommand(IDC_FOLDER_BROWSE_EXAMPLES, &CConfigPage5::OnBrowseExamples);
    OnCommand(IDC_FOLDER_BROWSE_PRE, &CConfigPage5::OnBrowsePre);
    OnCommand(IDC_FOLDER_BROWSE_POST, &CConfigPage5::OnBrowsePost);
    OnCommand(IDC_CONFIG_DEFAULTS, &CConfigPage5::OnDefaults);
}

bool CConfigPage5::OnInitDialog() {
    // Filling the edits can itself raise change notifications. While m_bReady is false
    // OnTextChanged ignores them, so a page that has just opened is not marked as changed.
    m_bReady = false;
    // Replaces the plain edit of the template by the one that accepts a dropped folder; the two
    // program paths remain ordinary edits.
    Attach(IDC_FOLDER_EXAMPLES, m_editExamples);
    platform::CPropertyPage::OnInitDialog();
    m_bReady = true;
    return true;
}

void CConfigPage5::DoDataExchange(platform::DataExchange& dx) {
    dx.Text(IDC_FOLDER_EXAMPLES, m_strExamples);
    dx.Text(IDC_FOLDER_PRE, m_strPre);
    dx.Text(IDC_FOLDER_POST, m_strPost);
}

void CConfigPage5::OnTextChanged() {
    if (m_bReady)
        SetModified();
}

void CConfigPage5::OnBrowseExamples() {
    std::string folder;
    // The edit is written only when a folder was chosen, so cancelling keeps the present text.
    if (m_context.host.BrowseForFolder(this, platform::LoadString(kBrowseExamplesString), folder))
        SetDlgItemText(IDC_FOLDER_EXAMPLES, folder);
}

void CConfigPage5::OnBrowsePre() { BrowseProgram(IDC_FOLDER_PRE); }
void CConfigPage5::OnBrowsePost() { BrowseProgram(IDC_FOLDER_POST); }

// Shared by both program paths: id names the edit whose text the dialog starts from and which
// receives the chosen file. Cancelling changes nothing and does not mark the page.
void CConfigPage5::BrowseProgram(int id) {
    std::string path;
    if (!m_context.host.OpenFileName(this, GetDlgItemText(id), platform::LoadString(kProgramFilterString),
                                     path))
        return;
    SetDlgItemText(id, path);
    SetModified();
}

bool CConfigPage5::OnApply() {
    // The exchange must come first, because the checks and the assignments below use the member
    // strings, not the controls.
    if (!UpdateData(true))
        return false;
    // The program paths are taken as typed; only the examples folder must exist.
    if (!DirectoryExists(CTaggedString(m_strExamples))) {
        // Returning here, before the first assignment, keeps the three paths together: with a
        // missing examples folder, new program paths on the same page are not stored either.
        ShowExclamation(kNoExamplesFolderString);
        return false;
    }
    m_context.config.PathExamples = CTaggedString(m_strExamples);
    m_context.config.PreProceso = CTaggedString(m_strPre);
    m_context.config.PostProceso = CTaggedString(m_strPost);
    // Called after the assignment because the host takes the folder from the settings, not from
    // the page's text.
    m_context.host.EnterExamplesFolder(m_context.config);
    return true;
}

void CConfigPage5::OnReset() {
    m_context.config.PathExamples = m_foundExamples;
    m_context.config.PreProceso = m_foundPre;
    m_context.config.PostProceso = m_foundPost;
}

void CConfigPage5::OnDefaults() {
    // The folders are looked up afresh at each press and go only into the edits. They reach the
    // settings through OnApply, which still checks that the examples folder exists.
    SetDlgItemText(IDC_FOLDER_EXAMPLES, ReadExamplesPath().Text());
    SetDlgItemText(IDC_FOLDER_PRE, FindPreprocessor().Text());
    SetDlgItemText(IDC_FOLDER_POST, FindPostprocessor().Text());
    SetModified();
}

// --- "MXP" -------------------------------------------------------------------------------------------

CConfigPage6::CConfigPage6(CConfigContext& context)
    : platform::CPropertyPage(kMxpTemplate),
      m_UsesMXP(context.config.UsesMXP),
      m_UsesMXPPost(context.config.UsesMXPPost),
      m_strMxpPath(context.config.MxpPath.Text()),
      m_strCmdLine(context.config.MxpCmdLine.Text()),
      m_strCmdLinePost(context.config.MxpCmdLinePost.Text()),
      m_context(context),
      m_foundUsesMXP(context.config.UsesMXP),
      m_foundUsesMXPPost(context.config.UsesMXPPost),
      m_foundMxpPath(context.config.MxpPath),
      m_foundCmdLine(context.config.MxpCmdLine),
      m_foundCmdLinePost(context.config.MxpCmdLinePost) {
    // Only the preprocessor's settings mark the page changed.
    OnCommand(IDC_MXP_USE_PRE, &CConfigPage6::OnChanged);
    OnCommand(IDC_MXP_CMDLINE, &CConfigPage6::OnChanged, platform::Notify::Changed);
    OnCommand(IDC_MXP_BROWSE, &CConfigPage6::OnBrowse);
    OnCommand(IDC_MXP_INSTALL, &CConfigPage6::OnInstall);
    OnCommand(IDC_CONFIG_DEFAULTS, &CConfigPage6::OnDefaults);
}

bool CConfigPage6::OnInitDialog() {
    m_bReady = false;
    platform::CPropertyPage::OnInitDialog();
    // Follows the base class's initialisation, and m_bReady is set only after both, so that
    // setting up the controls does not mark the page changed.
    EnablePreprocessorControls();
    m_bReady = true;
    return true;
}

void CConfigPage6::DoDataExchange(platform::DataExchange& dx) {
    dx.Check(IDC_MXP_USE_PRE, m_UsesMXP);
    dx.Text(IDC_MXP_PATH, m_strMxpPath);
    dx.Text(IDC_MXP_CMDLINE, m_strCmdLine);
    dx.Check(IDC_MXP_USE_POST, m_UsesMXPPost);
    dx.Text(IDC_MXP_CMDLINE_POST, m_strCmdLinePost);
}

// Greys or frees the six preprocessor controls as a group. It depends on MXPInstalled alone, so it
// has to run again whenever that value changes, as OnInstall does.
void CConfigPage6::EnablePreprocessorControls() {
    // MXP as preprocessor needs its interface files; as postprocessor it is started by command line.
    const bool installed = m_context.config.MXPInstalled == 1;
    for (int id : {IDC_MXP_USE_PRE, IDC_MXP_LABEL_CMDLINE, IDC_MXP_LABEL_PATH, IDC_MXP_CMDLINE, IDC_MXP_PATH,
                   IDC_MXP_BROWSE})
        EnableDlgItem(id, installed);
}

void CConfigPage6::OnChanged() {
    if (m_bReady)
        SetModified();
}

void CConfigPage6::OnBrowse() {
    std::string path;
    if (!m_context.host.OpenFileName(this, GetDlgItemText(IDC_MXP_PATH),
                                     platform::LoadString(kProgramFilterString), path))
        return;
    SetDlgItemText(IDC_MXP_PATH, path);
    SetModified();
}

void CConfigPage6::OnInstall() {
    // The result goes straight into the settings, and OnReset does not restore MXPInstalled: an
    // installation remains recorded when the sheet is cancelled.
    m_context.config.MXPInstalled = ConfigureMxp(m_context.config, 1);
    // The installation found MXP where the path text may not say: keep what it found, or closing the
    // sheet would store a stale path beside the installed interface. The check boxes stay as shown.
    if (m_context.config.MXPInstalled == 1)
        SetDlgItemText(IDC_MXP_PATH, m_context.config.MxpPath.Text());
    // Runs after either outcome, so a failed installation leaves the preprocessor controls grey
    // and a successful one frees them without reopening the sheet.
    EnablePreprocessorControls();
}

bool CConfigPage6::OnApply() {
    // The member strings and switches are filled from the controls here. If the exchange fails,
    // none of the five settings has been changed.
    if (!UpdateData(true))
        return false;
    m_context.config.UsesMXP = m_UsesMXP;
    m_context.config.UsesMXPPost = m_UsesMXPPost;
    m_context.config.MxpPath = CTaggedString(m_strMxpPath);
    m_context.config.MxpCmdLine = CTaggedString(m_strCmdLine);
    m_context.config.MxpCmdLinePost = CTaggedString(m_strCmdLinePost);
    return true;
}

void CConfigPage6::OnReset() {
    m_context.config.UsesMXP = m_foundUsesMXP;
    m_context.config.UsesMXPPost = m_foundUsesMXPPost;
    m_context.config.MxpPath = m_foundMxpPath;
    m_context.config.MxpCmdLine = m_foundCmdLine;
    m_context.config.MxpCmdLinePost = m_foundCmdLinePost;
}

// Switches MXP off for both uses but still fills in the path found and the standard command lines,
// ready for when a box is ticked again. Only the controls change; the settings follow in OnApply.
void CConfigPage6::OnDefaults() {
    CheckDlgButton(IDC_MXP_USE_PRE, 0);
    CheckDlgButton(IDC_MXP_USE_POST, 0);
    SetDlgItemText(IDC_MXP_PATH, FindMxp().Text());
    SetDlgItemText(IDC_MXP_CMDLINE, platform::LoadString(kMxpCmdLineString));
    SetDlgItemText(IDC_MXP_CMDLINE_POST, platform::LoadString(kMxpCmdLinePostString));
    SetModified();
}

// --- CConfigSheet -----------------------------------------------------------------------------------

CConfigSheet::CConfigSheet(CProgramConfig& config, CConfigHost* host, QWidget* parent)
    : platform::CPropertySheet(platform::LoadString(kSheetCaptionString), parent, 0),
      m_context{config, host ? *host : m_defaultHost},
      m_Page1(m_context),
      m_Page2(m_context),
      m_Page3(m_context),
      m_Page4(m_context),
      m_Page5(m_context),
      m_Page6(m_context) {
    // The pages are members built from m_context, so m_context must be declared before them. A
    // null host means the sheet's own default host. The pages are added in the order of their
    // templates above: drawing, fluxes, messages, colours, folders, MXP.
    AddPage(m_Page1);
    AddPage(m_Page2);
    AddPage(m_Page3);
    AddPage(m_Page4);
    AddPage(m_Page5);
    AddPage(m_Page6);
}

CConfigSheet::~CConfigSheet() = default;
