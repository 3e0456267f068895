#pragma once
// The folder browser as a test answers it: each title asked is kept, and the browse returns the
// folder the test set, or is refused when none is set.
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/CommonDialogs.h"

namespace testsupport {

class FolderBrowseDouble : public platform::CommonDialogs {
public:
    bool BrowseForFolder(QWidget*, const std::string& title, std::string& folder) override {
        titles.push_back(title);
        if (!answer)
            return false;
        folder = *answer;
        return true;
    }
    std::optional<std::string> answer;
    std::vector<std::string> titles;
};

}  // namespace testsupport
