/*
 * Reads Resolucio from the startup host's configuration, or from the settings when there is no
 * host; values other than 1 become 0.
 */
#include "shell/SessionMode.h"

#include "platform/Settings.h"
#include "shell/ProgramConfig.h"
#include "shell/StartupHost.h"

int SessionResolucio() {
    if (CStartupHost* host = StartupHost())
        return host->Config().Resolucio == 1 ? 1 : 0;
    return platform::Settings().GetInt("Resolucio", 0) == 1 ? 1 : 0;
}
