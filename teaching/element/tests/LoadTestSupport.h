#pragma once
// What the load-vector dialog tests share: opening an example or a fixture as the program does, a
// poller that answers the modal windows of one kind while a step runs (the element vector viewer
// that a press opens inside the dialog's own modal run), and the texts of a painted dialog.
#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Element.h"
#include "core/FemThermal.h"
#include "platform/testing/GuiTest.h"
#include "teaching/common/PaintedDialog.h"

namespace loadtest {

// examples/<name>.tkq; fixture: this folder's tests/data, or common: teaching/common's.
enum class Source { Example, Fixture, CommonFixture };

inline std::unique_ptr<FEM_Thermal> Open(const std::string& name, Source source = Source::Example) {
    const std::string folder = source == Source::Example   ? std::string(QUORL_EXAMPLES)
                               : source == Source::Fixture ? std::string(QUORL_TEST_DATA)
                                                           : std::string(QUORL_TEST_DATA) + "/../../../common/tests/data";
    auto problem =
        std::make_unique<FEM_Thermal>(CTaggedString(folder + "/" + name + ".tkq"), FORMAT_MEF, kElemTri3);
    if (problem->nError != 0) {
        ADD_FAILURE() << name << ": " << problem->sErrorText.Text();
        return nullptr;
    }
    return problem;
}

// Acts on the active modal window on every tick while it lives. Its own timer, so it still runs
// while another poller's action sits in a nested modal loop.
class ModalPoller {
public:
    explicit ModalPoller(std::function<void(QWidget&)> action) : action_(std::move(action)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->isVisible())
                action_(*modal);
        });
        timer_.start(5);
    }

private:
    std::function<void(QWidget&)> action_;
    QTimer timer_;
};

inline std::vector<std::string> PaintedTexts(PaintedDialog& dialog) {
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

}  // namespace loadtest
