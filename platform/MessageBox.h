#pragma once
// The message-box service. Every box of the three programs goes through ShowMessageBox, with the
// original style flags and return codes, so that a test can answer the boxes and record what was
// asked (ScriptedMessageBox). Without an installed service a box is answered with its default button
// and shows nothing, which is what a program without a user interface (the batch solver, a benchmark)
// wants.
#include <deque>
#include <string>
#include <vector>

namespace platform {

// Buttons
constexpr unsigned MB_OK = 0x0000;
constexpr unsigned MB_OKCANCEL = 0x0001;
constexpr unsigned MB_YESNOCANCEL = 0x0003;
constexpr unsigned MB_YESNO = 0x0004;
constexpr unsigned MB_TYPEMASK = 0x000F;
// Icons
constexpr unsigned MB_ICONSTOP = 0x0010;
constexpr unsigned MB_ICONQUESTION = 0x0020;
constexpr unsigned MB_ICONEXCLAMATION = 0x0030;
constexpr unsigned MB_ICONINFORMATION = 0x0040;
constexpr unsigned MB_ICONMASK = 0x00F0;
// Default button
constexpr unsigned MB_DEFBUTTON1 = 0x0000;
constexpr unsigned MB_DEFBUTTON2 = 0x0100;
constexpr unsigned MB_DEFBUTTON3 = 0x0200;
constexpr unsigned MB_DEFMASK = 0x0F00;
// Modality
constexpr unsigned MB_APPLMODAL = 0x0000;
constexpr unsigned MB_TASKMODAL = 0x2000;

// Return codes
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The code that pressing the box's default button returns.
int DefaultAnswer(unsigned style);

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    virtual int Show(const std::string& text, const std::string& caption, unsigned style) = 0;
};

// Installs the service used by every box (nullptr restores the silent default). Not owned.
void SetMessageBoxService(MessageBoxService* service);
MessageBoxService* CurrentMessageBoxService();

// The caption of boxes that give none: the running program's title.
void SetApplicationTitle(const std::string& title);
const std::string& ApplicationTitle();

// Shows a box and returns IDOK, IDCANCEL, IDYES or IDNO. An empty caption means the program's title.
int ShowMessageBox(const std::string& text, unsigned style = MB_OK, const std::string& caption = {});

// Test double: answers boxes from a queue (the default button when the queue is empty) and records
// every box it was asked. Installs itself for its lifetime and restores the previous service after.
class ScriptedMessageBox : public MessageBoxService {
public:
    struct Asked {
        std::string text;
        std::string caption;
        unsigned style;
    };
    ScriptedMessageBox();
    ~ScriptedMessageBox() override;
    ScriptedMessageBox(const ScriptedMessageBox&) = delete;
    ScriptedMessageBox& operator=(const ScriptedMessageBox&) = delete;

    void Answer(int code) { answers_.push_back(code); }
    const std::vector<Asked>& asked() const { return asked_; }
    std::vector<std::string> texts() const;
    void Clear() {
        asked_.clear();
        answers_.clear();
    }

    int Show(const std::string& text, const std::string& caption, unsigned style) override;

private:
    std::deque<int> answers_;
    std::vector<Asked> asked_;
    MessageBoxService* previous_;
};

}  // namespace platform
