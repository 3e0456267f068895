#include "shell/testing/StandInDialogs.h"

#include "core/Element.h"
#include "core/ElementLookup.h"
#include "core/FemBase.h"
#include "platform/MessageBox.h"

namespace {

// Only the tests show it: the program registers every family.
constexpr const char* kStandInText = "Diálogo docente aún no disponible: ";

StandInScript g_script;

// The code that a completed run of the family returns.
int CompletionCode(TeachingFamily family) {
    switch (family) {
        case TeachingFamily::ElemStiffness:
        case TeachingFamily::ConvStiffness:
        case TeachingFamily::LoadType:
            return 129;
        default:
            return platform::IDOK;
    }
}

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

class CStandInDialog : public CTeachingDialog {
public:
    CStandInDialog(TeachingFamily family, ElementVariant variant, const TeachingDialogArgs& args)
        : m_run{TeachingClassName(family, variant), family, args} {}

    int DoModal() override {
        if (g_script)
            return g_script(m_run);
        const std::string text = kStandInText + m_run.className;
        const int answer =
            platform::ShowMessageBox(text, platform::MB_OKCANCEL | platform::MB_ICONINFORMATION);
        if (answer != platform::IDOK)
            return platform::IDCANCEL;
        // The chooser has no student to choose: it assembles what is pending, or the vector.
        if (m_run.family == TeachingFamily::LoadType)
            return 129;
        if (m_run.family == TeachingFamily::LoadedSide && m_run.args.chosenSide && m_run.args.loadedSides)
            *m_run.args.chosenSide = m_run.args.loadedSides[0];
        return CompletionCode(m_run.family);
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

std::unique_ptr<CTeachingDialog> MakeStandIn(TeachingFamily family, ElementVariant variant,
                                             const TeachingDialogArgs& args) {
    return std::make_unique<CStandInDialog>(family, variant, args);
}

// In place before any test runs: a walk may reach a stand-in that no test scripts (the message box
// answers it).
const bool g_installed = (SetTeachingFallback(&MakeStandIn), true);

}  // namespace

void SetStandInScript(StandInScript script) {
    (void)g_installed;
    SetTeachingFallback(&MakeStandIn);
    g_script = std::move(script);
}
