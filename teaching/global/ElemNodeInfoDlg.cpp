/*
 * Shows the numbers of one element's nodes beside two sketches of it. The constructor builds the
 * sketch from the problem's tables, OnInitDialog attaches it to the two pane controls, and OnDraw
 * paints both panes. Clicks go through ShowNode, which turns a hit into the three number texts,
 * while pointer moves go through Track, which fills the read-outs. All of these depend on
 * m_bSketched: with no problem or no element the window opens but has nothing to draw or pick.
 */
#include "teaching/global/ElemNodeInfoDlg.h"

#include <tuple>

#include "core/Element.h"
#include "core/FemBase.h"
#include "platform/qt/DrawContext.h"
#include "platform/qt/HelpContexts.h"
#include "teaching/common/TeachingIds.h"
#include "teaching/common/TeachingPictures.h"
#include "teaching/common/TeachingTexts.h"
#include "teaching/common/TeachingVariants.h"

namespace {

using platform::ControlKind;
using platform::kCentre;
using platform::kHidden;
using platform::kIdStatic;

constexpr unsigned kCaption = 30;  // "Numeración nodal - Elemento %1"

constexpr platform::ControlTemplate kControls[] = {
    {platform::IDCANCEL, ControlKind::OwnerDrawButton, "Cancel", 198, 14, 50, 14},
    {teaching::kIdHelp, ControlKind::OwnerDrawButton, "Ayuda", 198, 32, 50, 14},
    {kIdStatic, ControlKind::Text, "Coordenadas Globales", 5, 2, 90, 10},
    {kIdStatic, ControlKind::Text, "Coordenadas Locales", 100, 2, 90, 9},
    {teaching::kIdGlobalPane, ControlKind::BlackFrame, "", 5, 12, 90, 85, kHidden},
    {teaching::kIdLocalPane, ControlKind::BlackFrame, "", 100, 12, 90, 85, kHidden},
    {teaching::kIdGlobalReadout, ControlKind::Text, "", 5, 100, 91, 13, kCentre},
    {teaching::kIdLocalReadout, ControlKind::Text, "", 100, 100, 91, 13, kCentre},
    {kIdStatic, ControlKind::Text, "Numeración global:", 5, 115, 65, 8},
    {CElemNodeInfoDlg::kIdGlobalNumber, ControlKind::Text, "", 70, 115, 24, 10},
    {kIdStatic, ControlKind::Text, "Numeración local:", 100, 115, 65, 8},
    {CElemNodeInfoDlg::kIdLocalNumber, ControlKind::Text, "", 166, 114, 40, 11, kCentre},
    // Two lines: in the substitute dialog font the label is wider than its 61 units.
    {kIdStatic, ControlKind::Text, "Grados de libertat:", 192, 67, 61, 18},
    {CElemNodeInfoDlg::kIdDof, ControlKind::Text, "", 210, 87, 24, 10},
};
constexpr platform::DialogTemplate kTemplate{CElemNodeInfoDlg::kTemplateId, "Información nodal", 253, 125,
                                             kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};

}  // namespace

CElemNodeInfoDlg::CElemNodeInfoDlg(FEM_Base* problem, int element, QWidget* parent, PaneLink link)
    : PaintedDialog(kTemplate, parent), pProblem(problem), nElement(element), m_link(link) {
    // Qt sends move events without a pressed button only when tracking is on; the read-outs under
    // the panes need them.
    setMouseTracking(true);
    // A null problem or a null element leaves m_bSketched false, and the drawing and mouse
    // handlers then return at once. A true flag therefore also guarantees that pProblem is not
    // null, which ShowNode relies on.
    if (FEM_Element* E = problem ? problem->Element(element) : nullptr)
        m_bSketched = m_sketch.Build(problem->mConnectivity, problem->mCoordinates, element, *E);
    // The window shows nodes only: no Gauss points.
    m_sketch.globalPane.gauss.clear();
    m_sketch.localPane.gauss.clear();
}

CElemNodeInfoDlg::~CElemNodeInfoDlg() = default;

