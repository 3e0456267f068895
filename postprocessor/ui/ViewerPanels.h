#pragma once
// The modeless panels of PostQuorl's main frame that the drawing program fills while it draws:
// "Materiales" (template 139), a legend of the material colours, and "Información" (template 138),
// a few lines about the model and the chosen load case. Each keeps an image of its client area (made
// at creation, in the button-face colour); the drawing operations draw into the image and a paint
// copies it to the screen. At its first showing a panel moves to its corner of the view: the
// materials panel to the top right, the information panel to the bottom left (the legend panel,
// LegendPanel.h, to the bottom right of the main window).
//
// Drawing coordinates are the legend frame of the plot layer: x from 0.65 (left) to 0.795 (right),
// y from 0.1775 (top) to 0.055 (bottom).
#include <QColor>
#include <QImage>
#include <string>
#include <vector>

#include "platform/qt/TemplateDialog.h"

class CPanelWindow : public platform::TemplateDialog {
public:
    // Creates the hidden window and its image.
    bool Create();
    void Clear();
    const QImage& Image() const { return m_image; }
    // The texts written since the last Clear, in order.
    const std::vector<std::string>& Texts() const { return m_texts; }
    // Hidden, the panel keeps the place of its frame as the X server shows it, and is shown there
    // again: a window shown anew is framed by the window manager only once it is up, and Qt's move
    // before that puts its client area where the frame was (a title bar lower).
    void setVisible(bool visible) override;

protected:
    enum class Corner { TopRight, BottomLeft, FrameBottomRight };
    CPanelWindow(const platform::DialogTemplate& dialogTemplate, Corner corner, QWidget* frame);

    void OnPaint(QPainter& painter) override;
    void OnShowWindow(bool show) override;
    void OnOK() override {}  // Enter is ignored
    void resizeEvent(QResizeEvent* event) override;

    QImage m_image;
    QRect m_rcClient;
    int m_bPlaced = 0;
    bool m_hasKeptPlace = false;
    QPoint m_keptPlace;
    std::vector<std::string> m_texts;

private:
    Corner m_corner;
};

class CMaterialsPanel : public CPanelWindow {
public:
    explicit CMaterialsPanel(QWidget* frame);

    void SetSwatchColour(QColor colour) { m_crSwatch = colour; }
    void DrawSwatch(float x1, float y1, float x2, float y2);
    void DrawText(float x, float y, const std::string& text);

    int m_bWanted = 0;
    QColor m_crSwatch;

protected:
    void OnCancel() override;
};

class CInfoPanel : public CPanelWindow {
public:
    explicit CInfoPanel(QWidget* frame);
    void DrawLine(float y, float top, float bottom, const std::string& text);

protected:
    void OnCancel() override;
};

// The model's facts in the information panel: six lines (file, points and elements, nodes per
// element, Gauss points per element, the active analysis and step), then a repaint.
void ShowModelInfo();
// The facts shown or hidden with the information panel; menu 12's item 3 relabelled. MENU_BACK.
int ToggleModelInfo();
