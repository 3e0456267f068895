#pragma once
// CMaterialLibDlg (IDD 101, "Biblioteca de materiales"): edits the document's material array in
// place. List 140 holds the names in array order; edits 142-146 the five values of the material
// shown (conductivity x and y, convection/radiation coefficient, internal heat generation,
// density), written with "%g" and read with the C library's text-to-double conversion (a text
// without a number reads 0.0); a conductivity must be above zero, and "Validar" or another material
// chosen is refused with the reason while one is not. A value typed is stored into its material when the
// selection changes or on "Validar"; "Nuevo", "Material" (rename) and "Borrar" change the array and
// the names at once. There is no Cancel button: Escape and the close box end the dialog, and what it
// already changed stays; the document is marked modified whenever anything changed, however the
// dialog ends.
//
// The dialog opens on the entry at the given position. After it ends, m_nCurrent is the position of
// the material shown last. Deleting a material keeps the document's current material on the same
// material (at its new position), or makes it the first when it was the one deleted.
#include <array>
#include <string>

#include "platform/qt/TemplateDialog.h"

class COndriselDoc;

class CMaterialLibDlg : public platform::TemplateDialog {
public:
    static constexpr int IDD = 101;
    static constexpr int IDC_LIST = 140;
    // Conductivity x, conductivity y, coefficient, heat generation, density.
    static constexpr std::array<int, 5> kValueIds{142, 143, 144, 145, 146};
    static constexpr int IDC_RENAME = 119;
    static constexpr int IDC_NEW = 154;
    static constexpr int IDC_DELETE = 155;

    CMaterialLibDlg(QWidget* parent, COndriselDoc& document, int index);

    // The position of the material shown (-1 with an empty array).
    int m_nCurrent;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnShowWindow(bool show) override;

private:
    void OnSelchangeList();
    void OnNew();
    void OnRename();
    void OnDelete();
    // The material at m_nCurrent into the list's text and the edits.
    void ShowMaterial();
    // The edits into the material at m_nCurrent.
    void StoreMaterial();
    // A conductivity edit that does not hold a value above zero: said, and the edit focused.
    bool ConductivityRefused();
    int MaterialCount() const;
    // Keeps the document's current material on its material after the entry at position was removed.
    void FollowCurrentMaterial(int removedPosition);

    COndriselDoc& m_Document;
    bool m_bChanged = false;
};