std::unique_ptr<CElemNodeInfoDlg> CElemNodeInfoDlg::Make(ElementVariant variant, FEM_Base* problem,
                                                         int element, QWidget* parent) {
    // The base class itself stands first in the list, with its public constructor that links the
    // panes; the other four pass OwnPaneOnly. All five must accept the same three arguments that
    // are forwarded here.
    return TeachingVariants<CElemNodeInfoDlg, CElemNodeInfoDlgTri6, CElemNodeInfoDlgQu4, CElemNodeInfoDlgQu8,
                            CElemNodeInfoDlgQu9>::Make(variant, problem, element, parent);
}

bool CElemNodeInfoDlg::OnInitDialog() {
    PaintedDialog::OnInitDialog();
    SetWindowText(teaching::LoadFilled(kCaption, "%d", nElement));
    if (m_bSketched)
        m_sketch.Attach(DrawWindow(), teaching::kIdGlobalPane, teaching::kIdLocalPane);
    for (auto [button, id, bitmap] : {std::tuple{&btnCancel, int(platform::IDCANCEL), teaching::kBmpCancel},
                                      std::tuple{&btnHelp, teaching::kIdHelp, teaching::kBmpHelp}}) {
        // The bitmap number is set before LoadBitmaps is called, and the button is attached to its
        // control in between.
        button->nBitmapId = bitmap;
        button->nAlign = CImageButton::kAlignLeft;
        button->bShowWindowText = 1;
        Attach(id, *button);
        button->LoadBitmaps();
    }
    return true;
}

void CElemNodeInfoDlg::OnDraw(CDrawContext& dc) {
    if (!m_bSketched)
        return;
    m_sketch.globalPane.Draw(dc);
    m_sketch.localPane.Draw(dc);
}

// The window stays: it only hides, and "Num." shows it again as it was.
void CElemNodeInfoDlg::OnCancel() { hide(); }

void CElemNodeInfoDlg::ShowNode(const ElementPane& pane, const QPoint& point) {
    const int k = pane.HitNode(point);
    // Stored before the test, so a click that misses also resets SelectedNode() to 0.
    nSelectedNode = k;
    if (k == 0) {
        platform::MessageBeep(0);
        for (int id : {kIdGlobalNumber, kIdLocalNumber, kIdDof}) SetDlgItemText(id, "");
        return;
    }
    // HitNode counts local nodes from 1 and nodeNumbers is indexed from 0, hence k - 1; k is at
    // least 1 here because 0 has returned above.
    const int node = m_sketch.nodeNumbers[static_cast<size_t>(k - 1)];
    SetDlgItemText(kIdGlobalNumber, teaching::FormatInt("%d", node));
    SetDlgItemText(kIdLocalNumber, teaching::FormatInt("%d", k));
    // Degrees of freedom are numbered node by node from 1: global node 5 with 2 per node gives (5
    // - 1) * 2 + 1 = 9.
    SetDlgItemText(kIdDof, teaching::FormatInt("%d", (node - 1) * pProblem->nDofNode + 1));
}

void CElemNodeInfoDlg::OnLButtonDown(const QPoint& point) {
    if (!m_bSketched)
        return;
    // A click outside both panes changes nothing; the beep and the clearing happen only for a
    // click inside a pane that meets no node.
    if (m_sketch.globalPane.Contains(point))
        ShowNode(m_sketch.globalPane, point);
    else if (m_sketch.localPane.Contains(point))
        ShowNode(m_sketch.localPane, point);
}

void CElemNodeInfoDlg::OnMouseMove(const QPoint& point, Qt::MouseButtons) {
    if (!m_bSketched)
        return;
    const SketchTrack track = m_sketch.Track(point, m_link);
    if (!track.inGlobal && !track.inLocal) {
        unsetCursor();
        SetDlgItemText(teaching::kIdGlobalReadout, "");
        SetDlgItemText(teaching::kIdLocalReadout, "");
    } else {
        setCursor(teaching::TeachingCursor(teaching::kCursorPane));
        // Each read-out is written on every move, so a pane for which Track gives no point loses
        // its old text instead of keeping a stale one.
        SetDlgItemText(teaching::kIdGlobalReadout, track.global ? GlobalReadout(*track.global) : "");
        SetDlgItemText(teaching::kIdLocalReadout, track.local ? LocalReadout(*track.local) : "");
    }
    // Repaints after every move, also when the pointer has left both panes, because the sketch can
    // look different after Track.
    Invalidate();
}
