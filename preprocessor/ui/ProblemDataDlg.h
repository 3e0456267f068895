#pragma once
// CProblemDataDlg (IDD 106, "Datos generales del problema"): the title, the problem type and the
// transient data of a problem. The fields are checked by the data exchange ("Introduzca un número
// entero." for the steps, "Introduzca un número." for the others; no range test). The transient
// group (186, labels 187-190, edits 192-195) is enabled only for the transient types; the uniform
// initial temperature (190, 195) stays disabled while the initial-temperature lock is set (some node
// carries its own initial temperature). Disabled fields keep their values and are copied back as
// they were.
#include <string>

#include "platform/qt/TemplateDialog.h"

class CProblema;

class CProblemDataDlg : public platform::TemplateDialog {
public:
    static constexpr int IDD = 106;
    static constexpr int IDC_TITLE = 142;
    static constexpr int IDC_TYPE = 147;
    static constexpr int IDC_HEAT_GENERATION = 148;
    static constexpr int IDC_TRANSIENT_GROUP = 186;
    static constexpr int IDC_STEPS_LABEL = 187;
    static constexpr int IDC_INCREMENT_LABEL = 188;
    static constexpr int IDC_ALPHA_LABEL = 189;
    static constexpr int IDC_INITIAL_LABEL = 190;
    static constexpr int IDC_STEPS = 192;
    static constexpr int IDC_INCREMENT = 193;
    static constexpr int IDC_ALPHA = 194;
    static constexpr int IDC_INITIAL = 195;

    // Takes its values from problem; the caller copies them back after OK.
    CProblemDataDlg(const CProblema& problem, QWidget* parent);

    std::string m_strTitle;
    int m_nType = 0;
    int m_bHeatGeneration = 0;
    int m_nTimeSteps = 0;
    double m_dTimeIncrement = 0.0;
    double m_dAlpha = 0.0;
    double m_dInitialTemperature = 0.0;
    // Set by the caller when some node has its own initial temperature.
    int m_bInitialLock = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnOK() override;

private:
    void OnSelchangeType();
    // The enabling rule for a type (0 steady disables the transient controls).
    void EnableTransient(int type);
};
