#pragma once
// Teaching tests on the real document: the whole program runs offscreen through the harness of
// shell/ui/tests (settings in memory, scripted message boxes, manual clock), opens an example or a
// teaching fixture in its CTamberlexDoc in example or exercise mode (Resolucio 0 or 1 in the
// settings), and a test hands its dialog exactly what the document's factories hand a family's
// creator: the document, its problem, its copies KStar, vFStar, vReactions and its state tables.
//
//     class MyDlgTest : public teachingtest::DocumentTest {};
//     TEST_F(MyDlgTest, ...) {
//         ASSERT_NE(OpenInDocument("placa", 0), nullptr);
//         const teachingtest::Handed handed = HandedFor(TeachingFamily::AssemblyMatrix, 1);
//         CAssemblyMatrixDlg dialog(handed.args);  // the family's constructor
//     }
//
// HandedCapture records the hand-over while a document operation runs as the program runs it, and
// passes the call on to the creator registered before it (the real family, or the stand-in).
// Header only: each teaching test executable compiles it with its own QUORL_EXAMPLES.
#include <array>
#include <string>
#include <utility>

#include "shell/ui/tests/ProgramHarness.h"

namespace teachingtest {

namespace fs = std::filesystem;

// What the document handed a family's creator the last time (calls 0: never).
struct Handed {
    int calls = 0;
    ElementVariant variant = ElementVariant::Tri3;
    TeachingDialogArgs args;
};

class HandedCapture;
namespace detail {

inline std::array<HandedCapture*, kTeachingFamilyCount> g_captures{};

// A dialog that is never shown: its run cancels, and a node is taken as prescribed so that the
// node operations reach the point where they would run it.
class HeldDialog : public CTeachingDialog {
public:
    explicit HeldDialog(std::string name) : name_(std::move(name)) {}
    int DoModal() override { return platform::IDCANCEL; }
    std::string ClassName() const override { return name_; }
    int FindNodeEntry() override { return 1; }

private:
    std::string name_;
};

template <int F>
std::unique_ptr<CTeachingDialog> Capture(ElementVariant variant, const TeachingDialogArgs& args);

template <size_t... F>
constexpr std::array<TeachingCreator, sizeof...(F)> CaptureTable(std::index_sequence<F...>) {
    return {&Capture<static_cast<int>(F)>...};
}

}  // namespace detail

class HandedCapture {
public:
    // passOn: the creator registered before makes the dialog; otherwise a dialog that is never shown.
    explicit HandedCapture(TeachingFamily family, bool passOn = true)
        : family_(family), passOn_(passOn), previous_(RegisteredTeachingCreator(family)) {
        static constexpr auto kTable =
            detail::CaptureTable(std::make_index_sequence<static_cast<size_t>(kTeachingFamilyCount)>());
        detail::g_captures[Index()] = this;
        RegisterTeachingCreator(family, kTable[Index()]);
    }
    ~HandedCapture() {
        RegisterTeachingCreator(family_, previous_);
        detail::g_captures[Index()] = nullptr;
    }
    HandedCapture(const HandedCapture&) = delete;
    HandedCapture& operator=(const HandedCapture&) = delete;

    const Handed& Last() const { return handed_; }

    std::unique_ptr<CTeachingDialog> Create(ElementVariant variant, const TeachingDialogArgs& args) {
        ++handed_.calls;
        handed_.variant = variant;
        handed_.args = args;
        if (!passOn_)
            return std::make_unique<detail::HeldDialog>(TeachingClassName(family_, variant));
        // A null dialog makes the document's factory fall back on the stand-in.
        return previous_ ? previous_(variant, args) : nullptr;
    }

private:
    size_t Index() const { return static_cast<size_t>(family_); }

    TeachingFamily family_;
    bool passOn_;
    TeachingCreator previous_;
    Handed handed_;
};

template <int F>
std::unique_ptr<CTeachingDialog> detail::Capture(ElementVariant variant, const TeachingDialogArgs& args) {
    HandedCapture* capture = g_captures[F];
    return capture ? capture->Create(variant, args) : nullptr;
}

enum class Source {
    Example,  // examples/<name>.tkq
    Fixture,  // teaching/common/tests/data/<name>.tkq
};

class DocumentTest : public programtest::ProgramTest {
protected:
    // Opens a project file in the document of a configured program in mode resolucio (0 example,
    // 1 exercise), past the splash and the flow's introductions (closed as they come). The file is
    // a copy in the harness's examples folder (runs write beside it). Null when refused.
    CTamberlexDoc* OpenInDocument(const std::string& name, int resolucio, Source source = Source::Example) {
        const std::string file = name + ".tkq";
        if (source == Source::Fixture) {
            const fs::path from =
                fs::path(QUORL_EXAMPLES) / ".." / "teaching" / "common" / "tests" / "data" / file;
            fs::copy_file(from, root / "examples" / file, fs::copy_options::overwrite_existing);
            return OpenFileInDocument((root / "examples" / file).string(), resolucio);
        }
        return OpenFileInDocument(Example(file), resolucio);
    }
    CTamberlexDoc* OpenFileInDocument(const std::string& path, int resolucio) {
        guitest::ModalAnswerer introductions([](QWidget& modal) { modal.close(); });
        if (!app && !StartWorking({}, resolucio))
            return nullptr;
        CTamberlexDoc* doc = app->OpenDocumentFile(path);
        for (int i = 0; i < 10; ++i) guitest::Settle();
        boxes.Clear();
        return doc;
    }

    // What the document hands a family's creator for an element (the nine element factories) or a
    // node (BoundaryCond, Reactions, through the node operations of the current mode); no dialog is
    // shown and nothing is marked. Other families: calls 0.
    Handed HandedFor(TeachingFamily family, int item, int loadedSide = 1) {
        HandedCapture capture(family, false);
        CTamberlexDoc& doc = Doc();
        switch (family) {
            case TeachingFamily::ElemStiffness:
                doc.CreateStiffnessDlg(item);
                break;
            case TeachingFamily::ConvStiffness:
                doc.CreateConvStiffnessDlg(item);
                break;
            case TeachingFamily::AssemblyMatrix:
                doc.CreateAssemblyMatrixDlg(item);
                break;
            case TeachingFamily::AssemblyVector:
                doc.CreateAssemblyVectorDlg(item);
                break;
            case TeachingFamily::PointFlux:
                doc.CreatePointFluxDlg(item);
                break;
            case TeachingFamily::SourceLoad:
                doc.CreateSourceLoadDlg(item);
                break;
            case TeachingFamily::SideLoad:
                doc.CreateSideLoadDlg(item, loadedSide);
                break;
            case TeachingFamily::FluxVector:
                doc.CreateFluxVectorDlg(item);
                break;
            case TeachingFamily::StrainVector:
                doc.CreateStrainVectorDlg(item);
                break;
            case TeachingFamily::BoundaryCond:
                doc.DoBoundaryConditions(item);
                break;
            case TeachingFamily::Reactions:
                doc.DoReactions(item);
                break;
            default:
                break;
        }
        return capture.Last();
    }
};

}  // namespace teachingtest
