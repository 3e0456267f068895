#pragma once
// The widgets of the on-screen drawing that are not menu labels: ScreenPrompt, the question that asks
// the user for a value through the main frame's value-input dialog; ScreenBox, a filled rectangle in
// its face colour (the background of the drawing is one), and ScreenLabel2, a two-line text (the
// messages of the PostScript output). Both record their drawing as one display object of the kit and
// draw it by calling that object. Areas are in the unit window of the drawing (ScreenWidget.h).
#include <functional>
#include <optional>
#include <string>

#include "postprocessor/menus/ScreenWidget.h"

class ScreenBox : public ScreenWidget {
public:
    ScreenBox(float xmin, float xmax, float ymin, float ymax, int face, int light, int shade);
    ~ScreenBox() override;
    void Draw(int) override;

    int object = 0;
};

class ScreenLabel2 : public ScreenWidget {
public:
    // Both lines centred in the area in the kit's own characters, the first above the second.
    ScreenLabel2(float xmin, float xmax, float ymin, float ymax, const std::string& text1,
                 const std::string& text2, int face, int light, int shade, int textColour);
    ~ScreenLabel2() override;

    void SetFont(const std::string& name);
    void SetTexts(const std::string& first, const std::string& second);
    void SetTextSize(float width, float height);
    void Rebuild();
    void Draw(int) override;

    std::optional<std::string> text1, text2;
    std::optional<std::string> fontName;
    std::int16_t textColour = 0;
    std::int16_t justification = 2;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float textWidth = 0, textHeight = 0;
    int object = 0;
};

// Asks prompt through the value-input dialog: the answer, empty when the dialog was cancelled or left
// empty. The application installs it; without one every question is answered empty.
using ValueInputFunction = std::function<std::string(const std::string& prompt)>;
void SetValueInputFunction(ValueInputFunction ask);

class ScreenPrompt : public ScreenWidget {
public:
    ScreenPrompt(float xmin, float xmax, float ymin, float ymax, const std::string& prompt, int face,
                 int light, int shade, int textColour);
    ~ScreenPrompt() override;

    // Kept only: the question is asked in a dialog, nothing is drawn.
    void SetFont(const std::string& name) { fontName = name; }
    void SetTextSize(float width, float height) {
        textWidth = width;
        textHeight = height;
    }
    // Asks the prompt; buffer takes the answer (empty: cancelled or nothing typed). Its length.
    int Ask(std::string& buffer);
    void Draw(int) override;

    std::string prompt;
    std::optional<std::string> fontName;
    std::int16_t textColour = 0;
    float textWidth = 0, textHeight = 0;
    int object = 0;  // taken at construction; nothing is recorded into it
};
