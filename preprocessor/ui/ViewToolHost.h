#pragma once
// What the editing view's mode machine asks of the program: the drawing switches in the settings,
// the question to switch one on, the temperature dialog, the problem's type, and the view's pending
// work to cancel.
#include <functional>

#include "preprocessor/ui/ToolModes.h"

class COndriselDoc;
class CPreQuorlSettings;
class QWidget;

namespace prequorl {

class CViewToolHost : public CToolModeHost {
public:
    // document: asked at each call (the view's document may change); cancel: the view's CancelPending;
    // parent: the owner of the temperature dialog.
    CViewToolHost(CPreQuorlSettings& settings, std::function<COndriselDoc*()> document,
                  std::function<void()> cancel, QWidget* parent = nullptr)
        : m_settings(settings),
          m_document(std::move(document)),
          m_cancel(std::move(cancel)),
          m_parent(parent) {}

    void CancelPending() override;
    bool GetDrawingSwitch(DrawingSwitch which) const override;
    void SetDrawingSwitch(DrawingSwitch which, bool on) override;
    bool AskSwitchOn() override;
    std::optional<double> EditTemperature(double current, bool initial) override;
    bool IsSteady() const override;

private:
    CPreQuorlSettings& m_settings;
    std::function<COndriselDoc*()> m_document;
    std::function<void()> m_cancel;
    QWidget* m_parent;
};

}  // namespace prequorl
