#pragma once
// CWelcomeDlg: "Bienvenido a TK-Quorl", shown at the start of work and by "Nueva sesión". The caller
// presets m_nResolMode (0 example, 1 exercise), m_bDontShow and m_strUserName, runs the dialog and,
// on IDOK only, reads m_nResolMode and m_bDontShow back. A radio button sets the mode at once; the
// check box "No mostrar al iniciar el programa" is read on OK. The user name is shown, not edited.
// The owner-drawn button 657 (disabled) is the banner: pictures 636 and 638 and "Bienvenidos".
#include <QFont>
#include <QImage>

#include "core/TaggedString.h"
#include "platform/qt/TemplateDialog.h"

inline constexpr int IDD_WELCOME = 296;
inline constexpr int IDC_WELCOME_USER = 520;
inline constexpr int IDC_WELCOME_EXERCISE = 535;
inline constexpr int IDC_WELCOME_EXAMPLE = 537;
inline constexpr int IDC_WELCOME_DONTSHOW = 590;
inline constexpr int IDC_WELCOME_BANNER = 657;
inline constexpr int IDB_WELCOME_TOP = 636;     // 217 x 47
inline constexpr int IDB_WELCOME_CORNER = 638;  // 178 x 123

class CWelcomeDlg : public platform::TemplateDialog {
    Q_OBJECT
public:
    explicit CWelcomeDlg(QWidget* parent = nullptr);

    CTaggedString m_strUserName;
    int m_bDontShow = 0;
    int m_nResolMode = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnDrawItem(int id, platform::DrawItemData& data) override;
    void OnShowWindow(bool show) override;
    void OnExampleMode();
    void OnExerciseMode();

private:
    QImage m_bmpTop;
    QImage m_bmpCorner;
    QFont m_fontBanner;
    CTaggedString m_strBanner;
};

// Registers pictures 636 and 638; safe to call any number of times.
void RegisterWelcomeBitmaps();
