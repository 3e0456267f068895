#pragma once
// The message-box service on QMessageBox: the original's buttons, icons and default button, answering
// with the original codes.
#include "platform/MessageBox.h"

namespace platform {

class QtMessageBox : public MessageBoxService {
public:
    int Show(const std::string& text, const std::string& caption, unsigned style) override;
};

}  // namespace platform
