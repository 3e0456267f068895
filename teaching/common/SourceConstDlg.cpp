#include "teaching/common/SourceConstDlg.h"

#include "core/TaggedString.h"
#include "platform/MessageBox.h"
#include "platform/qt/HelpContexts.h"
#include "teaching/common/TeachingPictures.h"

namespace {

using platform::ControlKind;

constexpr platform::ControlTemplate kControls[] = {
    {platform::IDOK, ControlKind::PushButton, "Aceptar", 181, 6, 50, 14, platform::kDefault},
    {platform::kIdHelp, ControlKind::PushButton, "Ayuda", 181, 23, 50, 14},
    {CSourceConstDlg::kIdDrawing, ControlKind::BlackFrame, "", 7, 7, 147, 78, platform::kHidden},
};
constexpr platform::DialogTemplate kTemplate{CSourceConstDlg::kTemplateId,
                                             "Constante de generación interna de calor", 238, 92, kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};

// The "System" font: only digits and a point are written with it, so a plain sans serif font stands
// for it. That font came in one size whatever height was asked for, about 13 pixels of character
// height; the asked-for cell height of 10 pixels would give unreadable digits of 7.
QFont ValueFont() {
    FontDescription description;
    description.faceName = "DejaVu Sans";
    description.height = -13;
    description.weight = 400;
    return MakeFont(description);
}

}  // namespace

CSourceConstDlg::CSourceConstDlg(FEM_Base* problem, double generation, QWidget* parent)
    : PaintedDialog(kTemplate, parent), fontValue(ValueFont()), pProblem(problem), dGeneration(generation) {
    teaching::RegisterTeachingPictures();
}

CSourceConstDlg::~CSourceConstDlg() = default;

bool CSourceConstDlg::OnInitDialog() {
    PaintedDialog::OnInitDialog();
    vpDrawing.m_bAndBitmap = true;
    vpDrawing.Attach(DrawWindow(), kIdDrawing);
    return true;
}

void CSourceConstDlg::OnDraw(CDrawContext& dc) {
    vpDrawing.DrawBitmap(dc, kPicture, 0, 0);
    CTaggedString value;
    value.AppendValue(dGeneration, -1);
    const QFont old = dc.SelectFont(fontValue);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const QRect area = DlgItemRect(kIdDrawing);
    dc.TextOut(area.left() + 60, area.top() + 15, value.Text());
    dc.SetBkMode(oldMode);
    dc.SelectFont(old);
}
