#pragma once
// CPostVarnView: the drawing area of PostQuorl. It is the screen device's window: it shows the
// device's back buffer on every paint (an expose never makes the program draw again), hands size
// changes to the device (which raises a redraw for the waiting loop), and feeds the pointer, the
// buttons and the keys into the device's input state, from which the kit's queue reads them.
#include <QColor>
#include <QFont>
#include <QWidget>
#include <functional>

#include "platform/qt/Commands.h"
#include "postprocessor/graphics/MswinDevice.h"

// Its commands (menus, tool bar, accelerators) are registered on it as the first command target.
class CPostVarnView : public QWidget, public MswinWindow, public platform::CommandTarget {
public:
    explicit CPostVarnView(QWidget* parent = nullptr);
    ~CPostVarnView() override;

    PixelRect ClientRect() const override;
    bool IsMinimized() const override;
    void RequestRepaint(const PixelRect& rect) override;
    void PostGraphicsError(const std::string& text) override;

    // Attaches the view to the device (first update before the graphics start), then draws the model.
    void OnInitialUpdate(bool graphicsStarted);
    // A button of the button bar: the pending pick and a left press in the device.
    void SelectButtonBarItem(int index);
    bool Attached() const { return m_attached; }

    // The view's commands.
    void OnViewZoom();
    void OnViewOriginalScale();
    void OnViewPreviousScale();
    void OnPostGeometry();
    void OnPostLabels();
    void OnOptionsColor();
    void OnOptionsFont();
    void OnOptionsPreferences();
    void OnPostIsoareas();
    void OnPostIsolines();
    void OnOptionsSelectLoadCase();
    void OnViewDeformed();
    void OnViewDeformedAndStructure();
    void OnPostPostscript();
    void OnFilePageSetup();

    // The printed page's switches; they live as long as the view (black and white is the
    // application's, kept in its settings).
    int m_bInfoBar = 1;
    int m_bLegend = 1;
    int m_bDateTime = 1;
    // Test seams: Qt's colour and font dialogs (an invalid colour or no font: cancelled).
    std::function<QColor(QColor initial)> chooseColour;
    std::function<bool(QFont& font)> chooseFont;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void RegisterCommands();
    bool m_attached = false;
};

// The box of a fatal kit error (caption "Error en la librería gráfica!", warning icon).
void ShowGraphicsError(const std::string& text);
