/*
 * Runs the dialog in which a student works out an element's matrix coefficient by coefficient, for
 * the stiffness or the convection matrix. Setup() stores the texts and pictures of the variant and
 * creates the CoefficientWalk, which holds the chosen cell, Gauss point and progress; it must run
 * before the dialog opens, since most handlers use the walk without testing it. Mouse, list and
 * button handlers change the walk and then call Refresh(), which brings the controls into line
 * with it and asks for a repaint. OnDraw() then paints the panes and the grid from the same state.
 */
#include "teaching/element/CoefficientMatrixDlg.h"

#include <QCoreApplication>
#include <algorithm>

#include "core/FemBase.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/Bitmaps.h"
#include "shell/model/TamberlexDoc.h"
#include "shell/ui/TipDlg.h"
#include "teaching/common/ElemMatrixDlg.h"
#include "teaching/common/TeachingPictures.h"
#include "teaching/common/TeachingTexts.h"
#include "teaching/element/ShapePictures.h"
#include "teaching/element/StiffnessFormulaPictures.h"

namespace {

constexpr unsigned kShapeLabelText = 12;  // "Func. Forma %1"
constexpr unsigned kUnfinishedText = 37;
constexpr unsigned kEnsamText = 259;
constexpr unsigned kConvText = 288;
// Serves both as the tip's id and as the string-table id of its text.
constexpr int kSinglePointTip = 2000;

// The 3-D shape-function pane of the 3-node triangle: a value of 1 is drawn this high.
constexpr double kHeightScale = 0.45;
const CPoint4 kViewDirection(1.7, -1.0, 1.0);
const CPoint4 kLight(1.0, 0.3, 0.7);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Facets of the linear triangle's shape functions N_1..N_3 (local a, b, height in units of h) and
// their palette colours.
struct Facet {
    // Each corner is a, b and height; the height is still unscaled, and DrawShape3D multiplies it
    // by kHeightScale.
    std::array<std::array<double, 3>, 3> corners;
};
// The wall over the side b = 0, then the sloping surface 1 - a - b. Facets are drawn in the
// array's order, so a later one is painted over an earlier one where they overlap on the screen.
constexpr Facet kN1Facets[] = {{{{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}}}, {{{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}}}};
// The walls over b = 0 and over a + b = 1, then the sloping surface, whose height is a.
constexpr Facet kN2Facets[] = {{{{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}}},
                               {{{{1, 0, 0}, {1, 0, 1}, {0, 1, 0}}}},
                               {{{{0, 0, 0}, {1, 0, 1}, {0, 1, 0}}}}};
// The sloping surface, whose height is b, then the wall over a + b = 1.
constexpr Facet kN3Facets[] = {{{{{0, 0, 0}, {1, 0, 0}, {0, 1, 1}}}}, {{{{1, 0, 0}, {0, 1, 0}, {0, 1, 1}}}}};
// Palette indices, addressed by k - 1 like the shape functions themselves.
constexpr int kShapeColours[] = {25, 24, 28};
// Outline of N_i (the coefficient's row) over the reference triangle.
constexpr std::array<std::array<double, 3>, 4> kOutlines[] = {
    {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {{{0, 0, 0}, {1, 0, 1}, {0, 1, 0}, {0, 0, 0}}},
    {{{0, 0, 0}, {0, 1, 1}, {1, 0, 0}, {0, 0, 0}}},
};
// A palette index too, turned into a colour by PaletteColour() when the pen is made.
constexpr int kOutlineColour = 25;

// A node outside 1..3, such as 0 when no node is shown, gives an empty span. The facet loop then
// does not run, which also keeps kShapeColours[k - 1] within its bounds.
std::span<const Facet> FacetsOf(int k) {
    switch (k) {
        case 1:
            return kN1Facets;
        case 2:
            return kN2Facets;
        case 3:
            return kN3Facets;
        default:
            return {};
    }
}

using platform::ControlKind;
using platform::kIdStatic;

// Layout of the variant with the factor D. The hidden frames only mark out rectangles:
// OnInitDialog reads their places and OnDraw paints there. The term buttons start disabled, and
// Refresh() enables them once the walk allows it.
constexpr platform::ControlTemplate kControls[] = {
    {teaching::kIdOkStep, ControlKind::OwnerDrawButton, "Ok", 318, 15, 50, 14},
    {platform::IDCANCEL, ControlKind::OwnerDrawButton, "Cancelar", 318, 34, 50, 14},
    {teaching::kIdHelp, ControlKind::OwnerDrawButton, "Ayuda", 318, 53, 50, 14},
    {teaching::kIdAuto, ControlKind::OwnerDrawButton, "Auto", 318, 72, 50, 14},
    {CCoefficientMatrixDlg::kIdTotal, ControlKind::PushButton, "Total", 318, 91, 50, 14, platform::kDisabled},
    {kIdStatic, ControlKind::Text, "Coordenadas Globales", 5, 5, 100, 9, platform::kCentre},
    {kIdStatic, ControlKind::Text, "Coordenadas Locales", 110, 5, 100, 9, platform::kCentre},
    {kIdStatic, ControlKind::Text, "Funciones de forma", 215, 5, 100, 9, platform::kCentre},
    {teaching::kIdGlobalPane, ControlKind::BlackFrame, "", 5, 15, 100, 90, platform::kHidden},
    {teaching::kIdLocalPane, ControlKind::BlackFrame, "", 110, 15, 100, 90, platform::kHidden},
    {CCoefficientMatrixDlg::kIdShapePane, ControlKind::BlackFrame, "", 215, 15, 100, 90, platform::kHidden},
    {teaching::kIdGlobalReadout, ControlKind::Text, "", 5, 107, 100, 9,
     platform::kCentre | platform::kNoWrap},
    {teaching::kIdLocalReadout, ControlKind::Text, "", 110, 107, 100, 9,
     platform::kCentre | platform::kNoWrap},
    {CCoefficientMatrixDlg::kIdShapeLabel, ControlKind::Text, "", 215, 107, 100, 9,
     platform::kCentre | platform::kNoWrap},
    {CCoefficientMatrixDlg::kIdGrid, ControlKind::BlackFrame, "", 4, 123, 96, 92, platform::kHidden},
    {kIdStatic, ControlKind::Text, "Cálculo del coeficiente Kij", 109, 128, 150, 9},
    {CCoefficientMatrixDlg::kIdGaussList, ControlKind::ComboBox, "", 265, 125, 99, 48},
    {CCoefficientMatrixDlg::kIdFormulaPicture, ControlKind::OwnerDrawButton, "", 109, 140, 130, 24,
     platform::kDisabled},
    {CCoefficientMatrixDlg::kIdTermPicture, ControlKind::OwnerDrawButton, "", 239, 140, 130, 24,
     platform::kDisabled},
    {CCoefficientMatrixDlg::kIdKij, ControlKind::OwnerDrawButton, "Kij", 109, 178, 32, 32,
     platform::kDisabled},
    {kIdStatic, ControlKind::Text, "=", 143, 190, 7, 9},
    {CCoefficientMatrixDlg::kIdBi, ControlKind::OwnerDrawButton, "Bi", 151, 171, 30, 46, platform::kDisabled},
    {CCoefficientMatrixDlg::kIdD, ControlKind::OwnerDrawButton, "D", 185, 171, 56, 46, platform::kDisabled},
    {CCoefficientMatrixDlg::kIdBj, ControlKind::OwnerDrawButton, "Bj", 245, 171, 30, 46, platform::kDisabled},
    {CCoefficientMatrixDlg::kIdJ, ControlKind::OwnerDrawButton, "J", 278, 184, 30, 20, platform::kDisabled},
    {CCoefficientMatrixDlg::kIdW, ControlKind::OwnerDrawButton, "W", 310, 184, 28, 20, platform::kDisabled},
    {CCoefficientMatrixDlg::kIdW2, ControlKind::OwnerDrawButton, "W", 339, 184, 28, 20, platform::kDisabled},
};

// Layout of the variant with the factor alpha, which stands after Bj instead of D between Bi and
// Bj. The heading is cut to 90 units, so it ends at 109 + 90 = 199, just before the wider list at
// 200; the list still ends at 364, as in the other layout.
constexpr platform::ControlTemplate kConvectionControls[] = {
    {teaching::kIdOkStep, ControlKind::OwnerDrawButton, "Ok", 318, 15, 50, 14},
    {platform::IDCANCEL, ControlKind::OwnerDrawButton, "Cancelar", 318, 34, 50, 14},
    {teaching::kIdHelp, ControlKind::OwnerDrawButton, "Ayuda", 318, 53, 50, 14},
    {teaching::kIdAuto, ControlKind::OwnerDrawButton, "Auto", 318, 72, 50, 14},
    {CCoefficientMatrixDlg::kIdTotal, ControlKind::PushButton, "Total", 318, 91, 50, 14, platform::kDisabled},
    {kIdStatic, ControlKind::Text, "Coordenadas Globales", 5, 5, 100, 9, platform::kCentre},
    {kIdStatic, ControlKind::Text, "Coordenadas Locales", 110, 5, 100, 9, platform::kCentre},
    {kIdStatic, ControlKind::Text, "Funciones de forma", 215, 5, 100, 9, platform::kCentre},
    {teaching::kIdGlobalPane, ControlKind::BlackFrame, "", 5, 15, 100, 90, platform::kHidden},
    {teaching::kIdLocalPane, ControlKind::BlackFrame, "", 110, 15, 100, 90, platform::kHidden},
    {CCoefficientMatrixDlg::kIdShapePane, ControlKind::BlackFrame, "", 215, 15, 100, 90, platform::kHidden},
    {teaching::kIdGlobalReadout, ControlKind::Text, "", 5, 107, 100, 9,
     platform::kCentre | platform::kNoWrap},
    {teaching::kIdLocalReadout, ControlKind::Text, "", 110, 107, 100, 9,
     platform::kCentre | platform::kNoWrap},
    {CCoefficientMatrixDlg::kIdShapeLabel, ControlKind::Text, "", 215, 107, 100, 9,
     platform::kCentre | platform::kNoWrap},
    {CCoefficientMatrixDlg::kIdGrid, ControlKind::BlackFrame, "", 4, 123, 96, 92, platform::kHidden},
    // The side-point list names its side ("Lado 15-10-5: Punto de Gauss 1"): wider than the other list.
    {kIdStatic, ControlKind::Text, "Cálculo del coeficiente Kij", 109, 128, 90, 9},
    {CCoefficientMatrixDlg::kIdGaussList, ControlKind::ComboBox, "", 200, 125, 164, 48},
    {CCoefficientMatrixDlg::kIdFormulaPicture, ControlKind::OwnerDrawButton, "", 109, 140, 130, 24,
     platform::kDisabled},
    {CCoefficientMatrixDlg::kIdTermPicture, ControlKind::OwnerDrawButton, "", 239, 140, 130, 24,
     platform::kDisabled},
    {CCoefficientMatrixDlg::kIdKij, ControlKind::OwnerDrawButton, "Kij", 109, 178, 32, 32,
     platform::kDisabled},
    {kIdStatic, ControlKind::Text, "=", 143, 190, 7, 9},
    {CCoefficientMatrixDlg::kIdBi, ControlKind::OwnerDrawButton, "Bi", 157, 177, 30, 32, platform::kDisabled},
    {CCoefficientMatrixDlg::kIdBj, ControlKind::OwnerDrawButton, "Bj", 197, 177, 30, 32, platform::kDisabled},
    {CCoefficientMatrixDlg::kIdAlpha, ControlKind::OwnerDrawButton, "a", 245, 184, 30, 20,
     platform::kDisabled},
    {CCoefficientMatrixDlg::kIdJ, ControlKind::OwnerDrawButton, "J", 278, 184, 30, 20, platform::kDisabled},
    {CCoefficientMatrixDlg::kIdW, ControlKind::OwnerDrawButton, "W", 310, 184, 28, 20, platform::kDisabled},
    {CCoefficientMatrixDlg::kIdW2, ControlKind::OwnerDrawButton, "W", 339, 184, 28, 20, platform::kDisabled},
};

}  // namespace

// Both spans view arrays of static storage, so a dialog template may refer to them for the whole
// run.
std::span<const platform::ControlTemplate> CoefficientMatrixControls() { return kControls; }
std::span<const platform::ControlTemplate> ConvectionMatrixControls() { return kConvectionControls; }

// Value of N_k of the linear triangle at local (a, b). Inside the triangle and on its sides it
// lies in 0..1, so -1 is free to mean "no value": a point outside or an unknown node. At (0.2,
// 0.3) the three functions give 0.5, 0.2 and 0.3; at (0.7, 0.5) the sum is 1.2 and the result is
// -1.
double Tri3ShapeValue(int k, double a, double b) {
    if (a < 0.0 || b < 0.0 || a + b > 1.0)
        return -1.0;
    switch (k) {
        case 1:
            return 1.0 - a - b;
        case 2:
            return a;
        case 3:
            return b;
        default:
            return -1.0;
    }
}

// Registers the pictures that OnInitDialog loads later and connects the commands. The walk does
// not exist yet; Setup() creates it. The probe starts far outside the triangle, and m_bHasProbe
// decides whether it is drawn.
CCoefficientMatrixDlg::CCoefficientMatrixDlg(const platform::DialogTemplate& dialogTemplate,
                                             const TeachingCommands& commands, FEM_Base* problem, int element,
                                             QWidget* parent)
    : TeachingDialogBase(dialogTemplate, commands, parent),
      pProblem(problem),
      nElement(element),
      ptProbe(-1000.1, -1000.1, 0.0) {
    teaching::RegisterTeachingPictures();
    teaching::RegisterShapePictures();
    teaching::RegisterStiffnessFormulaPictures();
    // With no problem, or no such element in it, the sketch is left unbuilt; that is why later
    // code tests m_sketch.row before using it.
    if (FEM_Element* E = problem ? problem->Element(element) : nullptr)
        m_sketch.Build(problem->mConnectivity, problem->mCoordinates, element, *E);
    OnCommand(kIdTotal, &CCoefficientMatrixDlg::OnTotal);
    OnCommand(kIdGaussList, &CCoefficientMatrixDlg::OnGaussPointChange, platform::Notify::SelChange);
    // Both D and Alpha are listed although each layout has just one of them, so one table serves
    // both variants.
    const std::pair<int, CoefficientTerm> buttons[] = {
        {kIdKij, CoefficientTerm::Kij},     {kIdBi, CoefficientTerm::Bi}, {kIdD, CoefficientTerm::D},
        {kIdAlpha, CoefficientTerm::Alpha}, {kIdBj, CoefficientTerm::Bj}, {kIdJ, CoefficientTerm::J},
        {kIdW, CoefficientTerm::W},         {kIdW2, CoefficientTerm::W2}};
    for (const auto& [id, term] : buttons) {
        // The handler keeps its own copy of the term, because the table and the loop variable are
        // gone by the time a button is pressed.
        const CoefficientTerm t = term;
        OnCommand(id, [this, t] {
            // Tested at the moment of the click: there is no walk before Setup(), and the terms
            // have nothing to show until the walk enables them.
            if (m_walk && m_walk->TermsEnabled())
                OpenTerm(t);
        });
    }
}

CCoefficientMatrixDlg::~CCoefficientMatrixDlg() = default;

// Takes over the setup and starts a new walk from it, so a second call drops the progress made.
// The walk is built from m_setup and not from the parameter, which has been moved from by then.
void CCoefficientMatrixDlg::Setup(CoefficientMatrixSetup setup) {
    m_setup = std::move(setup);
    m_walk = std::make_unique<CoefficientWalk>(Nodes(), m_setup.gaussGrid, m_setup.terms, ExampleMode());
}

// Picture for shape function k: nodes count from 1 and the table from 0, so k = 3 reads entry 2. A
// k outside the table, such as 0 for no node, gives the element's "no node" picture.
int CCoefficientMatrixDlg::ShapePicture(int k) const {
    const ElementSketchRow* row = m_sketch.row;
    // The probe variant draws its functions as facets and needs no picture; without a table row
    // there is none to name.
    if (!row || m_setup.probe)
        return 0;
    if (k >= 1 && k <= static_cast<int>(row->shapePictures.size()))
        return row->shapePictures[static_cast<size_t>(k - 1)];
    return row->noNodePicture;
}

// Whole-pixel midpoint of a grid cell, in the dialog's coordinates: edges at 100 and 150 give 125.
QPoint CCoefficientMatrixDlg::CellCentre(int i, int j) const {
    const PixelRect cell = m_grid.Cell(i, j);
    return {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
}

// --- Opening --------------------------------------------------------------------------------------

bool CCoefficientMatrixDlg::OnInitDialog() {
    TeachingDialogBase::OnInitDialog();
    // The caption text has a placeholder that receives the element number.
    SetWindowText(teaching::LoadFilled(m_setup.captionText, "%d", nElement));
    SetupCommandButton(btnOk, teaching::kIdOkStep, teaching::kBmpNextStep);
    SetupCommandButton(btnCancel, platform::IDCANCEL, teaching::kBmpCancel);
    SetupCommandButton(btnHelp, teaching::kIdHelp, teaching::kBmpHelp);
    SetupCommandButton(btnAuto, teaching::kIdAuto, teaching::kBmpAuto);
    // In an exercise the OK button is the closing button from the start, so it has its final look
    // but stays disabled until Refresh() finds every coefficient done. In an example it steps
    // through the walk and is enabled at once.
    if (!ExampleMode()) {
        ShowClosingLook();
        EnableDlgItem(teaching::kIdOkStep, false);
    }

    struct TermButton {
        CImageButton* button;
        int id;
        int bitmap;
        int align;
    };
    // The order of termBitmaps is fixed by this table: Kij, Bi, the third factor, Bj, J, W and the
    // second W. thirdButtonId decides whether btnD is attached to the D or the Alpha control, so
    // it must name the one present in the dialog's template.
    const TermButton terms[] = {
        {&btnKij, kIdKij, m_setup.termBitmaps[0], CImageButton::kAlignLeft},
        {&btnBi, kIdBi, m_setup.termBitmaps[1], CImageButton::kAlignCentre},
        {&btnD, m_setup.thirdButtonId, m_setup.termBitmaps[2], CImageButton::kAlignCentre},
        {&btnBj, kIdBj, m_setup.termBitmaps[3], CImageButton::kAlignCentre},
        {&btnJ, kIdJ, m_setup.termBitmaps[4], CImageButton::kAlignCentre},
        {&btnW, kIdW, m_setup.termBitmaps[5], CImageButton::kAlignCentre},
        {&btnW2, kIdW2, m_setup.termBitmaps[6], CImageButton::kAlignCentre},
    };
    for (const TermButton& t : terms) {
        Attach(t.id, *t.button);
        t.button->nBitmapId = t.bitmap;
        t.button->nAlign = t.align;
        if (t.id == kIdKij)
            t.button->bMarginFromHeight = 0;
        t.button->LoadBitmaps(t.id, this);
    }
    // A side or a triangle has one weight per point: the second W is a blank, inert area.
    if (!m_setup.gridIndices)
        ShowDlgItem(kIdW2, false);

    // The two formula pictures use button controls only as a surface to draw on; the template
    // disables them and no command is connected to them.
    Attach(kIdFormulaPicture, picFormula);
    picFormula.nBitmapId = m_setup.formulaPicture;
    Attach(kIdTermPicture, picTerms);
    picTerms.nBitmapId = m_setup.termPicture;

    m_sketch.Attach(DrawWindow(), teaching::kIdGlobalPane, teaching::kIdLocalPane);
    // Kept for drawing: the picture's frame is measured from it, and the probe is skipped when its
    // base falls outside it.
    m_rcShape = FromQRect(DlgItemRect(kIdShapePane));
    if (m_setup.probe) {
        // The direction comes before the box, because RotatePoint() turns the measured points by
        // it.
        vpShape.SetViewDirection(kViewDirection.x, kViewDirection.y, kViewDirection.z);
        vpShape.m_nMargin = 5;
        // The box of every node at height 0 and 1 and of the axes' ends, as the view shows them.
        double xMin = 1e300, xMax = -1e300, yMin = 1e300, yMax = -1e300;
        // Node 1 at height 1 needs no entry: it lies at 0.45 on the vertical axis, whose end at
        // 1.5 x 0.45 = 0.675 is already in the list. The nodes at height 0 are likewise covered by
        // the origin and the ends of the two base axes.
        for (const CPoint4& p :
             {CPoint4(0, 0, 0), CPoint4(1.05, 0, 0), CPoint4(0, 1.15, 0), CPoint4(0, 0, 1.5 * kHeightScale),
              CPoint4(1, 0, kHeightScale), CPoint4(0, 1, kHeightScale)}) {
            const CPoint4 r = vpShape.RotatePoint(p);
            xMin = std::min(xMin, r.x);
            xMax = std::max(xMax, r.x);
            yMin = std::min(yMin, r.y);
            yMax = std::max(yMax, r.y);
        }
        vpShape.SetWorldBox(CPoint4(xMax, yMax, 0), CPoint4(xMin, yMin, 0));
        vpShape.m_vLight = kLight;
    } else {
        vpShape.m_bCentreBitmap = true;
    }
    vpShape.Attach(DrawWindow(), kIdShapePane);

    // The grid takes its size from the picture and only its corner from the template's frame, so
    // that the cells match those in the picture pixel for pixel: 150 pixels for 3 nodes make cells
    // of 50.
    if (const ElementSketchRow* row = m_sketch.row) {
        const QRect grid = DlgItemRect(kIdGrid);
        m_grid = {grid.left(), grid.top(), row->gridPictureSize.width(), row->gridPictureSize.height(),
                  row->table.nNodes};
        // The order of the pictures matters to DrawAllCells: 0 is pending, 1 done and 2 current.
        for (size_t k = 0; k < m_gridPictures.size(); ++k)
            m_gridPictures[k] = platform::LoadBitmap(row->gridPictures[k]);
    }

    ResetContent(kIdGaussList);
    // The texts must stand in the order of the Gauss points, since the list index plus 1 is taken
    // as the point's number.
    for (const std::string& text : m_setup.gaussTexts) AddString(kIdGaussList, text);
    if (!m_setup.probe && m_walk->GaussPoint() >= 1)
        SetCurSel(kIdGaussList, m_walk->GaussPoint() - 1);
    else if (m_setup.probe)
        SetCurSel(kIdGaussList, -1);  // adding the entries selected the first: blank until a point is chosen
    // In an example the walk moves the Gauss point itself, and the list only shows it.
    if (ExampleMode())
        EnableDlgItem(kIdGaussList, false);
    // Comes last, because it sets captions and states on the controls attached and filled above.
    Refresh();
    return true;
}

// --- State and look -------------------------------------------------------------------------------

void CCoefficientMatrixDlg::Refresh() {
    // Brings the controls into line with the walk. It derives them from the present state rather
    // than from what has just changed, so it may be called after any change and more than once.
    SetTermCaptions();
    const bool on = m_walk->TermsEnabled();
    // The casts give the braced list a single element type, which the loop needs in order to
    // deduce it.
    for (int id : {int(kIdKij), int(kIdBi), m_setup.thirdButtonId, int(kIdBj), int(kIdJ), int(kIdW)})
        EnableDlgItem(id, on);
    // The second W exists only where a Gauss point has two indices; otherwise it is hidden and
    // must stay disabled.
    EnableDlgItem(kIdW2, on && m_setup.gridIndices);
    const int k = m_walk->ShownNode();
    // Node 2 puts "N2" in place of the text's placeholder; with no node shown the label is
    // emptied, so that no old name remains.
    SetDlgItemText(kIdShapeLabel, k > 0 ? teaching::FillPlaceholder(platform::LoadString(kShapeLabelText),
                                                                    "N" + std::to_string(k))
                                        : std::string());
    // Only in an example: there the list follows the step, while in an exercise the choice in it
    // belongs to the user.
    if (ExampleMode() && m_walk->HasCoefficient())
        SetCurSel(kIdGaussList, m_walk->StepGauss() - 1);
    // These two buttons are only switched on here and are not switched off again when the
    // selection changes afterwards.
    if (m_walk->AllCoefficientsDone()) {
        EnableDlgItem(kIdTotal, true);
        EnableDlgItem(teaching::kIdOkStep, true);
    }
    for (CImageButton* b : {&btnKij, &btnBi, &btnD, &btnBj, &btnJ, &btnW, &btnW2}) b->update();
    Invalidate();
}

// Writes the current indices on the term buttons. J and the third factor are left out, as they
// carry no index captions.
void CCoefficientMatrixDlg::SetTermCaptions() {
    const std::pair<CImageButton*, CoefficientTerm> buttons[] = {{&btnKij, CoefficientTerm::Kij},
                                                                 {&btnBi, CoefficientTerm::Bi},
                                                                 {&btnBj, CoefficientTerm::Bj},
                                                                 {&btnW, CoefficientTerm::W},
                                                                 {&btnW2, CoefficientTerm::W2}};
    for (const auto& [button, term] : buttons) {
        TermCaption caption = TermButtonCaption(*m_walk, term, m_setup.gridIndices);
        // A variant whose first factor is not transposed drops the upper mark of Bi and keeps its
        // lower index.
        if (term == CoefficientTerm::Bi && !m_setup.transposedBi)
            caption.upper.clear();
        button->SetLowerCaption(caption.lower);
        button->SetUpperCaption(caption.upper);
    }
}

// Changes only the picture and caption of OK, not the walk. An exercise calls it on opening, an
// example when the walk answers ClosingLook.
void CCoefficientMatrixDlg::ShowClosingLook() {
    const std::string caption = platform::LoadString(m_setup.convection ? kConvText : kEnsamText);
    SetButtonLook(btnOk, m_setup.convection ? teaching::kBmpConvection : teaching::kBmpAssemble, &caption);
}

// --- Buttons --------------------------------------------------------------------------------------

void CCoefficientMatrixDlg::OnOkButton() {
    // The walk decides what a press means and is handed the dialog to act through; the result
    // tells only what remains to be done here.
    switch (m_walk->PressOk(*this)) {
        case CoefficientWalk::OkResult::Stepped:
            Refresh();
            break;
        case CoefficientWalk::OkResult::ClosingLook:
            ShowClosingLook();
            Refresh();
            break;
        case CoefficientWalk::OkResult::Close:
            // Ending with the OK step's own id lets the caller tell a finished matrix from a
            // cancelled one.
            EndDialog(teaching::kIdOkStep);
            break;
        // The dialog stays open and the walk's state is left as it is.
        case CoefficientWalk::OkResult::Unfinished:
            platform::ShowMessageBox(platform::LoadString(kUnfinishedText),
                                     platform::MB_OK | platform::MB_ICONINFORMATION);
            break;
    }
}

// The marks are made in the walk, and Refresh() then carries them to the grid and to the Total and
// OK buttons.
void CCoefficientMatrixDlg::OnAuto() {
    m_walk->MarkAll();
    Refresh();
}

// A dialog without a walk counts as unfinished, so the question may be asked before Setup().
bool CCoefficientMatrixDlg::IsComplete() const { return m_walk && m_walk->AllCoefficientsDone(); }

void CCoefficientMatrixDlg::OnTotal() { OpenTotal(); }

// A new modal viewer is made from the setup's matrix on each call, and control returns here only
// when it is closed.
void CCoefficientMatrixDlg::OpenTotal() {
    CElemMatrixDlg viewer(m_setup.matrix);
    viewer.DoModal();
}

void CCoefficientMatrixDlg::ShowSinglePointTip() {
    CTipDlg::ShowTip(kSinglePointTip, platform::LoadString(kSinglePointTip),
                     QCoreApplication::applicationName().toStdString(), platform::MB_ICONINFORMATION);
}

void CCoefficientMatrixDlg::OnGaussPointChange() {
    // The index is negative when nothing is selected, and the walk then keeps its point. Otherwise
    // entry 0 stands for point 1.
    const int index = GetCurSel(kIdGaussList);
    if (index >= 0)
        m_walk->SelectGaussPoint(index + 1);
    Refresh();
}

// --- Mouse ----------------------------------------------------------------------------------------

void CCoefficientMatrixDlg::OnMouseMove(const QPoint& point, Qt::MouseButtons buttons) {
    // The pointer's pixel read as the viewport maps it back (the pixel's own corner, toward the
    // pane's centre), so that a node's pixel reads the node in both systems.
    SketchTrack track;
    // The pane under the pointer tracks it and, being linked, also looks for the matching point in
    // the other system. Outside both panes track stays empty and the sketch is told that the
    // pointer has left.
    if (m_sketch.globalPane.Contains(point))
        track = m_sketch.TrackGlobal(m_sketch.globalPane.viewport.ClientToWorld(point), PaneLink::Linked);
    else if (m_sketch.localPane.Contains(point))
        track = m_sketch.TrackLocal(m_sketch.localPane.viewport.ClientToWorld(point), PaneLink::Linked);
    else
        m_sketch.Leave();
    // Cleared on each move and set again only when local coordinates are known, so the probe
    // vanishes as soon as the pointer leaves the panes.
    m_bHasProbe = false;
    if (track.inGlobal || track.inLocal) {
        setCursor(teaching::TeachingCursor(teaching::kCursorPane));
        // Each readout is emptied when its coordinates are not available, so that a stale pair is
        // not left standing.
        SetDlgItemText(teaching::kIdGlobalReadout,
                       track.global ? GlobalReadout(*track.global) : std::string());
        SetDlgItemText(teaching::kIdLocalReadout, track.local ? LocalReadout(*track.local) : std::string());
        // A pointer over the global pane places the probe too, as long as its local coordinates
        // were found.
        if (m_setup.probe && track.local) {
            ptProbe = *track.local;
            m_bHasProbe = true;
        }
    } else {
        unsetCursor();
        SetDlgItemText(teaching::kIdGlobalReadout, std::string());
        SetDlgItemText(teaching::kIdLocalReadout, std::string());
    }
    // The probe is painted in OnDraw, so each move needs a repaint.
    Invalidate();
    TeachingDialogBase::OnMouseMove(point, buttons);
}

void CCoefficientMatrixDlg::OnLButtonDown(const QPoint& point) {
    // In an example the walk chooses the cells and points, so clicks select nothing; the base
    // still receives them.
    if (!ExampleMode()) {
        int i = 0, j = 0;
        if (m_sketch.globalPane.Contains(point))
            HitPane(m_sketch.globalPane, point);
        else if (m_sketch.localPane.Contains(point))
            HitPane(m_sketch.localPane, point);
        else if (m_grid.Hit(point.x(), point.y(), i, j) && m_walk->PickCell(i, j))
            Refresh();
    }
    TeachingDialogBase::OnLButtonDown(point);
}

// Nodes are tried before Gauss points, so where the two marks overlap a click picks the node.
// Numbers start at 1 and 0 means no hit. A click on neither mark clears the selection and returns
// false.
bool CCoefficientMatrixDlg::HitPane(const ElementPane& pane, const QPoint& point) {
    if (const int k = pane.HitNode(point)) {
        m_walk->PickNode(k);
        Refresh();
        return true;
    }
    if (const int m = pane.HitGauss(point)) {
        // The list moves only if the walk accepted the point, so the two do not disagree.
        if (m_walk->SelectGaussPoint(m))
            SetCurSel(kIdGaussList, m - 1);
        Refresh();
        return true;
    }
    if (m_walk->ClearSelection())
        Refresh();
    return false;
}

// --- Drawing --------------------------------------------------------------------------------------

void CCoefficientMatrixDlg::OnDraw(CDrawContext& dc) {
    // The order is that of painting: the extras go over the global pane, and the grid is copied
    // last.
    TeachingDialogBase::OnDraw(dc);
    m_sketch.globalPane.Draw(dc);
    DrawGlobalExtras(dc);
    m_sketch.localPane.Draw(dc);
    DrawShapePane(dc);
    DrawAllCells(dc);
}

void CCoefficientMatrixDlg::DrawAllCells(CDrawContext& dc) {
    const CoefficientWalk& walk = *m_walk;
    for (int i = 1; i <= m_grid.n; ++i) {
        for (int j = 1; j <= m_grid.n; ++j) {
            // While the column is still to be chosen the whole row is marked: with nSelI = 2 and
            // three nodes, cells (2,1), (2,2) and (2,3). After that only the chosen cell is.
            const bool current = i == walk.nSelI && (j == walk.nSelJ || walk.RowPending());
            // The current look wins over the done one, so a finished cell that is selected again
            // still shows as current.
            const size_t picture = current ? 2 : walk.IsDone(i, j) ? 1 : 0;
            const PixelRect cell = m_grid.Cell(i, j);
            // Each cell is cut from its own place in the picture of its state: a cell 50 pixels
            // right of the grid's edge is read 50 pixels right of the picture's edge. The grid and
            // its pictures must therefore have the same size.
            dc.BitBlt(cell.left, cell.top, cell.Width(), cell.Height(), m_gridPictures[picture],
                      cell.left - m_grid.left, cell.top - m_grid.top, SRCCOPY);
        }
    }
}

void CCoefficientMatrixDlg::DrawShapePane(CDrawContext& dc) {
    const int k = m_walk->ShownNode();
    if (m_setup.probe) {
        vpShape.DrawBitmap(dc, teaching::kBmpBlackPane, 0, 0);
        // The shape comes before the probe, which inverts the pixels it finds and so needs the
        // finished surface beneath it.
        DrawShape3D(dc, k);
        if (m_bHasProbe)
            DrawProbe(dc);
    } else {
        DrawShapePicture(dc, k);
    }
}

// Pixel of a point of the 3-D view. The height is given in units of the shape function and scaled
// here, so callers must not scale it first.
QPoint CCoefficientMatrixDlg::ShapePixel(double a, double b, double height) const {
    return vpShape.WorldToClient(vpShape.RotatePoint(CPoint4(a, b, height * kHeightScale)));
}

// Facets first, then the axes and the triangle's sloping side, and last the outline, so that the
// lines stay visible over the filled surfaces.
void CCoefficientMatrixDlg::DrawShape3D(CDrawContext& dc, int k) {
    const std::span<const Facet> facets = FacetsOf(k);
    vpShape.m_crPen = CTamberlexDoc::crShapeLine;
    for (const Facet& facet : facets) {
        CPoint4 points[3];
        for (size_t c = 0; c < 3; ++c)
            points[c] = CPoint4(facet.corners[c][0], facet.corners[c][1], facet.corners[c][2] * kHeightScale);
        vpShape.SetFillColor(kShapeColours[k - 1]);
        vpShape.DrawPolygon(points, 3, &dc);
    }
    const DrawPen oldPen = dc.SelectPen({PS_SOLID, 0, CTamberlexDoc::crShapeLine});
    const auto line = [&](const std::array<double, 3>& from, const std::array<double, 3>& to) {
        const QPoint p = ShapePixel(from[0], from[1], from[2]);
        const QPoint q = ShapePixel(to[0], to[1], to[2]);
        dc.MoveTo(p.x(), p.y());
        dc.LineTo(q.x(), q.y());
    };
    // The axes run a little past the nodes, to 1.05, 1.15 and 1.5; OnInitDialog fits the view to
    // these same ends, so a change here needs one there.
    line({0, 0, 0}, {1.05, 0, 0});
    line({0, 1.15, 0}, {0, 0, 0});
    line({0, 0, 0}, {0, 0, 1.5});
    line({1, 0, 0}, {0, 1, 0});
    const int i = m_walk->nSelI;
    // The outline belongs to the coefficient's row i and the facets to the shown node k, so two
    // functions can be seen together: for row 1 with node 3 shown, N1 is drawn as lines over the
    // surface of N3. The range test protects the index into kOutlines.
    if (m_walk->HasCoefficient() && i >= 1 && i <= 3) {
        dc.SelectPen({PS_SOLID, 0, PaletteColour(kOutlineColour)});
        const auto& outline = kOutlines[i - 1];
        // An outline repeats its first corner at the end, so its four points give three closed
        // segments.
        for (size_t c = 0; c + 1 < outline.size(); ++c) line(outline[c], outline[c + 1]);
    }
    dc.SelectPen(oldPen);
}

// Draws a cross at the pointer's local position and, from its centre, a vertical line as high as
// the shown function is there.
void CCoefficientMatrixDlg::DrawProbe(CDrawContext& dc) {
    const double a = ptProbe.x, b = ptProbe.y;
    const QPoint base = ShapePixel(a, b, 0.0);
    if (!m_rcShape.Contains(base.x(), base.y()))
        return;
    // Inverts the pixels already painted. Since the pane is redrawn whole each time, no second
    // pass is needed to remove the old cross.
    const int oldRop = dc.SetROP2(R2_NOT);
    const auto line = [&](QPoint p, QPoint q) {
        dc.MoveTo(p.x(), p.y());
        dc.LineTo(q.x(), q.y());
    };
    // The arms reach 0.1 each way in local units, not pixels, so the cross lies in the base plane
    // and is slanted with the view.
    line(ShapePixel(a - 0.1, b, 0.0), ShapePixel(a + 0.1, b, 0.0));
    line(ShapePixel(a, b - 0.1, 0.0), ShapePixel(a, b + 0.1, 0.0));
    const double value = Tri3ShapeValue(m_walk->ShownNode(), a, b);
    // No line is drawn for 0 or for -1, the answer outside the triangle or with no node shown. At
    // (0.2, 0.3) with node 2 the value is 0.2, and the line ends at 0.2 x 0.45 = 0.09 of the
    // view's height unit.
    if (value > 0.0)
        line(base, ShapePixel(a, b, value));
    dc.SetROP2(oldRop);
}

void CCoefficientMatrixDlg::DrawShapePicture(CDrawContext& dc, int k) {
    const PixelRect r = m_rcShape;
    dc.FillSolidRect(r, kBlack);
    const DrawPen oldPen = dc.SelectPen({PS_SOLID, 0, CTamberlexDoc::crShapeLine});
    // A sunken frame one pixel inside the pane: grey above and left, white below and right.
    dc.MoveTo(r.left + 1, r.bottom - 2);
    // Each LineTo goes on from where the last one ended, so the order of the points makes the
    // frame.
    dc.LineTo(r.left + 1, r.top + 1);
    dc.LineTo(r.right - 2, r.top + 1);
    // Changing the pen keeps the current position, so the white part starts at the upper right
    // corner, where the grey one stopped.
    dc.SelectPen({PS_SOLID, 0, kWhite});
    dc.LineTo(r.right - 2, r.bottom - 2);
    dc.LineTo(r.left + 1, r.bottom - 2);
    dc.SelectPen(oldPen);
    // The picture is confined to the area inside the frame, so a larger one cannot paint over it.
    dc.IntersectClipRect({r.left + 2, r.top + 2, r.right - 2, r.bottom - 2});
    vpShape.DrawBitmap(dc, ShapePicture(k), 0, 0);
    // The clip must go before returning, because the grid is drawn next with the same context and
    // lies outside this pane.
    dc.RemoveClip();
}
