#pragma once
// The batch solver run as its own program (`vindor`, its path given by the build as QUORL_VINDOR) on
// a project file in a folder, and the tables of its listing read back. Nothing of solver/ is linked.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/TaggedString.h"
#include "preprocessor/model/tests/ModelTestSupport.h"

namespace modeltest {

#ifdef QUORL_VINDOR
// Runs the solver in folder on deck; its exit status (0: every problem ran to its end).
inline int RunVindor(const fs::path& folder, const std::string& deck) {
    const std::string base = deck.substr(0, deck.rfind('.'));
    WriteFile(folder / "Vindor.tmp", deck + "\n" + base + ".out\n" + base + ".dat\n" + base + ".res\n");
    const fs::path errors = folder / "vindor.stderr";
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::chdir(folder.c_str()) != 0)
            _exit(126);
        ::dup2(fd, 2);
        ::close(fd);
        ::execl(QUORL_VINDOR, "vindor", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (pid <= 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// The values of a listing's table that follows the line holding header: "node value" lines.
inline std::vector<double> ListedValues(const fs::path& listing, const std::string& header, int count) {
    const std::vector<std::string> lines = Lines(ReadFile(listing));
    std::vector<double> values;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(header) == std::string::npos)
            continue;
        for (size_t k = i + 1; k < lines.size() && static_cast<int>(values.size()) < count; ++k) {
            const CTaggedString line(lines[k]);
            if (line.GetTokenInt(1, " ") != static_cast<int>(values.size()) + 1)
                break;
            values.push_back(line.GetTokenDouble(2, " "));
        }
        break;
    }
    return values;
}
#endif

}  // namespace modeltest
