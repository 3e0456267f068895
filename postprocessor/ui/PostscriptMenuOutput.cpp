#include "postprocessor/ui/PostscriptMenuOutput.h"

#include <algorithm>
#include <optional>

#include "postprocessor/graphics/BusyCursor.h"
#include "postprocessor/graphics/MswinDevice.h"
#include "postprocessor/graphics/PostscriptOutput.h"
#include "postprocessor/menus/ScreenBox.h"
#include "postprocessor/model/ViewerUtils.h"
#include "postprocessor/ui/ScreenMenus.h"
#include "vogl/Vogl.h"
#include "vogl/VoglDevice.h"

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

// Each line starts at the middle of the panel (the kit's justification calls do nothing), so a file's
// name ran out of the window and the student could not read where the file went: a line too long for
// that is moved left until it ends at the panel's right edge (never past the drawing's left edge),
// and both lines stand inside the drawing.
void KeepLinesInside(ScreenLabel2& panel) {
    const int deviceWidth = VoglCurrentDevice().sizeX;
    if (deviceWidth <= 0)
        return;
    auto fit = [&](float& x, const std::optional<std::string>& text) {
        if (!text)
            return;
        const float width = static_cast<float>(strwidth(text->c_str())) / static_cast<float>(deviceWidth);
        x = std::max(0.0f, std::min(x, panel.xmax - width));
    };
    fit(panel.x1, panel.text1);
    fit(panel.x2, panel.text2);
    // A text hangs below its point by a line's height: the second line is lifted to stand whole on
    // the drawing's bottom edge, and the first one above it.
    const int deviceHeight = VoglCurrentDevice().sizeY;
    if (deviceHeight > 0) {
        const float line = static_cast<float>(getheight()) / static_cast<float>(deviceHeight);
        panel.y2 = std::max(panel.y2, line);
        panel.y1 = std::max(panel.y1, panel.y2 + line);
    }
    panel.Rebuild();
}

void ShowPanel(ScreenLabel2& panel, const std::string& first, const std::string& second) {
    // The background may have changed since the last message (the colour command).
    panel.textColour = static_cast<std::int16_t>(PanelTextColour(MswinGetColorTable()[16]));
    panel.SetTexts(first, second);
    KeepLinesInside(panel);
    panel.Draw(0);
    if (panelObserver)
        panelObserver(first, second);
}

}  // namespace

int PanelTextColour(COLORREF background) { return MswinContrastColour(background); }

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
    const std::string fileName = PostscriptFilePath(kind, name);
    if (written)
        ShowPanel(panel, WithName(kFileNamed, fileName), LoadResString(kCreated));
    else
        ShowPanel(panel, WithName(kNotWritten, fileName), std::string());
    EndBusyCursor();
    return MENU_BACK;
}
