#include "postprocessor/ui/PostscriptMenuOutput.h"

#include "postprocessor/graphics/BusyCursor.h"
#include "postprocessor/graphics/PostscriptOutput.h"
#include "postprocessor/model/ViewerUtils.h"
#include "postprocessor/menus/ScreenBox.h"
#include "postprocessor/ui/ScreenMenus.h"
#include "vogl/Vogl.h"

namespace {

constexpr unsigned kAskName = 20052;
constexpr unsigned kMoment = 20053;
constexpr unsigned kWriting = 20054;
constexpr unsigned kFileNamed = 20055;
constexpr unsigned kCreated = 20056;
constexpr unsigned kNotWritten = 20170;

OutputNameQuestion nameQuestion;
OutputPanelObserver panelObserver;

std::string WithName(unsigned id, const std::string& fileName) {
    std::string text = LoadResString(id);
    if (const auto at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, fileName);
    return text;
}

void ShowPanel(ScreenLabel2& panel, const std::string& first, const std::string& second) {
    panel.SetTexts(first, second);
    panel.Draw(0);
    if (panelObserver)
        panelObserver(first, second);
}

}  // namespace

void SetOutputNameQuestion(OutputNameQuestion question) { nameQuestion = std::move(question); }
void SetOutputPanelObserver(OutputPanelObserver observer) { panelObserver = std::move(observer); }

std::string AskOutputName() {
    if (nameQuestion)
        return nameQuestion(LoadResString(kAskName));
    ScreenPrompt question(0.803f, 0.995f, 0.005f, 0.046f, LoadResString(kAskName), 1, 11, 9, 7);
    question.SetFont("futura.l");
    question.SetTextSize(0.015f, 0.02f);
    std::string answer;
    question.Ask(answer);
    return answer;
}

int PostscriptMenuOutput() {
    ScreenLabel2 panel(0.803f, 0.995f, 0.005f, 0.046f, "", "", 17, 2, 10, 7);
    const int kind = ChoosePrinter();
    if (kind == MENU_BACK || kind < 0)
        return MENU_BACK;
    const std::string name = AskOutputName();
    // An empty answer ends the question, as everywhere on screen: nothing is written.
    if (name.empty())
        return MENU_BACK;
    panel.SetFont("futura.l");
    panel.SetTextSize(0.015f, 0.02f);
    ShowPanel(panel, LoadResString(kMoment), LoadResString(kWriting));
    vflush();
    BeginBusyCursor();
    const bool written = WritePostscriptScene(kind, name);
    const std::string fileName = PostscriptFileName(kind, name);
    if (written)
        ShowPanel(panel, WithName(kFileNamed, fileName), LoadResString(kCreated));
    else
        ShowPanel(panel, WithName(kNotWritten, fileName), std::string());
    EndBusyCursor();
    return MENU_BACK;
}
