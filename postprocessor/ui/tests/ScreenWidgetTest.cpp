// The widget records of the on-screen menus: text layout in the character cell, what a label
// records in its display object (read back by calling the object on a device that logs the texts
// and colours it receives), object ids kept across rebuilds, and the menu's fixed number of places.
// Positions by hand: on a 101 x 101 device under ortho(0, 1, 0, 1) a normalised x lands on 100 x.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "postprocessor/menus/ScreenWidget.h"
#include "vogl/Vogl.h"
#include "vogl/VoglDevice.h"

namespace {

struct Logged {
    std::string text;
    double x, y;
    int colour;
};
std::vector<Logged> logged;
int currentColour = 0;

void OpenLoggingDevice() {
    VoglDevice d;
    d.name = "widgetlog";
    d.init = [] {
        VoglDeviceRecord& r = VoglCurrentDevice();
        r.sizeX = r.sizeSX = 101;
        r.sizeY = r.sizeSY = 101;
        r.hwWidth = 1;
        r.hwHeight = 2;
        return 1;
    };
    d.color = [](int index) { return currentColour = index, 0; };
    d.string = [](const char* text) {
        const VoglDeviceRecord& r = VoglCurrentDevice();
        logged.push_back({text, r.cpVx, r.cpVy, currentColour});
        return 0;
    };
    d.font = [](const char*) { return 1; };
    VoglRegisterDevice(d);
    VoglResetForTests();
    vinit("widgetlog");
    winopen("widgets");
    ortho(0, 1, 0, 1, -1, 1);
    logged.clear();
}

class ScreenWidgetTest : public ::testing::Test {
protected:
    ScreenWidgetTest() {
        OpenLoggingDevice();
        SetCharacterCell(0.02f, 0.05f);
    }
    // The logging device and the objects go with the test: the program tests after it start the
    // kit on their own device.
    ~ScreenWidgetTest() override {
        SetCharacterCell(0, 0);
        VoglResetForTests();
    }
};

// "Abrir" (5 cells of 0.02) centred in x 0.8..1.0: 0.8 + (0.2 - 0.1)/2 = 0.85; y 0.4..0.5 with the
// 0.8 of a cell height: 0.4 + (0.1 + 0.04)/2 = 0.47.
TEST_F(ScreenWidgetTest, LabelCentresAndRecordsItsText) {
    ScreenLabel label(0.8f, 1.0f, 0.4f, 0.5f, "Abrir", 15, 7, 8, 3);
    EXPECT_FLOAT_EQ(label.textX, 0.85f);
    EXPECT_FLOAT_EQ(label.textY, 0.47f);
    EXPECT_TRUE(logged.empty());  // recorded, not drawn
    label.Draw(0);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].text, "Abrir");
    EXPECT_EQ(logged[0].colour, 3);
    EXPECT_NEAR(logged[0].x, 85, 1e-3);
    EXPECT_NEAR(logged[0].y, 47, 1e-3);
}

// Relabelling keeps the object's id (what calls it calls the new text); the first id of the kit (0)
// counts as an object.
TEST_F(ScreenWidgetTest, RebuildKeepsTheObject) {
    ScreenMenuItem item;
    EXPECT_FALSE(item.hasObject);
    item.Set(0.8f, 1.0f, 0.4f, 0.5f, "Mostrar Info.", nullptr, 15, 7, 8, 0);
    ASSERT_TRUE(item.hasObject);
    const int id = item.object;
    item.SetText("Ocultar Info.");
    EXPECT_EQ(item.object, id);
    item.Draw(0);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].text, "Ocultar Info.");
    item.Set(0.8f, 1.0f, 0.3f, 0.4f, "Atrás", nullptr, 15, 7, 8, 0);
    EXPECT_EQ(item.object, id);
}

// With a font the point is the area's centre; a size change moves left- and right-justified text
// down by half the change of height.
TEST_F(ScreenWidgetTest, FontSizeAndPosition) {
    ScreenLabel label(0.0f, 0.4f, 0.0f, 0.2f, "Nº de colores", 1, 11, 9, 7);
    label.SetFont("futura.l");
    EXPECT_FLOAT_EQ(label.textX, 0.2f);
    EXPECT_FLOAT_EQ(label.textY, 0.1f);
    label.justification = 0;
    label.SetTextSize(0.015f, 0.02f);
    EXPECT_FLOAT_EQ(label.textY, 0.09f);
    label.SetTextPosition(0.3f, 0.6f);
    label.Draw(0);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].text, "Nº de colores");
    EXPECT_NEAR(logged[0].x, 30, 1e-3);
    EXPECT_NEAR(logged[0].y, 60, 1e-3);
    EXPECT_EQ(logged[0].colour, 7);
}

// A menu item's text is recorded when the item is first drawn, with what it holds then: the
// result model makes items for every set of every step, and the button bar shows only their texts.
// A label drawn while another object is being recorded puts its text into that object, which a
// later call draws where the label's own object would have drawn it.
TEST_F(ScreenWidgetTest, TextIsRecordedWhenDrawn) {
    ScreenMenuItem item;
    item.Set(0.8f, 1.0f, 0.4f, 0.5f, "Temperatura", nullptr, 15, 7, 8, 3);
    ASSERT_TRUE(item.hasObject);
    EXPECT_TRUE(VoglObjectItems(item.object).empty());
    item.SetText("Flujo");
    item.Draw(0);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].text, "Flujo");
    EXPECT_FALSE(VoglObjectItems(item.object).empty());

    ScreenLabel label(0.8f, 1.0f, 0.4f, 0.5f, "Abrir", 15, 7, 8, 3);
    const int outer = genobj();
    makeobj(outer);
    label.Draw(0);
    closeobj();
    logged.clear();
    callobj(outer);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].text, "Abrir");
    EXPECT_NEAR(logged[0].x, 85, 1e-3);
    EXPECT_NEAR(logged[0].y, 47, 1e-3);
    EXPECT_EQ(logged[0].colour, 3);
}

int Answer42() { return 42; }

TEST_F(ScreenWidgetTest, MenuHoldsItsPlacesOnly) {
    ScreenMenu menu(16, 0.8f, 0.999f, 0.069f, 0.751f, 16, 16, 16);
    for (int k = 0; k < 17; ++k) menu.AddItem(0.803f, 0.995f, 0.7f, 0.737f, "item", Answer42, 15, 7, 8, 0);
    EXPECT_EQ(menu.GetCount(), 16);
    EXPECT_EQ(menu.Item(15).CallAction(), 42);
    EXPECT_FLOAT_EQ(menu.xmax, 0.999f);
    EXPECT_EQ(menu.faceColour, 16);

    ScreenMenu empty(0, 0, 0, 0, 0, 1, 2, 3);
    empty.AddItem(0, 1, 0, 1, "x", Answer42, 1, 2, 3, 4);
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_EQ(empty.faceColour, 0);  // an empty area keeps no colours

    ScreenMenuItem bare;
    EXPECT_EQ(bare.CallAction(), -1);
    bare.SetAction(Answer42);
    EXPECT_EQ(bare.CallAction(), 42);
}

}  // namespace
