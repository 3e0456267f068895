// No teaching window prints the rounding residue of a computation as a number. Every bundled example
// that the teaching dialogs take (the steady ones) is walked through the whole program in example mode
// without "Auto", so that every element's and every prescribed node's dialogs run step by step and
// open every detail window and viewer their steps open; after the phases, each element's gradient
// dialog too. Before every press, what the window on top shows is read: the texts it paints (a
// teaching dialog's own surface at its first step), its labels, fields and lists, and for the matrix
// viewer each of its views (partial, accumulated, total); message boxes are read as they come.
//
// The rule, worked out here from the printed texts alone: a number printed as not zero is residue
// when it is within ten orders of magnitude of zero against the largest number printed by a window of
// the same kind and title in the same walk. The examples' data (coordinates of order 1, conductivities
// 1 to 4, temperatures to 100) give no true value that small against its neighbours: rounding leaves
// 1e-17 to 1e-13 of them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PhaseWalk.h"
#include "core/FemBase.h"
#include "platform/qt/TemplateDialog.h"
#include "shell/model/TeachingDialogs.h"
#include "teaching/common/PaintedDialog.h"
#include "teaching/common/ShowMatrixDlg.h"
#include "teaching/testing/TeachingTestSupport.h"

namespace {

using phasetest::Strings;
using phasetest::TeachingPhasesTest;

constexpr double kResidueOrders = 1e-10;

// The numbers a text holds: its words (split at blanks, brackets, '=', ':', ',' and ';') that read as
// a number whole.
std::vector<double> Numbers(const std::string& text) {
    std::vector<double> numbers;
    std::string word;
    const auto flush = [&] {
        if (!word.empty()) {
            char* end = nullptr;
            const double value = std::strtod(word.c_str(), &end);
            if (end && *end == '\0' && std::isfinite(value))
                numbers.push_back(value);
        }
        word.clear();
    };
    for (const char c : text) {
        if (std::string_view(" \t\n()[]{}=:,;|").find(c) != std::string_view::npos)
            flush();
        else
            word += c;
    }
    flush();
    return numbers;
}

// One text a window showed, under the kind of window (class and title) it belongs to.
struct Shown {
    std::string kind;
    std::string text;
};

class ResidueWalk : public TeachingPhasesTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Thousands of windows a walk: each answered as soon as the event loop lets it.
    ResidueWalk() { answerIntervalMs = 1; }

    void Read(const std::string& kind, const std::string& text) { shown.push_back({kind, text}); }

    // What the window shows now: its painted texts and its widgets' texts.
    void ReadWindow(QWidget& window, const std::string& kind) {
        // A teaching dialog's own surface (its element sketches, the indices of its term) is read at
        // its first step only: painting it again at each of its thousands of steps would double the
        // walk; its labels and lists, where its values go, at every step.
        auto* painted = dynamic_cast<PaintedDialog*>(&window);
        const bool teachingDialog = dynamic_cast<CTeachingDialog*>(&window) != nullptr;
        if (painted && (!teachingDialog || !window.property("residueRead").toBool())) {
            window.setProperty("residueRead", true);
            for (const std::string& text : teachingtest::PaintedTexts(*painted)) Read(kind, text);
        }
        for (auto* label : window.findChildren<QLabel*>()) Read(kind, label->text().toStdString());
        for (auto* field : window.findChildren<QLineEdit*>()) Read(kind, field->text().toStdString());
        for (auto* list : window.findChildren<QListWidget*>())
            for (int k = 0; k < list->count(); ++k) Read(kind, list->item(k)->text().toStdString());
        for (auto* combo : window.findChildren<QComboBox*>())
            for (int k = 0; k < combo->count(); ++k) Read(kind, combo->itemText(k).toStdString());
    }

    void ReadEveryView(QWidget& window) {
        auto* teachingDialog = dynamic_cast<CTeachingDialog*>(&window);
        const std::string kind =
            (teachingDialog ? teachingDialog->ClassName() : window.metaObject()->className()) +
            std::string(" \"") + window.windowTitle().toStdString() + "\"";
        auto* viewer = dynamic_cast<CShowMatrixDlg*>(&window);
        if (!viewer) {
            ReadWindow(window, kind);
            return;
        }
        // The viewer's numbers, not its formula picture, in each view it offers.
        viewer->CheckDlgButton(CShowMatrixDlg::kIdFormula, 0);
        viewer->SendCommand(CShowMatrixDlg::kIdFormula);
        const int views[] = {CShowMatrixDlg::kIdPartial, CShowMatrixDlg::kIdAccumulated,
                             CShowMatrixDlg::kIdTotal};
        for (const int view : views) {
            QWidget* radio = viewer->GetDlgItem(view);
            if (!radio || !radio->isEnabled())
                continue;
            for (const int other : views) viewer->CheckDlgButton(other, other == view ? 1 : 0);
            viewer->SendCommand(view);
            ReadWindow(*viewer, kind);
        }
    }

