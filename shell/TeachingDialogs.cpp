// The factory table of the teaching dialogs, the creator registry, and the stand-ins that serve a
// family until its teaching library registers the real dialogs.
#include "shell/TeachingDialogs.h"

#include <array>

#include "core/Element.h"
#include "core/ElementLookup.h"
#include "core/FemBase.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/CalcFlow.h"

namespace {

// One row per family: its base class name, the fallback variant for other type codes, and the code
// that a completed run returns.
struct FamilyRow {
    TeachingFamily family;
    const char* baseClass;
    ElementVariant fallback;
    int completion;
    bool perElement;  // the class depends on the element type
};

constexpr int kIdOk = platform::IDOK;
constexpr FamilyRow kFamilies[kTeachingFamilyCount] = {
    {TeachingFamily::ElemStiffness, "CElemStiffnessDlg", ElementVariant::Qu8, 129, true},
    {TeachingFamily::ConvStiffness, "CConvStiffnessDlg", ElementVariant::Qu8, 129, true},
    {TeachingFamily::AssemblyMatrix, "CAssemblyMatrixDlg", ElementVariant::Qu8, kIdOk, true},
    {TeachingFamily::AssemblyVector, "CAssemblyVectorDlg", ElementVariant::Qu4, kIdOk, true},
    {TeachingFamily::PointFlux, "CPointFluxDlg", ElementVariant::Qu8, kIdOk, true},
    {TeachingFamily::SourceLoad, "CSourceLoadDlg", ElementVariant::Qu8, kIdOk, true},
    {TeachingFamily::SideLoad, "CSideLoadDlg", ElementVariant::Qu8, kIdOk, true},
    {TeachingFamily::FluxVector, "CFluxVectorDlg", ElementVariant::Qu4, kIdOk, true},
    {TeachingFamily::LoadType, "CLoadTypeDlg", ElementVariant::Tri3, 129, false},
    {TeachingFamily::LoadedSide, "CLoadedSideDlg", ElementVariant::Tri3, kIdOk, false},
    {TeachingFamily::BoundaryCond, "CBoundaryCondDlg", ElementVariant::Tri3, kIdOk, false},
    {TeachingFamily::Reactions, "CReactionsDlg", ElementVariant::Tri3, kIdOk, false},
    {TeachingFamily::GlobalSystem, "CGlobalSystemDlg", ElementVariant::Tri3, kIdOk, false},
    {TeachingFamily::StrainVector, "CStrainVectorDlg", ElementVariant::Qu4, kIdOk, true},
};

// The class suffix of each variant; TRI3 is the family's base class itself.
constexpr const char* kVariantSuffix[] = {"", "Tri6", "Qu4", "Qu8", "Qu9"};

const FamilyRow& Row(TeachingFamily family) { return kFamilies[static_cast<size_t>(family)]; }

std::array<TeachingCreator, kTeachingFamilyCount> g_creators{};
StandInScript g_script;

constexpr unsigned kStandInText = 830;  // "Diálogo docente aún no disponible: "

// Whether a point flux acts on one of the element's nodes.
bool HasPointFlux(const FEM_Base* problem, int element) {
    const FEM_Element* E = problem ? problem->Element(element) : nullptr;
    if (!E)
        return false;
    for (int f = 1; f <= problem->nPointFluxes; ++f)
        if (LocalPosition(*E, problem->vPointFluxNodes(f)) != 0)
            for (int d = 1; d <= problem->nDofNode; ++d)
                if (problem->mPointFluxValues(f, d) != 0.0)
                    return true;
    return false;
}

// The stand-in of a family's variant: named as the real class, answering the queries from the
// problem, its run scripted by the tests or confirmed by the student.
class CStandInDialog : public CTeachingDialog {
public:
    CStandInDialog(TeachingFamily family, ElementVariant variant, const TeachingDialogArgs& args)
        : m_run{TeachingClassName(family, variant), family, args} {}

    int DoModal() override {
        if (g_script)
            return g_script(m_run);
        const std::string text = platform::LoadString(kStandInText) + m_run.className;
        const int answer =
            platform::ShowMessageBox(text, platform::MB_OKCANCEL | platform::MB_ICONINFORMATION);
        if (answer != platform::IDOK)
            return platform::IDCANCEL;
        // The chooser has no student to choose: it assembles what is pending, or the vector.
        if (m_run.family == TeachingFamily::LoadType)
            return 129;
        if (m_run.family == TeachingFamily::LoadedSide && m_run.args.chosenSide && m_run.args.loadedSides)
            *m_run.args.chosenSide = m_run.args.loadedSides[0];
        return Row(m_run.family).completion;
    }
    std::string ClassName() const override { return m_run.className; }

    bool CheckElementTable() override {
        return m_run.args.problem && HasConvectionSides(*m_run.args.problem, m_run.args.element);
    }
    bool HasValues() override { return HasPointFlux(m_run.args.problem, m_run.args.element); }
    void CommitAssemblyState(CIntVectorHandle* states) override {
        if (!states)
            return;
        for (int i = 1; i <= states->Count(); ++i)
            if ((*states)(i) > 2)
                (*states)(i) -= 2;
    }
    int FindNodeEntry() override {
        return m_run.args.problem ? PrescribedEntry(*m_run.args.problem, m_run.args.node) : 0;
    }

private:
    StandInRun m_run;
};

}  // namespace

ElementVariant VariantForType(TeachingFamily family, int typeCode) {
    const FamilyRow& row = Row(family);
    if (!row.perElement)
        return ElementVariant::Tri3;
    switch (typeCode) {
        case kElemTri3:
            return ElementVariant::Tri3;
        case kElemTri6:
            return ElementVariant::Tri6;
        case kElemQu4:
            return ElementVariant::Qu4;
        case kElemQu8:
            return ElementVariant::Qu8;
        case kElemQu9:
            return ElementVariant::Qu9;
        default:
            return row.fallback;
    }
}

std::string TeachingClassName(TeachingFamily family, ElementVariant variant) {
    const FamilyRow& row = Row(family);
    if (!row.perElement)
        return row.baseClass;
    return std::string(row.baseClass) + kVariantSuffix[static_cast<size_t>(variant)];
}

void RegisterTeachingCreator(TeachingFamily family, TeachingCreator creator) {
    g_creators[static_cast<size_t>(family)] = creator;
}

TeachingCreator RegisteredTeachingCreator(TeachingFamily family) {
    return g_creators[static_cast<size_t>(family)];
}

std::unique_ptr<CTeachingDialog> CreateTeachingDialog(TeachingFamily family, ElementVariant variant,
                                                      const TeachingDialogArgs& args) {
    if (TeachingCreator creator = g_creators[static_cast<size_t>(family)])
        if (std::unique_ptr<CTeachingDialog> dialog = creator(variant, args))
            return dialog;
    return std::make_unique<CStandInDialog>(family, variant, args);
}

void SetStandInScript(StandInScript script) { g_script = std::move(script); }
