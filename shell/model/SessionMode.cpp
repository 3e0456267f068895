/*
 * Reads the mode from the installed host, else from the store, turning every value but 1 into 0.
 */
#include "shell/model/SessionMode.h"

#include "platform/Settings.h"
#include "shell/model/ProgramConfig.h"
#include "shell/model/StartupHost.h"

int SessionResolucio() {
    if (CStartupHost* host = StartupHost())
        return host->Config().Resolucio == 1 ? 1 : 0;
    return platform::Settings().GetInt("Resolucio", 0) == 1 ? 1 : 0;
}
