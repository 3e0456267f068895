#pragma once
// CElemVectorDlg: the element vector viewer (template 365, "Vector de temperaturas nodales del
// elemento"), opened by the "Total" button of the load-vector dialogs. It shows a copy of an element
// vector through a window of 6 entries with their numbers, moved by one scroll bar over offsets
// 0..n-6 (disabled when there is nothing to scroll). Values "%.4f", numbers "%d".
#include <array>

#include "core/Matrix.h"
#include "platform/qt/DrawContext.h"
#include "teaching/common/PaintedDialog.h"

class CElemVectorDlg : public PaintedDialog {
    Q_OBJECT
public:
    enum Id { kTemplateId = 365, kIdFrame = 462, kIdBar = 603 };
    static constexpr int kRows = 6;

    explicit CElemVectorDlg(const CVector& vector, QWidget* parent = nullptr);
    ~CElemVectorDlg() override;

    int Offset() const { return nOffset; }

protected:
    bool OnInitDialog() override;
    void OnDraw(CDrawContext& dc) override;
    void OnVScroll(platform::ScrollCode code, int position, QScrollBar* bar) override;

private:
    int Maximum() const;

    CVector vVector;
    int nCount;
    int nOffset = 0;
    std::array<std::array<PixelRect, 2>, kRows> aCells{};
};
