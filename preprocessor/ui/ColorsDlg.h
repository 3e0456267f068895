#pragma once
// CColorsDlg (IDD 198, "Colores"): the twelve drawing colours of list 307 (every setting colour but
// Text, which changes with the font). It works on a copy taken at construction: "Edición" (122)
// opens the colour chooser on the selected entry's colour, the owner-drawn sample 119 shows it, and
// only OK writes the twelve colours into the settings.
#include <array>

#include "platform/DrawTypes.h"
#include "platform/qt/TemplateDialog.h"

class CPreQuorlSettings;

class CColorsDlg : public platform::TemplateDialog {
public:
    static constexpr int IDD = 198;
    static constexpr int IDC_SAMPLE = 119;
    static constexpr int IDC_EDIT_COLOR = 122;
    static constexpr int IDC_COLOR_ITEM = 307;
    static constexpr int kCount = 12;

    explicit CColorsDlg(CPreQuorlSettings& settings, QWidget* parent = nullptr);

    COLORREF CurrentColour() const { return m_CurrentColour; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnDrawItem(int id, platform::DrawItemData& data) override;
    void OnSelchangeColorItem();
    void OnEditColor();

private:
    CPreQuorlSettings& m_Settings;
    std::array<COLORREF, kCount> m_Colours{};
    COLORREF m_CurrentColour = 0;
};
