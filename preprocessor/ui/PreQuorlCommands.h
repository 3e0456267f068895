#pragma once
// PreQuorl's commands: their ids, the command table (menu text and keys), the menus and the three tool
// bars as id lists (0 a separator). The prompts and tool tips are the string-table texts of the same
// ids. Who handles which command: the view its drawing, zoom, tool and option commands; the frame its
// bars; the application the file, help, folder and about commands (through the single-document
// layer). A command no one handles yet stays disabled.
#include <span>
#include <string>

#include "platform/qt/Commands.h"

namespace prequorl {

// Commands of PreQuorl's own (the framework's are in platform/qt/Commands.h).
inline constexpr unsigned ID_VIEW_ZOOM = 32769;
inline constexpr unsigned ID_VIEW_RESTORE_ZOOM = 32770;
inline constexpr unsigned ID_VIEW_GRID = 32772;
inline constexpr unsigned ID_VIEW_RULER = 32774;
inline constexpr unsigned ID_VIEW_AXES = 32775;
inline constexpr unsigned ID_VIEW_EDITBAR = 32776;
inline constexpr unsigned ID_LIBRARY_ELEMENT = 32778;
inline constexpr unsigned ID_TOOL_ERASER = 32784;
inline constexpr unsigned ID_TOOL_NODE = 32785;
inline constexpr unsigned ID_TOOL_ELEMENT = 32787;
inline constexpr unsigned ID_TOOL_POINT_FLUX = 32790;
inline constexpr unsigned ID_TOOL_SIDE_FLUX = 32791;
inline constexpr unsigned ID_TOOL_PRESCRIBED = 32794;
inline constexpr unsigned ID_TOOL_INITIAL = 32797;
inline constexpr unsigned ID_TOOL_CONVECTION = 32798;
inline constexpr unsigned ID_EDIT_PROBLEM = 32799;
inline constexpr unsigned ID_VIEW_REDRAW = 32804;
inline constexpr unsigned ID_LIBRARY_MATERIAL = 32805;
inline constexpr unsigned ID_OPTIONS_DRAWING = 32806;
inline constexpr unsigned ID_OPTIONS_COLORS = 32807;
inline constexpr unsigned ID_OPTIONS_FONT = 32808;
inline constexpr unsigned ID_TOOL_RENUMBER = 32812;
inline constexpr unsigned ID_AUX_HORIZONTAL = 32813;
inline constexpr unsigned ID_AUX_VERTICAL = 32814;
inline constexpr unsigned ID_AUX_LINE = 32815;
inline constexpr unsigned ID_AUX_CIRCLE = 32816;
inline constexpr unsigned ID_VIEW_TOOLSBAR = 32817;
inline constexpr unsigned ID_OPTIONS_FOLDERS = 32818;
inline constexpr unsigned ID_FILE_EXPORT_PICTURE = 32830;
inline constexpr unsigned ID_FILE_IMPORT_GMSH = 32832;
inline constexpr unsigned ID_TOOL_NAMED_BOUNDARIES = 32833;

// The framework's editing, pane and window keys: they have no command in PreQuorl and do nothing.
inline constexpr unsigned ID_EDIT_COPY = 57634;
inline constexpr unsigned ID_EDIT_CUT = 57635;
inline constexpr unsigned ID_EDIT_PASTE = 57637;
inline constexpr unsigned ID_EDIT_UNDO = 57643;
inline constexpr unsigned ID_WINDOW_CASCADE = 57650;
inline constexpr unsigned ID_WINDOW_TILE_HORZ = 57651;
inline constexpr unsigned ID_NEXT_PANE = 57680;
inline constexpr unsigned ID_PREV_PANE = 57681;

std::span<const platform::CommandDef> CommandTable();

// One pull-down menu of the menu bar: its title and entries; an entry that opens a submenu is a
// submenu id (kSubmenu + index into Submenus()).
inline constexpr unsigned kSubmenu = 0x80000000u;
inline constexpr unsigned kRecentFiles = 0x40000000u;  // where the four recent files stand
struct MenuDef {
    const char* title;
    std::span<const unsigned> entries;
};
std::span<const MenuDef> Menus();
std::span<const MenuDef> Submenus();

// The keys that have no menu entry (help, context help, editing, panes, windows).
std::span<const unsigned> KeyOnlyCommands();

// The tool bars' buttons in order; the edit bar's first two entries are its lists (ids 102 and 101).
std::span<const unsigned> ButtonBarIds();  // resource 2
std::span<const unsigned> EditBarIds();    // resource 126
std::span<const unsigned> ToolsBarIds();   // resource 128

// The 18 x 18 button pictures, registered under platform::ToolBarPictureId of their commands.
void RegisterToolBarPictures();

}  // namespace prequorl
