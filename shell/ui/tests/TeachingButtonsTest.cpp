// Image and picture controls inside a template dialog, the way the teaching dialogs use them: the
// buttons attached to owner-drawn rows, captions set by the dialog just before a button is drawn.
#include <gtest/gtest.h>

#include <QPainter>

#include "platform/qt/TemplateDialog.h"
#include "platform/testing/GuiTest.h"
#include "shell/ui/ImageButton.h"

namespace {

using platform::ControlKind;

constexpr platform::ControlTemplate kControls[] = {
    {129, ControlKind::OwnerDrawButton, "Ok", 140, 6, 50, 14},
    {2, ControlKind::OwnerDrawButton, "Cancelar", 140, 24, 50, 14},
    {307, ControlKind::OwnerDrawButton, "Bi", 10, 6, 30, 46, platform::kDisabled},
    {491, ControlKind::OwnerDrawButton, "", 50, 6, 80, 46, platform::kDisabled},
};
constexpr platform::DialogTemplate kTemplate{9100, "Botones", 196, 60, kControls};

class ButtonsDialog : public platform::TemplateDialog {
public:
    ButtonsDialog() : TemplateDialog(kTemplate) {
        OnCommand(129, [this] { EndDialog(129); });
    }

    CImageButton btnOk, btnCancel, btnBi;
    CPictureButton picFormula;
    int node = 3;
    int captionsSet = 0;

protected:
    bool OnInitDialog() override {
        TemplateDialog::OnInitDialog();
        Attach(129, btnOk);
        Attach(2, btnCancel);
        Attach(307, btnBi);
        Attach(491, picFormula);
        for (auto [button, bitmap] : {std::pair{&btnOk, 579}, std::pair{&btnCancel, 548}}) {
            button->nBitmapId = bitmap;
            button->nAlign = CImageButton::kAlignLeft;
            button->bShowWindowText = 1;
            button->LoadBitmaps();
        }
        btnBi.nBitmapId = 540;
        btnBi.LoadBitmaps();
        picFormula.AddLabel("N1", 0.2, 0.5);
        picFormula.AddLabel("N2", 0.8, 0.5);
        return true;
    }
    void OnDrawItem(int id, platform::DrawItemData& data) override {
        if (id == 307) {
            ++captionsSet;
            btnBi.UpperCaption = "T";
            btnBi.LowerCaption = btnBi.isEnabled() ? CTaggedString(std::to_string(node)) : CTaggedString("i");
            btnBi.DrawItem(data);
            return;
        }
        TemplateDialog::OnDrawItem(id, data);
    }
};

using TeachingButtonsTest = guitest::GuiTest;

TEST_F(TeachingButtonsTest, AttachedButtonsDrawThroughTheDialogAndAnswerByTheirIds) {
    ButtonsDialog dlg;
    QImage disabled, enabled;
    guitest::WhenModal([&](QWidget&) {
        disabled = guitest::Render(dlg);
        dlg.EnableDlgItem(307, true);
        enabled = guitest::Render(dlg);
        guitest::ClickControl(dlg, 129);
    });
    EXPECT_EQ(dlg.DoModal(), 129);
    EXPECT_GT(dlg.captionsSet, 0);
    guitest::SavePng(disabled, QStringLiteral("teaching-buttons-disabled"));
    guitest::SavePng(enabled, QStringLiteral("teaching-buttons"));
    // The check mark of "Bi" is green while enabled; its disabled copy is grey (no green left) and
    // draws the outline in the shadow colour instead of the text colour.
    const QRect bi = dlg.DlgItemRect(307);
    auto count = [&](const QImage& image, const QColor& colour) {
        int n = 0;
        for (int y = bi.top(); y <= bi.bottom(); ++y)
            for (int x = bi.left(); x <= bi.right(); ++x) n += image.pixelColor(x, y) == colour;
        return n;
    };
    const auto& colours = dlg.btnBi.Colours();
    EXPECT_GT(count(enabled, QColor(0, 160, 0)), 0);
    EXPECT_EQ(count(disabled, QColor(0, 160, 0)), 0);
    EXPECT_GT(count(disabled, colours.shadow), count(enabled, colours.shadow));
}

}  // namespace
