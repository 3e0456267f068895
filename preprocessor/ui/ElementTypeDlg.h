#pragma once
// CElementTypeDlg (IDD 102, "Selección del tipo de elemento"): the element type that new elements
// get. List 137 holds the five types; the owner-drawn button 119 shows the type's 48 x 48 picture
// (taking its size, staying where it is) and labels 116-118 its node, Gauss-point and side-node
// counts from the table below (not asked of the element classes). OK makes the selected type the
// application's (nothing selected: the type stays). The window stands 30 pixels right of and below
// its default place.
#include <QImage>

#include "core/TaggedString.h"
#include "platform/qt/TemplateDialog.h"

class CElementTypeDlg : public platform::TemplateDialog {
public:
    static constexpr int IDD = 102;
    static constexpr int IDC_PREVIEW = 119;
    static constexpr int IDC_NODES = 116;
    static constexpr int IDC_GAUSS = 117;
    static constexpr int IDC_SIDE_NODES = 118;
    static constexpr int IDC_ELEMENT_TYPE = 137;

    // type: the application's current element type, changed on OK.
    explicit CElementTypeDlg(CTaggedString& type, QWidget* parent = nullptr);

    const QImage& Picture() const { return m_Picture; }
    void UpdatePreview();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnDrawItem(int id, platform::DrawItemData& data) override;
    void OnShowWindow(bool show) override;
    void OnSelchangeElementType();

private:
    CTaggedString& m_Type;
    QImage m_Picture;
};
