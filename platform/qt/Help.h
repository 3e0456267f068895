#pragma once
// The programs' help: one Qt Help file (ayuda.qch) shared by the three programs, shown in a help
// window of each program's own (platform/qt/HelpWindow.h). A help context is a number: the topic it
// opens is the one registered in the file under the keyword id "<program>.<number>" (quorl.131181,
// prequorl.131173 ...), where the program is the one set by SetHelpProgram.
//
// The file is looked for beside the program (a build's), then in the installation's data folder
// (<prefix>/bin/../share/quorl). It is never written: the help's collection and its full-text search
// index are kept in the user's cache folder ($XDG_CACHE_HOME/quorl/ayuda). Without a file the user is
// told so, with the places that were looked at.
#include <string>
#include <vector>

#include "platform/qt/HelpContexts.h"

class QWidget;

namespace platform {

class HelpWindow;

// The program whose contexts the help opens (Quorl unless set).
void SetHelpProgram(HelpProgram program);
HelpProgram CurrentHelpProgram();

// The places the help file is looked for, in order.
std::vector<std::string> HelpFilePlaces();
// The first of them that holds the file; empty when none does.
std::string FindHelpFile();
// A file of a test's own in place of the places above; an empty path restores them.
void SetHelpFile(const std::string& path);

// Opens the help window at the topic of context; without a topic for it, at the program's contents
// with the context named in the window's status line. False, after saying so in a message box, when
// no help file is installed.
bool ShowHelpContext(unsigned context);
// The Help menu's commands and keys: index (ID_HELP_INDEX, ID_DEFAULT_HELP), use of help
// (ID_HELP_USING: the help's own page on it), F1 (ID_HELP) and context help (ID_CONTEXT_HELP); false
// for another id.
bool RunHelpCommand(unsigned commandId);
// Opens the help window at its page on how the help is used (F1 in the help window too).
bool ShowHelpUsing();
// Opens the help window at the program's contents (the Help menu's index).
bool ShowHelpContents();
// F1: the topic of the window that has the focus (its "helpContext", or its nearest parent's), or of
// the highlighted command when a menu is open.
bool ShowHelpForFocus();
// The same for the window at (a key's receiver).
bool ShowHelpAt(QWidget* at);
// Shift+F1: the cursor becomes a question mark and the next click opens the topic of what it lands on
// (a menu command or tool button: 0x10000 plus its command id; a window: its context); Esc or a
// click on nothing with a topic leaves the mode.
void StartContextHelp();
bool InContextHelp();
// Lets F1 reach the help where no command takes it (an open menu, a dialog) and takes the click of
// context-help mode; installed once by each program's application.
void InstallHelpKeys();

// The help window, once a help request has made it (tests); nullptr before.
HelpWindow* CurrentHelpWindow();
// Closes the help window and lets its engine go (tests, and the programs at their end).
void CloseHelp();

// String-table ids of the help's texts (ids that no program uses for a text of its own).
inline constexpr unsigned kHelpNotFoundPlaces = 0xF1E9;  // "Se ha buscado en:"
inline constexpr unsigned kHelpNoTopic = 0xF1EA;         // "Sin tema para el contexto"
inline constexpr unsigned kHelpFoundPages = 0xF1EB;      // "Páginas encontradas:"
inline constexpr unsigned kHelpNothingFound = 0xF1EC;    // "No se ha encontrado ninguna página."
inline constexpr unsigned kHelpIndexing = 0xF1ED;        // "Preparando la búsqueda..."
inline constexpr unsigned kHelpSearchLabel = 0xF1EE;     // "Palabras que se buscan en todas las páginas:"
inline constexpr unsigned kHelpIndexLabel = 0xF1EF;      // "Escriba el principio de la palabra:"
inline constexpr unsigned kHelpTitle = 0xF1F0;           // "Ayuda"
inline constexpr unsigned kHelpContents = 0xF1F1;        // "Contenido"
inline constexpr unsigned kHelpIndex = 0xF1F2;           // "Índice"
inline constexpr unsigned kHelpSearch = 0xF1F3;          // "Buscar"
inline constexpr unsigned kHelpBack = 0xF1F4;            // "Atrás"
inline constexpr unsigned kHelpForward = 0xF1F5;         // "Adelante"
inline constexpr unsigned kHelpHome = 0xF1F6;            // "Inicio"
inline constexpr unsigned kHelpLarger = 0xF1F7;          // "Letra mayor"
inline constexpr unsigned kHelpSmaller = 0xF1F8;         // "Letra menor"
// The message shown when no help file is installed (PreQuorl shows its "unexpected file format"
// under 0xF120).
inline constexpr unsigned kNoHelpText = 0xF1FF;

}  // namespace platform
