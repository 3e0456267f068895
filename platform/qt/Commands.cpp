/*
 * Carries a command id from a menu entry, shortcut or toolbar button to the handler that runs it,
 * and brings the command's state back. CommandManager keeps one QAction per id and shares it
 * between menus and toolbars; a triggered action goes through CommandRouter, which asks the
 * targets in turn. State is pulled rather than pushed: Apply asks the router for a CmdUI and
 * copies it onto the action, before a menu shows or from the idle timer.
 */
#include "platform/qt/Commands.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QTimer>
#include <QToolBar>

#include "platform/StringTable.h"
#include "platform/qt/Bitmaps.h"

namespace platform {
namespace {

// Action writes this property and CommandIdOf reads it back; an action without it counts as id 0,
// which Apply skips.
constexpr const char* kIdProperty = "commandId";

struct KeyName {
    const char* spanish;
    const char* qt;
};
// Matched byte for byte by QtAccelerator, so the accented names must have the same encoding as the
// accelerators in the command tables.
constexpr KeyName kKeyNames[] = {
    {"Fin", "End"},    {"Inicio", "Home"},  {"Supr", "Del"},
    {"RePág", "PgUp"}, {"AvPág", "PgDown"}, {"Mayús", "Shift"},
};

}  // namespace

// --- Targets and routing ----------------------------------------------------------------------------

void CommandTarget::OnCommand(unsigned id, std::function<void()> handler) {
    // Registering an id again replaces its earlier handler.
    m_handlers[id] = std::move(handler);
}

void CommandTarget::OnUpdateCommand(unsigned id, std::function<void(CmdUI&)> handler) {
    m_updates[id] = std::move(handler);
}

bool CommandTarget::OnCmdMsg(unsigned id) {
    const auto it = m_handlers.find(id);
    if (it == m_handlers.end())
        return false;
    // A copy: the handler may replace the target's handlers (or the target) while it runs.
    const std::function<void()> handler = it->second;
    handler();
    return true;
}

// An update handler takes precedence over a command handler of the same id. When false is returned
// ui is unchanged, so the router can pass the same object to the next target.
bool CommandTarget::OnUpdateCmdMsg(CmdUI& ui) {
    const auto it = m_updates.find(ui.m_nID);
    if (it != m_updates.end()) {
        it->second(ui);
        return true;
    }
    if (m_handlers.count(ui.m_nID)) {
        ui.Enable(true);
        return true;
    }
    return false;
}

bool CommandRouter::Execute(unsigned id) const {
    // The chain is asked for anew at each command, so it follows the active view. Nothing of it is
    // used once a handler has run.
    for (CommandTarget* target : m_chain())
        if (target && target->OnCmdMsg(id))
            return true;
    return false;
}

CmdUI CommandRouter::Update(unsigned id) const {
    CmdUI ui(id);
    for (CommandTarget* target : m_chain())
        if (target && target->OnUpdateCmdMsg(ui))
            return ui;
    ui.Enable(false);
    return ui;
}

// --- Texts ------------------------------------------------------------------------------------------

std::string CommandPrompt(unsigned id) {
    const std::string text = LoadString(id);
    // Without a line break find gives npos, and substr then returns the whole text.
    return text.substr(0, text.find('\n'));
}

std::string CommandTooltip(unsigned id) {
    const std::string text = LoadString(id);
    const size_t newline = text.find('\n');
    return newline == std::string::npos ? std::string() : text.substr(newline + 1);
}

std::string QtAccelerator(const char* accelerator) {
    if (!accelerator)
        return {};
    std::string keys = accelerator;
    for (const KeyName& name : kKeyNames) {
        const std::string spanish = name.spanish;
        for (size_t at = keys.find(spanish); at != std::string::npos; at = keys.find(spanish, at + 1)) {
            // Only a whole part between '+' signs is replaced: in "Ctrl+Fin" the name is found at
            // 5, after a '+', and ends at 8, the end of the text, which gives "Ctrl+End". A longer
            // word that merely contains "Fin" stays as it is.
            const bool startsKey = at == 0 || keys[at - 1] == '+';
            const bool endsKey = at + spanish.size() == keys.size() || keys[at + spanish.size()] == '+';
            if (startsKey && endsKey)
                keys.replace(at, spanish.size(), name.qt);
        }
    }
    return keys;
}

unsigned CommandIdOf(const QAction* action) { return action ? action->property(kIdProperty).toUInt() : 0; }

// --- Actions, menus and toolbars ------------------------------------------------------------------

CommandManager::CommandManager(std::span<const CommandDef> table, const CommandRouter& router,
                               QObject* parent)
    : QObject(parent), m_table(table), m_router(router) {}

CommandManager::~CommandManager() = default;

const CommandDef* CommandManager::Find(unsigned id) const {
    for (const CommandDef& def : m_table)
        if (def.id == id)
            return &def;
    return nullptr;
}

QAction* CommandManager::Action(unsigned id) {
    // The QPointer turns null when something else deletes the action; a new one is then made in
    // its place.
    if (auto it = m_actions.find(id); it != m_actions.end() && it->second)
        return it->second;
    auto* action = new QAction(this);
    action->setProperty(kIdProperty, id);
    const CommandDef* def = Find(id);
    const std::string tooltip = CommandTooltip(id);
    // The tooltip stands in when the id is not in the table or its entry has no menu text.
    action->setText(QString::fromUtf8(def && def->menuText ? def->menuText : tooltip.c_str()));
    QList<QKeySequence> keys;
    for (const char* key : {def ? def->accelerator : nullptr, def ? def->alternate : nullptr})
        if (key)
            keys.append(QKeySequence(QString::fromStdString(QtAccelerator(key))));
    action->setShortcuts(keys);
    action->setStatusTip(QString::fromStdString(CommandPrompt(id)));
    action->setToolTip(QString::fromStdString(tooltip));
    if (HasBitmap(ToolBarPictureId(id)))
        action->setIcon(QIcon(QPixmap::fromImage(LoadBitmap(ToolBarPictureId(id)))));
    connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
    m_actions[id] = action;
    return action;
}

void CommandManager::AddEntries(QMenu* menu, std::span<const unsigned> ids) {
    for (unsigned id : ids) {
        if (id == 0)
            menu->addSeparator();
        else
            menu->addAction(Action(id));
    }
}

QMenu* CommandManager::AddMenu(QMenuBar* bar, const std::string& title, std::span<const unsigned> ids) {
    QMenu* menu = bar->addMenu(QString::fromStdString(title));
    AddEntries(menu, ids);
    // The entries are read when the menu opens, so those added later are updated too.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
    return menu;
}

QMenu* CommandManager::AddSubmenu(QMenu* parent, const std::string& title, std::span<const unsigned> ids) {
    QMenu* menu = parent->addMenu(QString::fromStdString(title));
    AddEntries(menu, ids);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
    return menu;
}

void CommandManager::AddButtons(QToolBar* toolBar, std::span<const unsigned> ids) {
    for (unsigned id : ids) {
        if (id == 0)
            toolBar->addSeparator();
        else
            toolBar->addAction(Action(id));
    }
}

void CommandManager::Apply(QAction* action) {
    const unsigned id = CommandIdOf(action);
    // Separators and submenu entries carry no id and keep their state.
    if (id == 0)
        return;
    const CmdUI ui = m_router.Update(id);
    action->setEnabled(ui.m_bEnabled);
    if (ui.m_nCheck >= 0) {
        action->setCheckable(true);
        action->setChecked(ui.m_nCheck != 0);
    } else if (action->isCheckable()) {
        // An update that says nothing about a check clears an earlier one but leaves the action
        // checkable. An action never given a check stays uncheckable.
        action->setChecked(false);
    }
}

void CommandManager::UpdateAll() {
    for (auto& [id, action] : m_actions)
        if (action)
            Apply(action);
}

void CommandManager::UpdateMenu(QMenu* menu) {
    for (QAction* action : menu->actions()) Apply(action);
}

void CommandManager::StartIdleUpdates(int intervalMs) {
    // Later calls restart the same timer with the new interval, so UpdateAll is connected only
    // once.
    if (!m_idle) {
        m_idle = new QTimer(this);
        connect(m_idle, &QTimer::timeout, this, &CommandManager::UpdateAll);
    }
    m_idle->start(intervalMs);
}

}  // namespace platform
