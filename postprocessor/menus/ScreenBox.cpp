/*
 * Widgets that record their drawing once into a display object and replay it by id each time they
 * are drawn. The box is recorded in its constructor; the two-line label records itself again
 * whenever its texts, font or size change, always through Rebuild, which reads the current fields.
 * The prompt records nothing and passes its question to a single installed function shared by all
 * prompts.
 */
#include "postprocessor/menus/ScreenBox.h"

#include "vogl/Vogl.h"

ScreenBox::ScreenBox(float x0, float x1, float y0, float y1, int face, int light, int shade)
    : ScreenWidget(x0, x1, y0, y1, face, light, shade), object(genobj()) {
    makeobj(object);
    color(faceColour);
    polymode(PYM_FILL);
    rectf(xmin, ymin, xmax, ymax);
    closeobj();
}

ScreenBox::~ScreenBox() { delobj(object); }

void ScreenBox::Draw(int) { callobj(object); }

ScreenLabel2::ScreenLabel2(float x0, float x1, float y0, float y1, const std::string& first,
                           const std::string& second, int face, int light, int shade, int colour)
    : ScreenWidget(x0, x1, y0, y1, face, light, shade),
      text1(first),
      text2(second),
      textColour(static_cast<std::int16_t>(colour)),
      object(genobj()) {
    const float width = xmax - xmin;
    // With an area 1 high and characters 0.1 high the band is 1.08, so the lines start 0.945 and
    // 0.135 above ymin.
    const float lineBand = (ymax - ymin) + 0.8f * charCellHeight;
    x1 = xmin + (width - static_cast<float>(first.size()) * charCellWidth) * 0.5f;
    x2 = xmin + (width - static_cast<float>(second.size()) * charCellWidth) * 0.5f;
    y1 = ymin + lineBand * 0.875f;
    y2 = ymin + lineBand * 0.125f;
    Rebuild();
}

ScreenLabel2::~ScreenLabel2() { delobj(object); }

void ScreenLabel2::SetFont(const std::string& name) {
    fontName = name;
    // With a font set, both anchors move to the middle of the area instead of each text's left
    // end. This discards any shift made by SetTextSize.
    x1 = x2 = xmin + (xmax - xmin) * 0.5f;
    y1 = ymin + 0.75f * (ymax - ymin);
    y2 = ymin + 0.25f * (ymax - ymin);
    Rebuild();
}

void ScreenLabel2::SetTexts(const std::string& first, const std::string& second) {
    text1 = first;
    text2 = second;
    Rebuild();
}

void ScreenLabel2::SetTextSize(float width, float height) {
    if (justification == 0 || justification == 1) {
        // Uses the height still stored, so it must run before textHeight is assigned: going from 0
        // to 0.1 lowers both anchors by 0.05.
        y1 -= (height - textHeight) * 0.5f;
        y2 -= (height - textHeight) * 0.5f;
    }
    textWidth = width;
    textHeight = height;
    Rebuild();
}

void ScreenLabel2::Rebuild() {
    delobj(object);  // keeps the id, so whoever calls it calls the new texts
    makeobj(object);
    color(textColour);
    if (fontName) {
        SelectLabelFont(*fontName, justification, textWidth, textHeight);
    }
    const auto line = [this](const std::optional<std::string>& text, float x, float y) {
        if (!text)
            return;
        // Font text starts at the graphics position, the kit's own characters at the separate
        // character position, hence the two different moves.
        if (fontName) {
            move2(x, y);
            hcharstr(text->c_str());
        } else {
            cmov2(x, y);
            charstr(text->c_str());
        }
    };
    line(text1, x1, y1);
    line(text2, x2, y2);
    closeobj();
}

void ScreenLabel2::Draw(int) { callobj(object); }

namespace {
ValueInputFunction& ValueInput() {
    static ValueInputFunction ask;
    return ask;
}
}  // namespace

void SetValueInputFunction(ValueInputFunction ask) { ValueInput() = std::move(ask); }

ScreenPrompt::ScreenPrompt(float x0, float x1, float y0, float y1, const std::string& text, int face,
                           int light, int shade, int colour)
    : ScreenWidget(x0, x1, y0, y1, face, light, shade),
      prompt(text),
      textColour(static_cast<std::int16_t>(colour)),
      object(genobj()) {}

ScreenPrompt::~ScreenPrompt() { delobj(object); }

int ScreenPrompt::Ask(std::string& buffer) {
    // The old contents of buffer are always replaced. The result counts bytes, so an answer of "0"
    // gives 1 and only an empty one gives 0.
    buffer = ValueInput() ? ValueInput()(prompt) : std::string();
    return static_cast<int>(buffer.size());
}

void ScreenPrompt::Draw(int) { callobj(object); }
