#pragma once
// Sending a saved file by e-mail: the desktop's mail command (xdg-email) opens a new message with the
// file attached. The command is started detached with an argument list, never through a shell, so a
// file name with blanks or quotes reaches it whole. Without a mail command the programs disable
// their "Enviar" entry.
#include <functional>
#include <string>
#include <vector>

namespace platform {

// True when the desktop has a mail command.
bool CanSendMail();
// Opens a message with path attached; false when the command could not be started (or path is empty).
bool SendFileByMail(const std::string& path);

// How the mail command is started (tests install a recorder; an empty function restores the real
// start): program, arguments; true when it started.
using MailStarter =
    std::function<bool(const std::string& program, const std::vector<std::string>& arguments)>;
void SetMailStarter(MailStarter starter);

}  // namespace platform
