#pragma once
// The level of detail of the mesh views (Quorl's mesh view, PreQuorl's editing view): once the
// elements are smaller on screen than kDetailMinElementPixels, their numbers, the node discs and
// numbers and the load and support markers would cover one another and the elements themselves, and
// cost most of a paint (text layout above all); the views then draw the element outlines alone.
// At and above the threshold a view draws everything, exactly as it always has.
#include <algorithm>
#include <cmath>

namespace meshdetail {

// Pixels on screen below which an element is too small to carry its details.
inline constexpr double kDetailMinElementPixels = 10.0;

// The side, in pixels, of the square each element would have if the elements shared the mesh's box
// on screen (boxWidth x boxHeight pixels) equally: the mean element size of a mesh without knowing
// its shapes. A degenerate box (a line of elements) counts its longer side alone.
inline double PixelsPerElement(double boxWidth, double boxHeight, long long elements) {
    if (elements < 1)
        return 0.0;
    const double w = std::fabs(boxWidth), h = std::fabs(boxHeight);
    const double area = w * h;
    if (area <= 0.0)
        return std::max(w, h) / static_cast<double>(elements);
    return std::sqrt(area / static_cast<double>(elements));
}

// Whether elements of that mean size are drawn with their details.
inline bool ShowsElementDetails(double pixelsPerElement) {
    return pixelsPerElement >= kDetailMinElementPixels;
}

}  // namespace meshdetail
