#pragma once
// The fixture of the phase walks: the whole program on an example, its real teaching dialogs answered
// by the PhaseAnswerer, the student's picks in the mesh view and the walk of every phase.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PhaseAnswerer.h"
#include "core/Element.h"
#include "core/FemBase.h"
#include "platform/StringTable.h"
#include "shell/model/CalcFlow.h"
#include "teaching/common/tests/DocumentFixture.h"
#include "teaching/element/ElementDialogs.h"
#include "teaching/global/GlobalDialogs.h"

namespace phasetest {

using Strings = std::vector<std::string>;

inline std::string Text(unsigned id) { return platform::LoadString(id); }

// What one pick (or the solve command) opened and asked.
struct ItemWalk {
    Strings dialogs;  // the teaching dialogs, in order
    Strings boxes;    // the message boxes' texts
    int phaseAfter;
};

class TeachingPhasesTest : public teachingtest::DocumentTest {
protected:
    TeachingPhasesTest() {
        teaching::RegisterElementDialogs();
        teaching::RegisterGlobalDialogs();
    }
    ~TeachingPhasesTest() override {
        answerer.reset();
        Quit();
    }

    CTamberlexDoc* Open(const std::string& name, int resolucio,
                        teachingtest::Source source = teachingtest::Source::Example) {
        answerer.reset();
        CTamberlexDoc* doc = OpenInDocument(name, resolucio, source);
        answerer = std::make_unique<phasetest::PhaseAnswerer>(answerIntervalMs);
        return doc;
    }

    FEM_Base& Problem() { return *Doc().GetProblem(); }
    CCalcFlow& Flow() { return *Doc().GetFlow(); }
    int Phase() { return Flow().nPhase; }

    void ClickWorld(double x, double y) {
        const QPoint at = Mesh().m_viewport.WorldToClient(CPoint4(x, y, 0.0));
        Mesh().OnLButtonDown(at);
        Mesh().OnLButtonUp(at);
        guitest::Settle();
    }
    // The mean of the element's nodes lies inside it for every element type.
    void ClickElement(int e) {
        const FEM_Element& element = *Problem().Element(e);
        const CMatrixHandle xy = Problem().GetCoordinates();
        double x = 0, y = 0;
        for (int k = 1; k <= element.nNodes; ++k) {
            x += xy(element.Node(k), 1) / element.nNodes;
            y += xy(element.Node(k), 2) / element.nNodes;
        }
        ClickWorld(x, y);
    }
    void ClickNode(int node) {
        const CMatrixHandle xy = Problem().GetCoordinates();
        ClickWorld(xy(node, 1), xy(node, 2));
    }

    // One item of a phase: what it opened and asked.
    ItemWalk Walk(const std::function<void()>& pick) {
        answerer->Clear();
        boxes.Clear();
        pick();
        for (int i = 0; i < 3; ++i) guitest::Settle();
        return {answerer->teaching, boxes.texts(), Phase()};
    }

    // Elements with a load vector to compute come last in phase 2, so that the last of them meets
    // the question that ends the phase; the others answer string 61.
    std::vector<int> LoadOrder() {
        std::vector<int> order, loaded;
        for (int e = 1; e <= Problem().nElements; ++e)
            (Flow().IsElementLoadDone(e) ? order : loaded).push_back(e);
        order.insert(order.end(), loaded.begin(), loaded.end());
        return order;
    }

    // Arms a phase's pick as the student does, by its command ("&Cálculo": 32770, 32771, 32780,
    // 32778, 32775): in either mode, since a phase's introduction ends every pick.
    void Choose(unsigned id) {
        Frame().Commands().Execute(id);
        guitest::Settle();
    }

    // Walks phases 1 to 6, every element or prescribed node in turn, each phase after its command;
    // items[phase] lists what each pick did.
    void WalkAllPhases() {
        items.assign(8, {});
        const auto command = [&](unsigned id) { Choose(id); };
        const int elements = Problem().nElements;
        const int prescribed = Problem().nPrescribed;
        command(32770);
        for (int e = 1; e <= elements; ++e) items[1].push_back(Walk([&] { ClickElement(e); }));
        command(32771);
        for (int e : LoadOrder()) items[2].push_back(Walk([&] { ClickElement(e); }));
        command(32780);
        for (int p = 1; p <= prescribed; ++p)
            items[3].push_back(Walk([&] { ClickNode(Problem().vPrescribedNodes(p)); }));
        items[4].push_back(Walk([&] { Frame().Commands().Execute(32772); }));
        command(32778);
        for (int e = 1; e <= elements; ++e) items[5].push_back(Walk([&] { ClickElement(e); }));
        command(32775);
        for (int p = 1; p <= prescribed; ++p)
            items[6].push_back(Walk([&] { ClickNode(Problem().vPrescribedNodes(p)); }));
    }

    // Every flag of the seven phases (the gradient step has no phase: its flags are not part of it).
    void ExpectEveryFlagSet() {
        for (int e = 1; e <= Problem().nElements; ++e) {
            EXPECT_TRUE(Flow().IsElementStiffnessDone(e)) << e;
            EXPECT_TRUE(Flow().IsElementLoadDone(e)) << e;
            EXPECT_TRUE(Flow().IsElementFluxDone(e)) << e;
        }
        for (int p = 1; p <= Problem().nPrescribed; ++p) {
            EXPECT_TRUE(Flow().IsNodeConditionDone(p)) << p;
            EXPECT_TRUE(Flow().IsNodeReactionDone(p)) << p;
        }
        EXPECT_EQ(Flow().nSolved, 1);
    }
    void ExpectNothingStuck() {
        EXPECT_EQ(answerer->stuck, Strings{});
        EXPECT_EQ(answerer->strays, Strings{});
    }

    std::unique_ptr<phasetest::PhaseAnswerer> answerer;
    int answerIntervalMs = 5;  // how often the answerer looks at the window on top
    std::vector<std::vector<ItemWalk>> items;
};

}  // namespace phasetest
