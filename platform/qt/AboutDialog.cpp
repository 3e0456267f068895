/*
 * Extends the text of one static control with the program's version while the dialog is being
 * initialised.
 */
#include "platform/qt/AboutDialog.h"

#include "platform/ProgramVersion.h"

namespace platform {

AboutDialog::AboutDialog(const DialogTemplate& dialogTemplate, int versionControlId, VersionTexts texts,
                         QWidget* parent)
    : TemplateDialog(dialogTemplate, parent), m_versionControlId(versionControlId), m_texts(texts) {}

bool AboutDialog::OnInitDialog() {
    // Must come first, because the static's text is read back and extended below.
    TemplateDialog::OnInitDialog();
    SetDlgItemText(m_versionControlId, GetDlgItemText(m_versionControlId) +
                                           VersionSuffix(m_texts.betaTextId, m_texts.debugTextId, nullptr));
    return true;
}

}  // namespace platform
