// PostQuorl's tool-bar pictures: the buttons every program has look the same as in the other
// programs, and every button of the tool bar has its 18 x 18 picture.
#include <gtest/gtest.h>

#include <QPainter>

#include "platform/qt/Bitmaps.h"
#include "platform/qt/Commands.h"
#include "platform/qt/ToolBarPictures.h"
#include "postprocessor/ui/PostBitmaps.h"

namespace {

// The image is filled with the button face before the picture is painted, so pixels the painter
// leaves alone hold the face colour. The result is the reference that a loaded button picture is
// compared with.
QImage PaintedButton(platform::BitmapPainter paint) {
    QImage image(18, 18, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(platform::toolbar::kFace));
    QPainter painter(&image);
    paint(painter, image.size());
    // Painting has to finish before the image is returned, since the painter is a local that would
    // otherwise still be active on it at that moment.
    painter.end();
    return image;
}

// Registers the pictures on every call, so each test works alone and in any order.
QImage PostQuorlButton(unsigned command) {
    RegisterPostQuorlBitmaps();
    return platform::LoadBitmap(platform::ToolBarPictureId(command));
}

TEST(PostQuorlToolBar, SharedButtonsAreTheOtherProgramsPictures) {
    namespace tb = platform::toolbar;
    const struct {
        unsigned command;
        platform::BitmapPainter paint;
    } kShared[] = {
        {platform::ID_FILE_OPEN, tb::PaintOpen},
        {platform::ID_FILE_PRINT, tb::PaintPrint},
        {platform::ID_FILE_PRINT_PREVIEW, tb::PaintPreview},
        {platform::ID_HELP_INDEX, tb::PaintHelpIndex},
        {platform::ID_CONTEXT_HELP, tb::PaintContextHelp},
    };
    for (const auto& c : kShared) {
        SCOPED_TRACE(c.command);
        const QImage button = PostQuorlButton(c.command);
        // A null image has size 0 x 0 and stops the test here, before the comparison.
        ASSERT_EQ(button.size(), QSize(18, 18));
        EXPECT_EQ(button, PaintedButton(c.paint));
    }
}

TEST(PostQuorlToolBar, EveryButtonHasAPictureDrawnOnTheButtonFace) {
    const unsigned kButtons[] = {platform::ID_FILE_OPEN,
                                 platform::ID_FILE_PRINT,
                                 platform::ID_FILE_PRINT_PREVIEW,
                                 32772,
                                 32773,
                                 32774,
                                 32771,
                                 32775,
                                 32780,
                                 32781,
                                 32779,
                                 platform::ID_HELP_INDEX,
                                 platform::ID_CONTEXT_HELP};
    for (const unsigned command : kButtons) {
        SCOPED_TRACE(command);
        const QImage button = PostQuorlButton(command);
        // Checked with ASSERT because the loops below read pixels up to (17, 17), which must lie
        // inside the image.
        ASSERT_EQ(button.size(), QSize(18, 18));
        int drawn = 0;
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 18; ++x) drawn += button.pixel(x, y) != platform::toolbar::kFace;
        // At least 19 of the 324 pixels must differ from the face, so a blank button fails, and so
        // does a single straight line of 18 pixels.
        EXPECT_GT(drawn, 18);
    }
}

}  // namespace
