#include "GlobalTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/Settings.h"
#include "platform/testing/GuiTest.h"

namespace globaltest {

namespace fs = std::filesystem;

OpenDocument::OpenDocument(const std::string& name, int mode, bool fixture) {
    app.Config.Resolucio = mode;
    platform::Settings().SetInt("Resolucio", mode);
    doc = std::make_unique<CTamberlexDoc>(app);
    const std::string path = name.find('/') != std::string::npos
                                 ? name
                                 : std::string(fixture ? QUORL_TEST_DATA : QUORL_EXAMPLES) + "/" + name + ".tkq";
    ok = doc->OnOpenDocument(path);
    if (!ok)
        ADD_FAILURE() << "the document refused " << path;
}

TempProject::TempProject(const std::string& text) {
    static int serial = 0;
    path = (fs::temp_directory_path() /
            ("quorl-global-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + ".tkq"))
               .string();
    std::ofstream(path, std::ios::binary) << text;
}

TempProject::~TempProject() {
    std::error_code ignored;
    fs::remove(path, ignored);
}

std::string GridProjectText(int n) {
    const int rows = n + 1;
    auto node = [rows](int i, int j) { return i * rows + j + 1; };
    std::string text;
    char line[160];
    auto add = [&](auto... args) {
        std::snprintf(line, sizeof line, args...);
        text += line;
    };
    add("    1\nMalla %d x %d\n", n, n);
    add(" %d %d %d 0 4 1 2 2 1\n", rows * rows, n * n, 2 * rows);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            add(" %d 1 %d %d %d %d\n", i * n + j + 1, node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1));
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) add(" %d %9.5f %9.5f\n", node(i, j), double(i), double(j));
    for (int j = 0; j <= n; ++j) add(" %d   1%12.5f\n", node(0, j), 0.0);
    for (int j = 0; j <= n; ++j) add(" %d   1%12.5f\n", node(n, j), 100.0);
    add("    1%15.5g%15.5g%15.5g%15.5g%15.5g                Acero\n", 1.0, 1.0, 0.0, 0.01, 0.0);
    add("    0   2\nPARAMETROS DEL ESTADO DE CARGAS\n    0    1    0\nMALLfv\n");
    return text;
}

BeepCounter::BeepCounter() {
    previous_ = platform::SetBeepHook([this](unsigned) { ++count; });
}
BeepCounter::~BeepCounter() { platform::SetBeepHook(previous_); }

QRgb PixelAt(PaintedDialog& dialog, const QPoint& point) {
    dialog.Invalidate();
    dialog.repaint();
    guitest::Settle();
    return dialog.SurfaceImage().pixel(point);
}

QPoint Centre(const PixelRect& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

std::vector<std::string> PaintedTexts(PaintedDialog& dialog) {
    std::vector<DrawRecord> log;
    dialog.SetDrawRecorder(&log);
    dialog.Invalidate();
    dialog.repaint();
    guitest::Settle();
    dialog.SetDrawRecorder(nullptr);
    std::vector<std::string> texts;
    for (const DrawRecord& record : log)
        if (record.kind == DrawRecord::Text)
            texts.push_back(record.text);
    return texts;
}

}  // namespace globaltest
