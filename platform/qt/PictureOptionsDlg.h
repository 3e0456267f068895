#pragma once
// CPictureOptionsDlg: "Exportar imagen" (template 2101), asked after the file name of a picture: the
// PNG's size in pixels (offered at twice the drawing area, so that it is sharp on a projector; SVG
// and PDF have no size of their own, and the fields are off for them) and whether the picture is
// drawn on a white background for print instead of the screen's colours. PostQuorl and PreQuorl
// ask it alike.
#include <QSize>

#include "platform/qt/PictureWriter.h"
#include "platform/qt/TemplateDialog.h"

namespace platform {

class CPictureOptionsDlg : public TemplateDialog {
public:
    static constexpr int IDD = 2101;
    static constexpr int IDC_WIDTH = 1001;
    static constexpr int IDC_HEIGHT = 1002;
    static constexpr int IDC_WHITE = 1003;
    // Sizes the fields take (a PNG of more pixels than a large poster needs is refused).
    static constexpr int kLeast = 16;
    static constexpr int kMost = 20000;

    CPictureOptionsDlg(PictureFormat kind, QSize pixels, QWidget* parent = nullptr);

    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_bWhite = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override;

private:
    PictureFormat m_kind;
};

// The picture's options asked in the dialog (the kind's size, the background); false when cancelled.
// Tests install an answer (SetPictureOptionsAnswer) in the dialog's place; an empty one puts it back.
struct PictureOptions {
    QSize pixels;
    bool white = false;
};
bool AskPictureOptions(QWidget* parent, PictureFormat kind, PictureOptions& options);
void SetPictureOptionsAnswer(std::function<bool(PictureFormat, PictureOptions&)> answer);

}  // namespace platform
