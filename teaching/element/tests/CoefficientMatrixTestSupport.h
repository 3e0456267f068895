#pragma once
// What the tests of the coefficient-matrix dialogs share: the painted texts of a dialog, a log of
// the detail dialogs that open over it, and a fixture holding the program's mode and tips.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <functional>
#include <string>
#include <vector>

#include "platform/testing/GuiTest.h"
#include "shell/ui/tests/StartTestHost.h"
#include "teaching/common/PaintedDialog.h"
#include "teaching/element/ElementDialogs.h"
#include "teaching/testing/TeachingTestSupport.h"

namespace coefftest {

using teachingtest::PaintedTexts;

inline std::string Joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& t : texts) all += (all.empty() ? "" : "|") + t;
    return all;
}

// Answers every detail dialog, viewer and tip over the dialog with OK, logging what opened as
// describe tells it.
class DetailLog {
public:
    DetailLog(QWidget& dialog, std::function<std::string(QWidget&)> describe)
        : answerer_([this, &dialog, describe](QWidget& modal) {
              if (&modal == &dialog)
                  return;
              entries.push_back(describe(modal));
              if (auto* d = qobject_cast<platform::ModalDialog*>(&modal))
                  d->EndDialog(platform::IDOK);
          }) {}
    std::vector<std::string> entries;

private:
    guitest::ModalAnswerer answerer_;
};

class CoefficientMatrixTest : public guitest::GuiTest {
protected:
    void SetUp() override { teaching::RegisterElementDialogs(); }
    // Mode and tips as the program holds them: the settings and the application's copy.
    void SetMode(int resolucio, int messages) {
        settings.SetInt("Resolucio", resolucio);
        host.config.Resolucio = resolucio;
        host.config.Messages = messages;
    }
    static void Click(QWidget& dlg, const QPoint& pixel) {
        QMouseEvent press(QEvent::MouseButtonPress, pixel, dlg.mapToGlobal(pixel), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&dlg, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, pixel, dlg.mapToGlobal(pixel), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&dlg, &release);
    }
    // The window system gives the activation back when a modal over the dialog closes; the
    // offscreen platform needs asking.
    static void Reactivate(QWidget& dlg) {
        guitest::Settle();
        if (!dlg.isActiveWindow()) {
            dlg.activateWindow();
            guitest::Settle();
        }
    }

    starttest::FakeHost host{false};
};

}  // namespace coefftest
