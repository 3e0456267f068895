/*
 * Holds the program's commands, menus and tool bars as constant tables and hands them out as
 * spans. The menus and bars are lists of ids only; a command's text and keys stand once, in
 * kCommands, and are matched by id. A command shown in several places therefore appears in several
 * lists but has one row. In the lists some values are not commands: 0 is a separator, and the
 * menus also use kRecentFiles and kSubmenu plus an index.
 */
#include "preprocessor/ui/PreQuorlCommands.h"

namespace prequorl {
namespace {

using namespace platform;

// The menu texts stand as the menus have always shown them; the two library keys show "Ctrl." in
// the menu, so their texts carry the shown key after the tab.
constexpr CommandDef kCommands[] = {
    // &Archivo
    {ID_FILE_NEW, "&Nuevo", "Ctrl+N"},
    {ID_FILE_OPEN, "&Abrir...", "Ctrl+A"},
    {ID_FILE_SAVE, "&Guardar", "Ctrl+G"},
    {ID_FILE_SAVE_AS, "Guardar c&omo...", nullptr},
    {ID_FILE_IMPORT_GMSH, "Importar malla de &Gmsh...", nullptr},
    {ID_FILE_PRINT, "Im&primir...", "Ctrl+P"},
    {ID_FILE_PRINT_PREVIEW, "Presentación pre&liminar", nullptr},
    {ID_FILE_PRINT_SETUP, "&Especificar impresora", nullptr},
    {ID_FILE_EXPORT_PICTURE, "E&xportar imagen...", nullptr},
    {ID_FILE_SEND_MAIL, "En&viar", nullptr},
    {ID_FILE_MRU_FILE1, "Archivo reciente", nullptr},
    {ID_FILE_MRU_FILE1 + 1, "Archivo reciente", nullptr},
    {ID_FILE_MRU_FILE1 + 2, "Archivo reciente", nullptr},
    {ID_FILE_MRU_FILE1 + 3, "Archivo reciente", nullptr},
    {ID_APP_EXIT, "&Salir", "Alt+F4"},
    // &Edición
    {ID_EDIT_PROBLEM, "&Problema", nullptr},
    {ID_AUX_LINE, "&Linea", nullptr},
    {ID_AUX_HORIZONTAL, "&Horizontal", nullptr},
    {ID_AUX_VERTICAL, "&Vertical", nullptr},
    {ID_AUX_CIRCLE, "&Círculo", nullptr},
    // &Ver
    {ID_VIEW_TOOLBAR, "&Barra de botones", nullptr},
    {ID_VIEW_EDITBAR, "Barra de e&dición", nullptr},
    {ID_VIEW_TOOLSBAR, "Barra de &herramientas", nullptr},
    {ID_VIEW_STATUS_BAR, "&Linea de estado", nullptr},
    {ID_VIEW_ZOOM, "&Zoom", nullptr},
    {ID_VIEW_RESTORE_ZOOM, "&Restaurar Zoom", nullptr},
    {ID_VIEW_REDRAW, "Redib&ujar", "Ctrl+R"},
    {ID_VIEW_AXES, "&Ejes", nullptr},
    {ID_VIEW_GRID, "Re&jilla", nullptr},
    {ID_VIEW_RULER, "Re&gla", nullptr},
    // &Biblioteca
    {ID_LIBRARY_ELEMENT, "&Elemento\tCtrl.+E", "Ctrl+E"},
    {ID_LIBRARY_MATERIAL, "&Material\tCtrl.+M", "Ctrl+M"},
    // &Herramientas
    {ID_TOOL_ERASER, "&Borrador", nullptr},
    {ID_TOOL_NODE, "&Nodo", nullptr},
    {ID_TOOL_ELEMENT, "&Elemento", nullptr},
    {ID_TOOL_POINT_FLUX, "&Puntual", nullptr},
    {ID_TOOL_SIDE_FLUX, "Flujo y temperatura en &lado", nullptr},
    {ID_TOOL_PRESCRIBED, "Temperatura &Prescrita", nullptr},
    {ID_TOOL_INITIAL, "Temperatura &Inicial", nullptr},
    {ID_TOOL_CONVECTION, "&Convección/Radiación", nullptr},
    {ID_TOOL_NAMED_BOUNDARIES, "Contornos de la &malla...", nullptr},
    {ID_TOOL_RENUMBER, "&Renumeración", nullptr},
    // &Opciones
    {ID_OPTIONS_DRAWING, "&Dibujo", nullptr},
    {ID_OPTIONS_COLORS, "&Colores", nullptr},
    {ID_OPTIONS_FONT, "&Fuente", nullptr},
    {ID_OPTIONS_FOLDERS, "C&arpetas", nullptr},
    // Ay&uda
    {ID_HELP_INDEX, "&Indice", nullptr},
    {ID_DEFAULT_HELP, nullptr, nullptr},
    {ID_HELP_USING, "&Uso de la ayuda", nullptr},
    {ID_APP_ABOUT, "&Acerca del preproceso...", nullptr},
    // Keys only
    {ID_HELP, nullptr, "F1"},
    {ID_CONTEXT_HELP, nullptr, "Shift+F1"},
    {ID_EDIT_COPY, nullptr, "Ctrl+C", "Ctrl+Insert"},
    {ID_EDIT_PASTE, nullptr, "Ctrl+V", "Shift+Insert"},
    {ID_EDIT_CUT, nullptr, "Ctrl+X", "Shift+Delete"},
    {ID_EDIT_UNDO, nullptr, "Ctrl+Z", "Alt+Backspace"},
    {ID_NEXT_PANE, nullptr, "F6"},
    {ID_PREV_PANE, nullptr, "Shift+F6"},
    {ID_WINDOW_TILE_HORZ, nullptr, "Shift+F4"},
    {ID_WINDOW_CASCADE, nullptr, "Shift+F5"},
};

// kRecentFiles is a single entry marking a place, while kCommands has four rows for the files
// themselves, ID_FILE_MRU_FILE1 to ID_FILE_MRU_FILE1 + 3.
constexpr unsigned kFileMenu[] = {ID_FILE_NEW,
                                  ID_FILE_OPEN,
                                  ID_FILE_SAVE,
                                  ID_FILE_SAVE_AS,
                                  ID_FILE_IMPORT_GMSH,
                                  0,
                                  ID_FILE_PRINT,
                                  ID_FILE_PRINT_PREVIEW,
                                  ID_FILE_PRINT_SETUP,
                                  0,
                                  ID_FILE_EXPORT_PICTURE,
                                  0,
                                  ID_FILE_SEND_MAIL,
                                  0,
                                  kRecentFiles,
                                  0,
                                  ID_APP_EXIT};
// kSubmenu + 0 is 0x80000000, which opens the first submenu, "&Auxiliares". The high bit keeps
// even index 0 apart from the separator value 0.
constexpr unsigned kEditMenu[] = {ID_EDIT_PROBLEM, kSubmenu + 0};
// The six commands after the first separator also have buttons in kButtonBar; the four before it
// have none.
constexpr unsigned kViewMenu[] = {ID_VIEW_TOOLBAR,
                                  ID_VIEW_EDITBAR,
                                  ID_VIEW_TOOLSBAR,
                                  ID_VIEW_STATUS_BAR,
                                  0,
                                  ID_VIEW_ZOOM,
                                  ID_VIEW_RESTORE_ZOOM,
                                  ID_VIEW_REDRAW,
                                  0,
                                  ID_VIEW_AXES,
                                  ID_VIEW_GRID,
                                  ID_VIEW_RULER};
// The key shown for these two is part of the menu text, so a change of key must be made in both
// the text and the key column of kCommands.
constexpr unsigned kLibraryMenu[] = {ID_LIBRARY_ELEMENT, ID_LIBRARY_MATERIAL};
// kSubmenu + 1 opens "&Flujos" and kSubmenu + 2 opens "C&ontorno", each standing between
// separators.
constexpr unsigned kToolsMenu[] = {
    ID_TOOL_ERASER, ID_TOOL_NODE, ID_TOOL_ELEMENT, 0, kSubmenu + 1, 0, kSubmenu + 2, 0, ID_TOOL_RENUMBER};
// These four have neither a key nor a button, so this menu is their only place in the tables.
constexpr unsigned kOptionsMenu[] = {ID_OPTIONS_DRAWING, ID_OPTIONS_COLORS, ID_OPTIONS_FONT,
                                     ID_OPTIONS_FOLDERS};
// ID_DEFAULT_HELP is left out here, as it has no text to show; it is listed in kKeyOnly instead.
constexpr unsigned kHelpMenu[] = {ID_HELP_INDEX, ID_HELP_USING, 0, ID_APP_ABOUT};

// The same four commands, in the same order, make up kToolsBar, which adds separators.
constexpr unsigned kAuxiliaries[] = {ID_AUX_LINE, ID_AUX_HORIZONTAL, ID_AUX_VERTICAL, ID_AUX_CIRCLE};
constexpr unsigned kFluxes[] = {ID_TOOL_POINT_FLUX, ID_TOOL_SIDE_FLUX};
// The first three also have buttons in the edit bar; ID_TOOL_NAMED_BOUNDARIES is reached from this
// submenu alone.
constexpr unsigned kBoundary[] = {ID_TOOL_PRESCRIBED, ID_TOOL_INITIAL, ID_TOOL_CONVECTION, 0,
                                  ID_TOOL_NAMED_BOUNDARIES};

// The order here is the order of the span that Menus() returns. The letters after & are A, E, V,
// B, H, O and U; a new title needs one that is still free, or two menus would share a mnemonic.
constexpr MenuDef kMenus[] = {
    {"&Archivo", kFileMenu},       {"&Edición", kEditMenu},       {"&Ver", kViewMenu},
    {"&Biblioteca", kLibraryMenu}, {"&Herramientas", kToolsMenu}, {"&Opciones", kOptionsMenu},
    {"Ay&uda", kHelpMenu},
};
// The position is what kSubmenu + n refers to: 0 is used by kEditMenu, 1 and 2 by kToolsMenu. A
// new submenu belongs at the end, since one put in front would shift the others and make those
// entries open the wrong submenu.
constexpr MenuDef kSubmenus[] = {
    {"&Auxiliares", kAuxiliaries}, {"&Flujos", kFluxes}, {"C&ontorno", kBoundary}};

// These are exactly the commands whose menu text is null in kCommands, so a new row without a text
// belongs here too. ID_DEFAULT_HELP has no key either.
constexpr unsigned kKeyOnly[] = {
    ID_HELP,      ID_CONTEXT_HELP, ID_EDIT_COPY,        ID_EDIT_PASTE,     ID_EDIT_CUT,    ID_EDIT_UNDO,
    ID_NEXT_PANE, ID_PREV_PANE,    ID_WINDOW_TILE_HORZ, ID_WINDOW_CASCADE, ID_DEFAULT_HELP};

// Each button here also has a menu entry except ID_CONTEXT_HELP, which has only its key besides.
// The 17 entries are 13 buttons and 4 separators.
constexpr unsigned kButtonBar[] = {ID_FILE_NEW,
                                   ID_FILE_OPEN,
                                   ID_FILE_SAVE,
                                   0,
                                   ID_FILE_PRINT,
                                   ID_FILE_PRINT_PREVIEW,
                                   0,
                                   ID_VIEW_ZOOM,
                                   ID_VIEW_RESTORE_ZOOM,
                                   ID_VIEW_REDRAW,
                                   0,
                                   ID_VIEW_AXES,
                                   ID_VIEW_GRID,
                                   ID_VIEW_RULER,
                                   0,
                                   ID_HELP_INDEX,
                                   ID_CONTEXT_HELP};
// 102 and 101 have no row in kCommands, so code that looks up each entry there must deal with the
// first two separately. The eight buttons that follow repeat commands of the "&Herramientas" menu
// and its submenus.
constexpr unsigned kEditBar[] = {102,
                                 101,
                                 0,
                                 ID_TOOL_NODE,
                                 ID_TOOL_ELEMENT,
                                 0,
                                 ID_TOOL_POINT_FLUX,
                                 ID_TOOL_SIDE_FLUX,
                                 0,
                                 ID_TOOL_PRESCRIBED,
                                 ID_TOOL_INITIAL,
                                 ID_TOOL_CONVECTION,
                                 0,
                                 ID_TOOL_ERASER};
constexpr unsigned kToolsBar[] = {ID_AUX_LINE, 0, ID_AUX_HORIZONTAL, ID_AUX_VERTICAL, 0, ID_AUX_CIRCLE};

}  // namespace

// The spans refer to constant arrays with static storage, so they stay valid for the whole run and
// callers need no copy. Their lengths come from the arrays, so a new entry needs no count changed.
std::span<const CommandDef> CommandTable() { return kCommands; }
std::span<const MenuDef> Menus() { return kMenus; }
std::span<const MenuDef> Submenus() { return kSubmenus; }
std::span<const unsigned> KeyOnlyCommands() { return kKeyOnly; }
// For this list and the next two, size() counts the separators as well, so it is not the number of
// buttons: kToolsBar has six entries but four buttons.
std::span<const unsigned> ButtonBarIds() { return kButtonBar; }
std::span<const unsigned> EditBarIds() { return kEditBar; }
std::span<const unsigned> ToolsBarIds() { return kToolsBar; }

}  // namespace prequorl
