// Quorl's program entry. The main frame with its flow, views and teaching dialogs is not part of this
// build yet: the program opens the problem given on its command line, computes the steady solution
// as the document does at open, and shows the problem's mesh in a window.
#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QPaintEvent>
#include <QStatusBar>
#include <algorithm>
#include <memory>

#include "core/Assembly.h"
#include "core/Element.h"
#include "core/FemThermal.h"
#include "core/draw/MeshViewDrawing.h"
#include "core/draw/Viewport.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtSettingsStore.h"
#include "platform/qt/WindowSurface.h"
#include "resources/strings/QuorlStrings.h"

namespace {

// The opened problem's elements, drawn by themselves into the window's client area.
class MeshWindow : public QWidget, public CMeshViewDrawing {
public:
    explicit MeshWindow(const FEM_Base* problem) : problem_(problem), surface_(this) {
        setMinimumSize(480, 360);
        surface_.SetPaintHandler([this](CDrawContext& dc) { DrawMesh(dc); });
    }

    const CViewport& GetViewport() const override { return viewport_; }
    DrawPen GetElementPen() const override { return {PS_SOLID, 0, RGB(0, 0, 0)}; }
    DrawBrush GetElementBrush() const override { return DrawBrush::Solid(RGB(192, 220, 255)); }
    DrawPen GetHeatGenerationPen() const override { return {PS_SOLID, 0, RGB(255, 0, 0)}; }
    int GetLoadFlag(int entry) const override { return problem_ ? problem_->GetLoadFlags()(entry) : 0; }

protected:
    void paintEvent(QPaintEvent* event) override { surface_.OnPaint(event); }
    void resizeEvent(QResizeEvent*) override {
        BindViewport();
        surface_.Invalidate();
    }

private:
    void BindViewport() {
        if (!problem_ || problem_->nNodes < 1)
            return;
        const CMatrixHandle xy = problem_->GetCoordinates();
        CPoint4 low(xy(1, 1), xy(1, 2), 0.0), high = low;
        for (int p = 2; p <= problem_->nNodes; ++p) {
            low.x = std::min(low.x, xy(p, 1));
            low.y = std::min(low.y, xy(p, 2));
            high.x = std::max(high.x, xy(p, 1));
            high.y = std::max(high.y, xy(p, 2));
        }
        viewport_.SetWorldBox(low, high);
        viewport_.AttachClient(&surface_);
    }

    void DrawMesh(CDrawContext& dc) {
        if (!problem_)
            return;
        dc.SetBkMode(TRANSPARENT);
        for (int e = 1; e <= problem_->nElements; ++e)
            if (const FEM_Element* element = problem_->Element(e))
                element->Draw(dc, *this);
    }

    const FEM_Base* problem_;
    CWindowSurface surface_;
    CViewport viewport_;
};

// Reads and solves the problem; null (after the reason was shown) when it is refused.
std::unique_ptr<FEM_Thermal> OpenProblem(const std::string& path, CSteadySystem& system) {
    // The reader says why a file is refused (it cannot be opened, or its content is bad).
    auto problem = std::make_unique<FEM_Thermal>(path, FORMAT_MEF, 0);
    if (problem->nError) {
        if (!problem->GetErrorText().IsEmpty())
            platform::ShowMessageBox(problem->GetErrorText(), platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return nullptr;
    }
    // Transient problems are run by the batch solver from the flow, which this build does not have.
    if (FEM_Base::GetModel(path, FORMAT_MEF) == 0 && !SolveSteady(*problem, system))
        return nullptr;
    return problem;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    resources::InstallQuorlStrings();
    platform::SetApplicationTitle("Quorl");
    platform::QtMessageBox boxes;
    platform::SetMessageBoxService(&boxes);
    platform::QtSettingsStore settings("TK-Quorl");
    platform::SetSettingsStore(&settings);

    CSteadySystem system;
    std::unique_ptr<FEM_Thermal> problem;
    QString title = QStringLiteral("Quorl");
    if (argc > 1) {
        problem = OpenProblem(argv[1], system);
        if (problem)
            title += QStringLiteral(" - ") + QFileInfo(QString::fromLocal8Bit(argv[1])).fileName();
    }

    QMainWindow frame;
    frame.setWindowTitle(title);
    frame.setCentralWidget(new MeshWindow(problem.get()));
    frame.statusBar()->showMessage(QStringLiteral("Listo"));
    frame.resize(800, 600);
    frame.show();
    const int code = app.exec();
    platform::SetSettingsStore(nullptr);
    platform::SetMessageBoxService(nullptr);
    return code;
}
