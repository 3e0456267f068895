#pragma once
// WorkFolderDialog: the working-folder dialog that PreQuorl and PostQuorl share; each program gives
// its template (edit 184 for the folder, button 185 "Usar la carpeta actual como carpeta
// predeterminada", button 119 "..." to browse) and its texts. The caller sets m_strPath, runs the
// dialog and on OK reads it. OK accepts only a folder that exists; otherwise the program's message
// says so and the dialog stays open. A browse that is cancelled changes nothing; an item without a
// file-system path empties the text.
#include <string>

#include "platform/qt/TemplateDialog.h"

namespace platform {

class WorkFolderDialog : public TemplateDialog {
public:
    static constexpr int IDC_BROWSE = 119;
    static constexpr int IDC_PATH = 184;
    static constexpr int IDC_USE_CURRENT = 185;

    struct Texts {
        std::string missingFolder;  // the message for a folder that does not exist
        std::string browseTitle;    // the title of the folder browser
        unsigned messageStyle;      // the buttons and icon of the dialog's message boxes
    };

    WorkFolderDialog(const DialogTemplate& dialogTemplate, Texts texts, QWidget* parent = nullptr);

    std::string m_strPath;

protected:
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override;
    void OnUseCurrentFolder();
    void OnBrowse();

private:
    Texts texts_;
};

}  // namespace platform
