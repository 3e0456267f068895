// Lists the help contexts that the sources linked into it register (platform/qt/HelpContexts.h), one
// line each: "context N WHAT". Built once per program, with that program's window libraries linked
// whole so that every dialog source's registration is in; the help's tests read its output.
#include <cstdio>

#include "platform/qt/HelpContexts.h"

int main() {
    for (const platform::HelpContextEntry& entry : platform::RegisteredHelpContexts())
        std::printf("context %s %u %s\n", platform::HelpProgramKey(entry.program), entry.context,
                    entry.what.c_str());
    return 0;
}