    // The printed values that are residue by the rule, one line each.
    Strings Residues() const {
        std::map<std::string, double> scale;
        for (const Shown& s : shown)
            for (const double value : Numbers(s.text))
                scale[s.kind] = std::max(scale[s.kind], std::fabs(value));
        Strings faults;
        for (const Shown& s : shown)
            for (const double value : Numbers(s.text))
                if (value != 0.0 && std::fabs(value) <= kResidueOrders * scale.at(s.kind))
                    faults.push_back(s.kind + ": \"" + s.text + "\"");
        std::sort(faults.begin(), faults.end());
        faults.erase(std::unique(faults.begin(), faults.end()), faults.end());
        return faults;
    }

    std::vector<Shown> shown;
};

TEST_P(ResidueWalk, NoWindowPrintsTheRoundingResidueOfItsValues) {
    ASSERT_NE(Open(GetParam(), 0), nullptr);
    // The element-matrix dialogs and the assembly boards with "Auto": their steps print the
    // conductivity terms, which every other test of theirs reads, and walking each of their n^2 terms
    // at every Gauss point would take minutes; every other family step by step.
    answerer->autoFor = [](const std::string& className) {
        for (const char* family : {"CElemStiffnessDlg", "CConvStiffnessDlg", "CAssemblyMatrixDlg"})
            if (className.rfind(family, 0) == 0)
                return true;
        return false;
    };
    answerer->beforePress = [this](QWidget& window) { ReadEveryView(window); };
    answerer->onBox = [this](const std::string& text) { Read("message box", text); };
    WalkAllPhases();
    // Every element's flux window walked: the flow is past its flux phase (5).
    EXPECT_GE(Phase(), 6);
    for (int e = 1; e <= Problem().nElements; ++e) EXPECT_TRUE(Flow().IsElementFluxDone(e)) << e;
    // The gradient dialog, which no phase runs, on every element.
    for (int e = 1; e <= Problem().nElements; ++e) {
        std::unique_ptr<CTeachingDialog> gradients = Doc().CreateStrainVectorDlg(e);
        ASSERT_NE(gradients, nullptr);
        gradients->DoModal();
    }
    ExpectNothingStuck();
    EXPECT_GT(shown.size(), 100u) << "the walk read almost nothing";
    const Strings residues = Residues();
    std::string listing;
    for (const std::string& r : residues) listing += "  " + r + "\n";
    EXPECT_TRUE(residues.empty()) << residues.size() << " texts print residue:\n" << listing;
}

// One suite per example, so that the walks run side by side.
INSTANTIATE_TEST_SUITE_P(Placa, ResidueWalk, ::testing::Values("placa"));
INSTANTIATE_TEST_SUITE_P(Tri3Temperaturas, ResidueWalk, ::testing::Values("tri3_temperaturas"));
INSTANTIATE_TEST_SUITE_P(Tri6Generacion, ResidueWalk, ::testing::Values("tri6_generacion"));
INSTANTIATE_TEST_SUITE_P(Qu4Flujos, ResidueWalk, ::testing::Values("qu4_flujos"));
INSTANTIATE_TEST_SUITE_P(Qu8FlujoLateral, ResidueWalk, ::testing::Values("qu8_flujo_lateral"));
INSTANTIATE_TEST_SUITE_P(Qu9Conveccion, ResidueWalk, ::testing::Values("qu9_conveccion"));
INSTANTIATE_TEST_SUITE_P(Qu8GmshTubo, ResidueWalk, ::testing::Values("qu8_gmsh_tubo"));

// The walks above are every bundled example that the teaching dialogs take: the others are transient
// (taken by the batch solver alone).
TEST(ResidueWalkExamples, EverySteadyExampleIsWalked) {
    const std::set<std::string> walked = {"placa",        "tri3_temperaturas", "tri6_generacion",
                                          "qu4_flujos",   "qu8_flujo_lateral", "qu9_conveccion",
                                          "qu8_gmsh_tubo"};
    int steady = 0;
    for (const auto& entry : std::filesystem::directory_iterator(QUORL_EXAMPLES)) {
        if (entry.path().extension() != ".tkq")
            continue;
        const std::string name = entry.path().stem().string();
        const std::unique_ptr<FEM_Thermal> problem = teachingtest::OpenExample(name);
        ASSERT_NE(problem, nullptr) << name;
        if (problem->nProblemType < 1) {
            ++steady;
            EXPECT_TRUE(walked.count(name)) << name << " is not walked";
        }
    }
    EXPECT_EQ(steady, static_cast<int>(walked.size()));
}

}  // namespace
