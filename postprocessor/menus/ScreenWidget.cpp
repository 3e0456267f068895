/*
 * Lays out the text of on-screen labels and menu items and draws it through the graphics kit's
 * display objects. The label setters only store values and mark the text as pending; Draw then
 * records the object if needed and calls it. Set has to come first, since it clears font and text
 * size and puts the text back in the middle.
 */
#include "postprocessor/menus/ScreenWidget.h"

#include <algorithm>
#include <limits>

#include "vogl/Vogl.h"

// Read when a label is Set and not afterwards: with a cell still 0 wide, the text would start at
// the middle of its area and stay there.
float charCellWidth = 0.0f;
float charCellHeight = 0.0f;

void SetCharacterCell(float width, float height) {
    charCellWidth = width;
    charCellHeight = height;
}

ScreenWidget::ScreenWidget(float x0, float x1, float y0, float y1, int face, int light, int shade) {
    SetArea(x0, x1, y0, y1, face, light, shade);
}

// Leaves a label's text position and recorded object alone, so moving the area by itself does not
// move the text.
void ScreenWidget::SetArea(float x0, float x1, float y0, float y1, int face, int light, int shade) {
    xmin = x0;
    xmax = x1;
    ymin = y0;
    ymax = y1;
    faceColour = static_cast<std::int16_t>(face);
    lightColour = static_cast<std::int16_t>(light);
    shadeColour = static_cast<std::int16_t>(shade);
}

// ---------------------------------------------------------------------------------------------------
// ScreenLabel

ScreenLabel::ScreenLabel(float x0, float x1, float y0, float y1, const std::string& label, int face,
                         int light, int shade, int colour) {
    Set(x0, x1, y0, y1, label, face, light, shade, colour);
}

ScreenLabel::~ScreenLabel() {
    if (hasObject)
        delobj(object);
}

void ScreenLabel::CentreText() {
    const float n = text ? static_cast<float>(text->size()) : 0.0f;
    // Half the width left over goes before the text: 10 characters of 0.02 in an area from 0.2 to
    // 0.6 start at 0.2 + (0.4 - 0.2) * 0.5 = 0.3.
    textX = xmin + ((xmax - xmin) - n * charCellWidth) * 0.5f;
    textY = ymin + ((ymax - ymin) + 0.8f * charCellHeight) * 0.5f;
}

void ScreenLabel::Set(float x0, float x1, float y0, float y1, const std::string& label, int face, int light,
                      int shade, int colour) {
    SetArea(x0, x1, y0, y1, face, light, shade);
    textColour = static_cast<std::int16_t>(colour);
    text = label;
    justification = 2;
    fontName.reset();
    textWidth = textHeight = 0.0f;
    CentreText();
    Rebuild();
}

// Moves the reference point to the middle of the area, so a position of the caller's own must be
// set after the font.
void ScreenLabel::SetFont(const std::string& name) {
    fontName = name;
    textX = xmin + (xmax - xmin) * 0.5f;
    textY = ymin + (ymax - ymin) * 0.5f;
    Rebuild();
}

void ScreenLabel::SetText(const std::string& label) {
    text = label;
    Rebuild();
}

void ScreenLabel::SetTextSize(float width, float height) {
    // Taking off only the change in height keeps repeated calls from adding up: from 0.5, height
    // 0.04 gives 0.48, then 0.06 gives 0.47. The justification must therefore be chosen before the
    // size.
    if (justification == 0 || justification == 1)
        textY -= (height - textHeight) * 0.5f;
    textWidth = width;
    textHeight = height;
    Rebuild();
}

void SelectLabelFont(const std::string& font, int justification, float width, float height) {
    hfont(font.c_str());
    if (justification == 0)
        hleftjustify(1);
    else if (justification == 1)
        hrightjustify(1);
    else
        hcentertext(1);
    hfixedwidth(0);
    if (width != 0.0f && height != 0.0f)
        htextsize(width, height);
}

void ScreenLabel::SetTextPosition(float x, float y) {
    textX = x;
    textY = y;
    Rebuild();
}

void ScreenLabel::Rebuild() {
    if (!hasObject) {
        object = genobj();
        hasObject = true;
    }
    m_textPending = true;
}

void ScreenLabel::PutText() const {
    if (!text)
        return;
    color(textColour);
    if (fontName) {
        SelectLabelFont(*fontName, justification, textWidth, textHeight);
        move2(textX, textY);
        hcharstr(text->c_str());
    } else {
        cmov2(textX, textY);
        charstr(text->c_str());
    }
}

void ScreenLabel::Draw(int) {
    if (!hasObject)
        return;
    // The pending mark stays set here, so the label's own object is still recorded at a later Draw
    // with no object open.
    if (m_textPending && getopenobj() >= 0) {
        // An object cannot be recorded inside another: the text goes into the open one as it is.
        PutText();
        return;
    }
    if (m_textPending) {
        // Emptied first: an object recorded anew keeps its id.
        delobj(object);
        makeobj(object);
        PutText();
        closeobj();
        m_textPending = false;
    }
    callobj(object);
}

// ---------------------------------------------------------------------------------------------------
// ScreenMenuItem and ScreenMenu

void ScreenMenuItem::Set(float x0, float x1, float y0, float y1, const std::string& label,
                         MenuAction newAction, int face, int light, int shade, int colour) {
    action = newAction;
    ScreenLabel::Set(x0, x1, y0, y1, label, face, light, shade, colour);
}

ScreenMenu::ScreenMenu(int places, float x0, float x1, float y0, float y1, int face, int light, int shade)
    : capacity(
          static_cast<std::int16_t>(std::clamp(places, 0, int{std::numeric_limits<std::int16_t>::max()}))) {
    // One extent other than 0 is enough; only when both are 0 do area and colours keep their
    // zeros.
    if (x1 - x0 != 0.0f || y1 - y0 != 0.0f)
        SetArea(x0, x1, y0, y1, face, light, shade);
    // Allocated in the body because items is declared before capacity and would be initialised
    // ahead of it. The array never grows, so references to items stay valid as others are added.
    items = std::make_unique<ScreenMenuItem[]>(static_cast<std::size_t>(capacity));
}

void ScreenMenu::AddItem(float x0, float x1, float y0, float y1, const std::string& label, MenuAction action,
                         int face, int light, int shade, int colour) {
    if (count >= capacity)
        return;
    items[static_cast<std::size_t>(count)].Set(x0, x1, y0, y1, label, action, face, light, shade, colour);
    ++count;
}
