#pragma once
// The view's two drawing-option dialogs: CGeometryDlg "Geometría" (template 131: mesh or outline,
// Gauss points, materials all or one) and CLabelsDlg "Etiquetas" (template 130: labels of nodes,
// elements, both or Gauss points, or none), with the functions that read the scene into the
// geometry options and apply a changed choice through the plot layer's actions.
#include "platform/qt/TemplateDialog.h"

struct GeometryOptions {
    int showMaterials = 0;
    int gaussPoints = 0;
    int mesh = 0;      // 1 the mesh, 0 the outline ("Contorno")
    int material = 0;  // 0 none, 255 (from the scene) or -1 (from the dialog) all, n material n
    int materialsChanged = 0, gaussChanged = 0, meshChanged = 0;
};

void GetGeometryOptions(GeometryOptions& options);
// Sets the change flags of now; true when any is set.
bool GeometryOptionsChanged(const GeometryOptions& before, GeometryOptions& now);
void ApplyGeometryOptions(const GeometryOptions& options);

class CGeometryDlg : public platform::TemplateDialog {
public:
    static constexpr int IDD = 131;
    static constexpr int IDC_MESH = 1003;
    static constexpr int IDC_OUTLINE = 1004;
    static constexpr int IDC_ALL = 1005;
    static constexpr int IDC_SELECTION = 1006;
    static constexpr int IDC_GAUSS = 1007;
    static constexpr int IDC_SHOW_MATERIALS = 1008;
    static constexpr int IDC_MATERIAL = 1009;

    explicit CGeometryDlg(QWidget* parent = nullptr);

    GeometryOptions m_options;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnShowMaterials();
    void OnAllOrSelection();
};

class CLabelsDlg : public platform::TemplateDialog {
public:
    static constexpr int IDD = 130;
    static constexpr int IDC_USE_LABELS = 1002;
    static constexpr int IDC_NODES = 1003;
    static constexpr int IDC_ELEMENTS = 1004;
    static constexpr int IDC_BOTH = 1005;
    static constexpr int IDC_GAUSS = 1006;

    explicit CLabelsDlg(QWidget* parent = nullptr);

    int m_bUseLabels = 1;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnOK() override;

private:
    void OnUseLabels();
};

// The label action of a CLabelsDlg end code: 1002 none, 1003 nodes, 1004 elements, 1005 both,
// 1006 Gauss points; any other code does nothing.
void ApplyLabelChoice(int code);
