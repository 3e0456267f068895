/*
 * Answers the mode machine's questions from the settings, the current document and modal dialogs.
 * It keeps no state of its own beyond the references and callbacks given at construction, so each
 * answer reflects the moment of the call.
 */
#include "preprocessor/ui/ViewToolHost.h"

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/model/PreQuorlSettings.h"
#include "preprocessor/ui/PrescribedTempDlg.h"

namespace prequorl {
namespace {

// The question asked when a load tool's drawing switch is off.
constexpr unsigned IDS_SWITCH_DRAWING_ON = 49;
// The temperature dialog's title for initial temperatures.
constexpr unsigned IDS_EDIT_INITIAL_TEMP = 74;

// Translates the tool's switch into an index of the settings array; -1 means that no setting
// belongs to it.
int SettingsSwitch(DrawingSwitch which) {
    switch (which) {
        case DrawingSwitch::PunctualLoad:
            return CPreQuorlSettings::PunctualLoadSwitch;
        case DrawingSwitch::SideLoad:
            return CPreQuorlSettings::SideLoad;
        case DrawingSwitch::Boundary:
            return CPreQuorlSettings::Boundary;
        default:
            return -1;
    }
}

}  // namespace

void CViewToolHost::CancelPending() {
    // An empty std::function throws when called, hence the test.
    if (m_cancel) {
        m_cancel();
    }
}

bool CViewToolHost::GetDrawingSwitch(DrawingSwitch which) const {
    const int index = SettingsSwitch(which);
    // A tool without a setting counts as switched on, so there is nothing to ask for;
    // SetDrawingSwitch ignores it in turn.
    return index < 0 || m_settings.On(index);
}

void CViewToolHost::SetDrawingSwitch(DrawingSwitch which, bool on) {
    const int index = SettingsSwitch(which);
    if (index >= 0) {
        m_settings.m_Switches[static_cast<size_t>(index)] = on ? 1 : 0;
    }
}

bool CViewToolHost::AskSwitchOn() {
    return platform::ShowMessageBox(platform::LoadString(IDS_SWITCH_DRAWING_ON),
                                    platform::MB_YESNO | platform::MB_ICONEXCLAMATION) == platform::IDYES;
}

std::optional<double> CViewToolHost::EditTemperature(double current, bool initial) {
    CPrescribedTempDlg dlg(m_parent);
    dlg.m_dTemp = current;
    if (initial)
        dlg.m_strCaption = platform::LoadString(IDS_EDIT_INITIAL_TEMP);
    // An empty result means cancelled, which keeps a typed 0.0 distinct from no answer.
    if (dlg.DoModal() != platform::IDOK)
        return std::nullopt;
    return dlg.m_dTemp;
}

bool CViewToolHost::IsSteady() const {
    const COndriselDoc* doc = m_document ? m_document() : nullptr;
    // Without a document the problem counts as steady.
    return !doc || doc->m_Problem.IsSteady();
}

}  // namespace prequorl
