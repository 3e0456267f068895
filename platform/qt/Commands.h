#pragma once
// Commands by id, as the programs' menus, accelerators and toolbars send them. A program describes
// its commands in one table (id, menu text with "&" mnemonics, accelerator); the status prompt and
// the tooltip are the string-table text of the same id, "prompt\ntooltip". Handlers are registered
// by id on command targets; a command goes to the targets in the order the program's router gives
// (active view, document, frame, application) and the first target with a handler takes it. A menu
// text may carry its own accelerator text after a tab ("&Elemento\tCtrl.+E"): the menu then shows
// that text instead of the key's name. Before
// a menu shows, and on idle for the toolbars, every command's update handler runs and sets the
// command enabled or not and checked or not; a command that no target handles is disabled.
// docs/commands.md shows a worked example.
#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QTimer;
class QToolBar;

namespace platform {

// The framework's standard command ids that the programs use.
inline constexpr unsigned ID_FILE_NEW = 57600;
inline constexpr unsigned ID_FILE_OPEN = 57601;
inline constexpr unsigned ID_FILE_CLOSE = 57602;
inline constexpr unsigned ID_FILE_SAVE = 57603;
inline constexpr unsigned ID_FILE_SAVE_AS = 57604;
inline constexpr unsigned ID_FILE_PRINT_SETUP = 57606;
inline constexpr unsigned ID_FILE_PRINT = 57607;
inline constexpr unsigned ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr unsigned ID_FILE_SEND_MAIL = 57612;
inline constexpr unsigned ID_FILE_MRU_FILE1 = 57616;  // ... + 3 for a list of four
inline constexpr unsigned ID_APP_ABOUT = 57664;
inline constexpr unsigned ID_APP_EXIT = 57665;
inline constexpr unsigned ID_HELP_INDEX = 57666;
inline constexpr unsigned ID_HELP_USING = 57668;
inline constexpr unsigned ID_CONTEXT_HELP = 57669;
inline constexpr unsigned ID_HELP = 57670;
inline constexpr unsigned ID_DEFAULT_HELP = 57671;
inline constexpr unsigned ID_VIEW_TOOLBAR = 59392;
inline constexpr unsigned ID_VIEW_STATUS_BAR = 59393;

// One command of a program's table.
struct CommandDef {
    unsigned id;
    const char* menuText;             // the entry's text with "&" before the mnemonic; nullptr for none
    const char* accelerator;          // as the menu shows it ("Ctrl+N", "Ctrl+Fin"); nullptr for none
    const char* alternate = nullptr;  // a second key for the same command ("Ctrl+Insert"); nullptr for none
};

// What an update handler sets: the state the command's menu entry and buttons take.
class CmdUI {
public:
    explicit CmdUI(unsigned id) : m_nID(id) {}
    void Enable(bool on = true) { m_bEnabled = on; }
    // 0 clear, 1 checked.
    void SetCheck(int check = 1) { m_nCheck = check; }

    unsigned m_nID;
    bool m_bEnabled = true;
    int m_nCheck = -1;  // -1: the handler said nothing about a check mark
};

// An object that takes commands: the original's message map, filled in the constructor.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;

    // Runs the handler of id; false when this target has none.
    bool OnCmdMsg(unsigned id);
    // Runs the update handler of id; false when this target has none. A target with only a command
    // handler answers true with the command enabled.
    bool OnUpdateCmdMsg(CmdUI& ui);

protected:
    void OnCommand(unsigned id, std::function<void()> handler);
    void OnUpdateCommand(unsigned id, std::function<void(CmdUI&)> handler);
    template <class T>
    void OnCommand(unsigned id, void (T::*handler)()) {
        OnCommand(id, [this, handler] { (static_cast<T*>(this)->*handler)(); });
    }
    template <class T>
    void OnUpdateCommand(unsigned id, void (T::*handler)(CmdUI&)) {
        OnUpdateCommand(id, [this, handler](CmdUI& ui) { (static_cast<T*>(this)->*handler)(ui); });
    }

private:
    std::map<unsigned, std::function<void()>> m_handlers;
    std::map<unsigned, std::function<void(CmdUI&)>> m_updates;
};

// The program's routing order: a function that lists the targets now (nulls are skipped).
class CommandRouter {
public:
    using Chain = std::function<std::vector<CommandTarget*>()>;
    explicit CommandRouter(Chain chain) : m_chain(std::move(chain)) {}

    // The first target with a handler runs it; false when none has one.
    bool Execute(unsigned id) const;
    // The command's state: the first target with an update handler (or a command handler) decides;
    // disabled when no target handles the command.
    CmdUI Update(unsigned id) const;

private:
    Chain m_chain;
};

// The status prompt and the tooltip of a command: the two lines of its string-table text (a text
// without a line break is the prompt alone).
std::string CommandPrompt(unsigned id);
std::string CommandTooltip(unsigned id);
// Qt's key sequence for an accelerator as the menus show it; Spanish key names are understood
// ("Fin", "Inicio", "Supr", "RePág", "AvPág").
std::string QtAccelerator(const char* accelerator);

// The actions of a program's commands, their menus and toolbars. Each action carries its id as its
// data ("commandId" property) and its text, shortcut, status tip and tooltip from the table.
class CommandManager : public QObject {
    Q_OBJECT
public:
    // table must be static data; router must outlive the manager.
    CommandManager(std::span<const CommandDef> table, const CommandRouter& router, QObject* parent = nullptr);
    ~CommandManager() override;

    // The action of id, made on first use (an id outside the table gets its prompt's tooltip as text).
    QAction* Action(unsigned id);
    const CommandDef* Find(unsigned id) const;

    // A menu of the ids in order; 0 is a separator. The menu's entries are updated before it shows.
    QMenu* AddMenu(QMenuBar* bar, const std::string& title, std::span<const unsigned> ids);
    // The same as a submenu of parent, added after parent's entries so far.
    QMenu* AddSubmenu(QMenu* parent, const std::string& title, std::span<const unsigned> ids);
    void AddEntries(QMenu* menu, std::span<const unsigned> ids);
    // Buttons of the ids in order, 0 a separator; a button shows the picture registered under
    // ToolBarPictureId(id) when there is one, else its tooltip.
    void AddButtons(QToolBar* toolBar, std::span<const unsigned> ids);

    // Runs the update handlers of every action made so far (the idle update), or of one menu.
    void UpdateAll();
    void UpdateMenu(QMenu* menu);
    // Starts the idle update: a repeating timer of intervalMs (the tests call UpdateAll instead).
    void StartIdleUpdates(int intervalMs);

    // What a triggered action does.
    bool Execute(unsigned id) { return m_router.Execute(id); }

private:
    void Apply(QAction* action);

    std::span<const CommandDef> m_table;
    const CommandRouter& m_router;
    std::map<unsigned, QPointer<QAction>> m_actions;
    QTimer* m_idle = nullptr;
};

// The picture id of a command's toolbar button (Bitmaps.h): apart from the dialogs' pictures, as
// the original kept a toolbar's pictures in one strip of its own.
constexpr int ToolBarPictureId(unsigned commandId) { return 0x10000000 + static_cast<int>(commandId); }

// The id an action stands for (0 for an action not made by a CommandManager).
unsigned CommandIdOf(const QAction* action);

}  // namespace platform
