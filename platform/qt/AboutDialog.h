#pragma once
// AboutDialog: the base of the programs' about boxes. The program gives its template (icon, name,
// description, credits, OK) and the id of the static that holds the version line; once the controls
// exist, that static's template text ("Versión") is followed at once by the version number and the
// program's pre-release and debug texts (platform/ProgramVersion.h). Without version data the static
// keeps its template text. See docs/startup-windows.md.
#include "platform/qt/TemplateDialog.h"

namespace platform {

// The string ids of a program's version suffixes (" Beta", " Debug (...)").
struct VersionTexts {
    unsigned betaTextId;
    unsigned debugTextId;
};

class AboutDialog : public TemplateDialog {
    Q_OBJECT
public:
    AboutDialog(const DialogTemplate& dialogTemplate, int versionControlId, VersionTexts texts,
                QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;

private:
    int m_versionControlId;
    VersionTexts m_texts;
};

}  // namespace platform
