#pragma once
// CValueInputDlg: "Introducción de valores" (template 135), the one way PostQuorl's on-screen
// questions ask for a value. The caller sets the prompt; after the run m_strValue holds the answer,
// which stays empty after Cancel. The dialog opens where it last stood (the application's
// m_ptInputDlg, the outer rectangle's top-left corner, kept across runs) unless that place would
// leave it off the desktop.
#include <string>

#include "platform/qt/TemplateDialog.h"

class CValueInputDlg : public platform::TemplateDialog {
public:
    static constexpr int IDD = 135;
    static constexpr int IDC_PROMPT = 1006;
    static constexpr int IDC_VALUE = 1007;
    static constexpr int kMaxChars = 255;
    static constexpr int kUnplaced = -2000;

    explicit CValueInputDlg(QWidget* parent = nullptr);

    struct {
        int x = kUnplaced, y = kUnplaced;
    } m_ptPos;
    std::string m_strPrompt;
    std::string m_strValue;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnOK() override;
    void OnCancel() override;

private:
    // Puts the dialog where it was last left (m_ptPos), when that is on the desktop; else it opens
    // centred over PostQuorl's window.
    void PlaceWhereKept();
    void KeepPosition();
};
