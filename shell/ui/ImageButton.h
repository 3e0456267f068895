#pragma once
// The picture controls of the teaching dialogs.
//
// CImageButton: an owner-drawn push button showing a bitmap mapped to the button colours (with a
// grey-mapped copy while disabled), its window text beside the image when asked, and two captions
// to the right of the image, at its top (upper) and at its bottom (lower), so that B with upper "T"
// and lower "2" reads as a transposed B_2. The dialog sets the fields below, attaches the button to
// its template control and calls LoadBitmaps; the button then draws itself (DrawItem, from the
// dialog's OnDrawItem).
//
// CPictureButton: an owner-drawn picture area: a bitmap centred (or stretched) and combined with the
// face by a bitwise AND, so its white parts show the face, and any number of CPictureLabel texts,
// each centred on a point given as fractions of the control's width and height.
#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "core/TaggedString.h"
#include "platform/qt/Bitmaps.h"
#include "platform/qt/OwnerDrawButton.h"

class CImageButton : public platform::OwnerDrawButton {
    Q_OBJECT
public:
    // Image placement values of nAlign.
    static constexpr int kAlignLeft = 0;
    static constexpr int kAlignRight = 2;
    static constexpr int kAlignCentre = 6;

    explicit CImageButton(QWidget* parent = nullptr);
    ~CImageButton() override;

    // Builds the normal and the disabled image and places the image in the button; 0 without
    // doing anything when nBitmapId is -1, else 1. The arguments are not used: the button draws
    // into its own rectangle. Call it again after changing the bitmap or the button's size.
    int LoadBitmaps(int controlId = 0, QWidget* parent = nullptr);
    void SetLowerCaption(CTaggedString caption);
    void SetUpperCaption(CTaggedString caption);

    // The owner-draw entry: DrawImage in plain-image mode, else DrawFace.
    void DrawItem(platform::DrawItemData& data) override;
    virtual void DrawFace(platform::DrawItemData& data);
    virtual void DrawImage(platform::DrawItemData& data);

    // Set by the owning dialog before LoadBitmaps.
    int nBitmapId = -1;
    int nAlign = kAlignCentre;
    int bShowWindowText = 0;
    int bMarginFromHeight = 1;
    int bPlainImage = 0;
    CTaggedString UpperCaption;
    CTaggedString LowerCaption;

    // What LoadBitmaps built (read by tests and subclasses).
    const QImage& NormalImage() const { return m_normalImage; }
    QPoint ImagePosition() const { return {nImageX, nImageY}; }
    const platform::ButtonColours& Colours() const { return m_colours; }

protected:
    int nImageX = 0;
    int nImageY = 0;
    int nButtonWidth = 0;
    int nButtonHeight = 0;
    int nImageWidth = 0;
    int nImageHeight = 0;

private:
    // The drawing state of an item state: the selected bit alone counts as plain.
    static unsigned DrawingState(unsigned itemState);
    void DrawCaption(QPainter& painter, const QRect& area, const QString& text, int flags,
                     bool disabled) const;

    QImage m_normalImage;
    QImage m_disabledImage;
    platform::ButtonColours m_colours;
};

class CPictureLabel {
public:
    CPictureLabel(std::string text, double x, double y) : text(std::move(text)), x(x), y(y) {}
    virtual ~CPictureLabel() = default;

    std::string text;  // UTF-8
    double x;          // fraction of the control's client width, 0 left .. 1 right
    double y;          // fraction of the client height, 0 top .. 1 bottom
};

class CPictureButton : public platform::OwnerDrawButton {
    Q_OBJECT
public:
    explicit CPictureButton(QWidget* parent = nullptr);
    ~CPictureButton() override;

    // Adds a label, or replaces the text of the label at exactly (x, y).
    void AddLabel(const std::string& text, double x, double y);
    void ClearLabels();
    const std::vector<std::unique_ptr<CPictureLabel>>& Labels() const { return m_labels; }

    void DrawItem(platform::DrawItemData& data) override;
    // Face and 3-D frame for an item state; returns offset moved by (2, 2) when pressed.
    QPoint DrawBackground(QPainter& painter, unsigned state, QPoint offset);
    void DrawLabel(QPainter& painter, const std::string& text, double x, double y);
    bool OnEraseBkgnd(QPainter& painter);

    // Set by the owning dialog before the first paint.
    int nBitmapId = 0;
    int nDisabledBitmapId = 0;
    int bDrawFace = 0;
    int bDrawSunkenFace = 0;
    int bSunkenAlwaysPressed = 1;
    int bStretch = 0;

protected:
    void EraseBackground(QPainter& painter) override;

private:
    std::vector<std::unique_ptr<CPictureLabel>> m_labels;
    platform::ButtonColours m_colours;
};
