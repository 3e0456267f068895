#pragma once
// The widgets of PostQuorl's on-screen menus. Every widget owns an area of the drawing in normalised
// coordinates (fractions of the drawing area: x from 0 at the left to 1 at the right, y from 0 at
// the bottom to 1 at the top) and three colour indices of the kit's colour map (face, light edge,
// dark edge). A label records its text as one display object of the drawing kit and draws it by
// calling that object. The text is recorded when the label is drawn: the result model makes a menu
// item for every step of a long transient run, and the button bar shows only their texts.
//
// ScreenMenu is the menu container: a fixed number of places, filled in order by AddItem; an item
// added beyond them is dropped. Its items are ScreenMenuItems, labels with an action: a function
// without arguments whose answer tells the menu what to do next (the pick loops).
//
// Text layout uses the character cell of the graphics context (width of "H" and height of a line of
// the kit's large font, in normalised coordinates), measured once at start-up: SetCharacterCell.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// What a menu item does: its answer (MENU_REFRESH 254, MENU_BACK 255, 0, or another code).
using MenuAction = int (*)();

constexpr int MENU_REFRESH = 254;
constexpr int MENU_BACK = 255;

extern float charCellWidth;
extern float charCellHeight;
void SetCharacterCell(float width, float height);

class ScreenWidget {
public:
    ScreenWidget() = default;  // area and colours unset
    ScreenWidget(float xmin, float xmax, float ymin, float ymax, int face, int light, int shade);
    virtual ~ScreenWidget() = default;
    ScreenWidget(const ScreenWidget&) = delete;
    ScreenWidget& operator=(const ScreenWidget&) = delete;

    void SetArea(float xmin, float xmax, float ymin, float ymax, int face, int light, int shade);
    virtual void Draw(int) {}
    virtual void Highlight(int /*on*/) {}

    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    std::int16_t faceColour = 0, lightColour = 0, shadeColour = 0;
};

// Selects the hardware font in which a label's text is drawn: its justification (0 left, 1 right,
// otherwise centred), proportional spacing, and the text size when both are given.
void SelectLabelFont(const std::string& font, int justification, float width, float height);

class ScreenLabel : public ScreenWidget {
public:
    ScreenLabel() = default;
    ScreenLabel(float xmin, float xmax, float ymin, float ymax, const std::string& text, int face, int light,
                int shade, int textColour);
    ~ScreenLabel() override;

    // Area, colours and text; the text centred in the area in the kit's own characters.
    void Set(float xmin, float xmax, float ymin, float ymax, const std::string& text, int face, int light,
             int shade, int textColour);
    void SetFont(const std::string& name);
    void SetText(const std::string& text);
    void SetTextSize(float width, float height);
    void SetTextPosition(float x, float y);
    // The label's display object gets the text as it stands now, at the next Draw; the object keeps
    // its id, so that whoever calls it calls the new text from then on.
    void Rebuild();
    void Draw(int) override;

    std::optional<std::string> text;
    std::int16_t textColour = 0;
    std::optional<std::string> fontName;
    std::int16_t justification = 2;  // 0 left, 1 right, 2 centred (with a font)
    float textX = 0, textY = 0;
    float textWidth = 0, textHeight = 0;
    int object = 0;
    bool hasObject = false;  // the kit's ids start at 0, so 0 cannot mean "none"

private:
    void CentreText();
    // Colour, point and text as the kit's calls: into the label's object, or into the one being
    // recorded when the label is drawn while another object is open.
    void PutText() const;
    bool m_textPending = false;  // Rebuild since the object was last recorded
};

class ScreenMenuItem : public ScreenLabel {
public:
    ScreenMenuItem() = default;
    void Set(float xmin, float xmax, float ymin, float ymax, const std::string& label, MenuAction action,
             int face, int light, int shade, int textColour);
    void SetAction(MenuAction newAction) { action = newAction; }
    // The action's answer; -1 for an item without action.
    int CallAction() const { return action ? action() : -1; }

    MenuAction action = nullptr;
};

class ScreenMenu : public ScreenWidget {
public:
    // The area and colours are kept only when the area is not empty.
    ScreenMenu(int capacity, float xmin, float xmax, float ymin, float ymax, int face, int light, int shade);

    void AddItem(float xmin, float xmax, float ymin, float ymax, const std::string& label, MenuAction action,
                 int face, int light, int shade, int textColour);
    int GetCount() const { return count; }
    // The labels on the main frame's button bar (ScreenMenus.cpp); the pick loops wait for a button.
    void Show();
    int Navigate();
    int Choose();
    ScreenMenuItem& Item(int k) { return items[static_cast<std::size_t>(k)]; }
    const ScreenMenuItem& Item(int k) const { return items[static_cast<std::size_t>(k)]; }

    std::unique_ptr<ScreenMenuItem[]> items;
    std::int16_t capacity = 0;
    std::int16_t count = 0;
};
