/*
 * Holds one unowned host pointer for the whole program, null until installed.
 */
#include "shell/model/StartupHost.h"

namespace {
CStartupHost* g_host = nullptr;
}

void SetStartupHost(CStartupHost* host) { g_host = host; }

CStartupHost* StartupHost() { return g_host; }
