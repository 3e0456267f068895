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
#include "core/tests/OpenProblem.h"
#include "platform/testing/GuiTest.h"
#include "teaching/common/PaintedDialog.h"
#include "teaching/testing/TeachingTestSupport.h"

namespace loadtest {

// examples/<name>.tkq; fixture: this folder's tests/data, or common: teaching/common's.
enum class Source { Example, Fixture, CommonFixture };

inline std::unique_ptr<FEM_Thermal> Open(const std::string& name, Source source = Source::Example) {
    const std::string folder = source == Source::Example ? std::string(QUORL_EXAMPLES)
                               : source == Source::Fixture
                                   ? std::string(QUORL_TEST_DATA)
                                   : std::string(QUORL_TEST_DATA) + "/../../../common/tests/data";
    return testprojects::OpenProblem(folder + "/" + name + ".tkq");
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

using teachingtest::PaintedTexts;

}  // namespace loadtest
