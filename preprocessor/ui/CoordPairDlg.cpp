/*
 * Centres the window on the stored screen point whenever it is shown.
 */
#include "preprocessor/ui/CoordPairDlg.h"

CCoordPairDlg::CCoordPairDlg(const platform::DialogTemplate& dialogTemplate, QWidget* parent,
                             const QPoint& screenPoint)
    : TemplateDialog(dialogTemplate, parent), m_ScreenPoint(screenPoint) {}

void CCoordPairDlg::OnShowWindow(bool show) {
    TemplateDialog::OnShowWindow(show);
    if (show) {
        // The halves truncate: a frame 201 wide starts 100 left of the point.
        const QSize size = frameGeometry().size();
        move(m_ScreenPoint - QPoint(size.width() / 2, size.height() / 2));
    }
}
