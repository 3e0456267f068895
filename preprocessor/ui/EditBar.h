#pragma once
// CEditBar: the edit bar of PreQuorl's main frame: the material list (control 102) and the
// element-type list (control 101), 150 pixels wide each, on the bar while it lies horizontally
// (docked at the top or bottom, or floating) and hidden while it is docked at the left or right.
#include <QToolBar>

class QAction;
class QComboBox;

class CEditBar : public QToolBar {
    Q_OBJECT
public:
    static constexpr int ID_MATERIAL_LIST = 102;
    static constexpr int ID_ELEMENT_TYPE_LIST = 101;
    static constexpr int kListWidth = 150;

    explicit CEditBar(QWidget* parent = nullptr);

    QComboBox* MaterialList() const { return m_pMaterials; }
    QComboBox* ElementTypeList() const { return m_pElementTypes; }
    // 0 horizontal (lists shown), 1 vertical (lists hidden).
    int Layout() const { return m_nLayout; }
    // The element-type list made as wide as its longest entry needs, and never narrower than the
    // lists' 150 pixels: in the fonts of this platform "Cuadrilátero 4 nodos" does not fit in 150.
    void FitElementTypeList();

private:
    void ApplyLayout(Qt::Orientation orientation);

    QComboBox* m_pMaterials;
    QComboBox* m_pElementTypes;
    QAction* m_pMaterialAction;
    QAction* m_pElementTypeAction;
    QAction* m_pSeparator;
    int m_nLayout = 0;
};
