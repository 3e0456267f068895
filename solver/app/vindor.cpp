// vindor: runs the batch solver in the current folder from its name file "Vindor.tmp" (project file,
// listing, mesh file and results file, one per line). Exit status 0 when every problem ran to its
// end, 1 when the run stopped; the reason is in the listing and on the standard error.
#include "solver/Vindor.h"

#include <cstdio>
#include <string>

int main(int argc, char** /*argv*/) {
    if (argc > 1) {
        std::fputs("uso: vindor   (resuelve los problemas nombrados en Vindor.tmp de la carpeta actual)\n",
                   stderr);
        return 2;
    }
    if (vindor::VindorMain()) {
        return 0;
    }
    std::string reason = vindor::VindorStopText();
    std::fprintf(stderr, "vindor: %s\n", reason.c_str());
    return 1;
}
