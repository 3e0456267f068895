// What a first start shows: with no colour stored and a light window colour, every mark the view
// draws stands out from what lies under it. Each mark is found as the pixels that change when its
// switch (or the grid) is turned on, and compared with the same pixels of the picture without it by
// lightness (L*) only, so that the font and the exact colours do not matter. A mark stands out when
// its strongest pixel differs by more than 40 (white on the default blue fill differs by 68, black on
// it by 32, which a projector does not show).
#include <gtest/gtest.h>

#include <QPalette>

#include "ViewFixture.h"
#include "platform/testing/GuiTest.h"
#include "preprocessor/model/MeshElement.h"
#include "preprocessor/model/Node.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/model/PreQuorlSettings.h"
#include "preprocessor/ui/MainFrame.h"
#include "preprocessor/ui/OndriselView.h"

namespace {

class FirstStartPicture : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        // A light system window colour, whatever the platform's own.
        m_Palette = QApplication::palette();
        QPalette light = m_Palette;
        light.setColor(QPalette::Base, QColor(255, 255, 255));
        light.setColor(QPalette::Window, QColor(239, 239, 239));
        QApplication::setPalette(light);
    }
    void TearDown() override {
        QApplication::setPalette(m_Palette);
        ViewFixture::TearDown();
    }
    QImage Picture() {
        view->OnUpdate();
        return view->RenderImage();
    }

    QPalette m_Palette;
};

}  // namespace

// Mended: the first start drew the grid, the texts and the nodes white on the system's white window.
TEST_F(FirstStartPicture, GridNodeNumbersAndElementNumbersStandOut) {
    ASSERT_TRUE(StartView());
    view->resize(600, 450);
    ASSERT_TRUE(doc->OnOpenDocument(std::string(QUORL_EXAMPLES) + "/tri3_temperaturas.tkq"));
    view->OnInitialUpdate();
    CPreQuorlSettings& settings = app->Settings();

    Command(32772);  // "Ver/Rejilla"
    ASSERT_EQ(view->bGrid, 1);
    const QImage all = Picture();
    guitest::SavePng(all, QStringLiteral("prequorl_first_start_grid"));
    Command(32772);
    // The grid crosses are one-pixel lines: nearly all their pixels stand out.
    const guitest::LightnessChange grid = guitest::CompareLightness(all, Picture(), all.rect(), 40);
    EXPECT_GT(grid.changed, 20);
    EXPECT_GT(grid.strong, grid.changed * 9 / 10);
    Command(32772);

    // The nodes on the bottom and right edges (1-4, 8, 12) have their numbers beside the mesh, on the
    // background; the element numbers lie on the elements' fill.
    settings.m_Switches[CPreQuorlSettings::NodeNumbers] = 0;
    const QImage noNodeNumbers = Picture();
    settings.m_Switches[CPreQuorlSettings::NodeNumbers] = 1;
    for (int n : {1, 2, 3, 4, 8, 12}) {
        const CNode* node = nullptr;
        for (const auto& candidate : doc->m_Nodes)
            if (candidate->m_nNumber == n)
                node = candidate.get();
        ASSERT_NE(node, nullptr);
        const QPoint p = view->Viewport().WorldToClient(CPoint4(node->m_dX, node->m_dY, 0));
        const QRect box(p - QPoint(30, 30), QSize(61, 61));
        EXPECT_GT(guitest::CompareLightness(all, noNodeNumbers, box, 40).largest, 40) << "node " << n;
    }
    settings.m_Switches[CPreQuorlSettings::ElementsNumbers] = 0;
    const QImage noElementNumbers = Picture();
    settings.m_Switches[CPreQuorlSettings::ElementsNumbers] = 1;
    for (const auto& element : doc->m_Elements) {
        CPoint4 centre(0, 0, 0);
        for (int k = 1; k <= 3; ++k) {
            centre.x += element->GetNode(k)->m_dX / 3;
            centre.y += element->GetNode(k)->m_dY / 3;
        }
        const QPoint c = view->Viewport().WorldToClient(centre);
        const QRect box(c - QPoint(12, 10), QSize(25, 21));
        EXPECT_GT(guitest::CompareLightness(all, noElementNumbers, box, 40).largest, 40)
            << "element " << element->GetNumber();
    }
}

// A colour the user chose is drawn as chosen: with a stored background the first-start choice
// does not apply.
TEST_F(FirstStartPicture, AStoredBackgroundIsDrawnAsStored) {
    store.SetString("Colors\\BackGround", "250,250,250");
    ASSERT_TRUE(StartView());
    EXPECT_EQ(app->Settings().Colour(CPreQuorlSettings::BackGround), RGB(250, 250, 250));
    view->resize(200, 150);
    const QImage picture = Picture();
    EXPECT_EQ(picture.pixelColor(100, 75), QColor(250, 250, 250));
}
