#pragma once
// The formula pictures of the detail dialogs and viewers, drawn with the formula layout, black on
// white (the dialogs AND them with their face):
//   159 a pair of square brackets (221 x 127), the frame of every block of numbers;
//   165 D as the diagonal matrix of Kx and Ky;  167 det J(e) as the sum over the nodes of the 2 x 2
//   array dNi/dξ·xi, dNi/dξ·yi over dNi/dη·xi, dNi/dη·yi;
//   170 [∂N/∂x ; ∂N/∂y] = [J(e)]^-1 [∂N/∂ξ ; ∂N/∂η];  174 B as a column;  183 B as the transposed row;
//   181 three empty bracket groups, the first followed by "=" (357 x 127; the slot bands below);
//   211 ρ r = with its legend (221 x 127);  230 α φext − q̄;  234 the four labels of the side values.
// Node subscripts and the "T" of 183 are left as slots that the dialogs fill: PictureSlots gives
// their boxes in the picture's pixels.
#include <QRect>
#include <vector>

namespace teaching {

// Registers the pictures again (a test that replaced one puts the real one back this way).
void RegisterDetailPictures();

// The boxes of the slots of a picture, in the order the picture leaves them: 170 the subscripts of
// the four N (∂N/∂x, ∂N/∂y, ∂N/∂ξ, ∂N/∂η); 174 the subscript of B, then of the two N; 183 the
// subscript and the superscript of B, then the two N. Empty for other pictures.
std::vector<QRect> PictureSlots(int pictureId);

// The slot bands of picture 181, in its pixels: the values fill the band from the top to the
// bottom value in n equal rows; the groups span these columns.
inline constexpr int k181BandTop = 9;
inline constexpr int k181BandBottom = 118;
inline constexpr int k181LeftGroup[2] = {1, 78};
inline constexpr int k181MiddleGroup[2] = {97, 265};
inline constexpr int k181RightGroup[2] = {278, 355};

// The side-values dialog writes its four values at the quarter points of picture 234 measured from
// the client's origin, while the picture itself stands at the picture rectangle's margin: the
// values land this many pixels left of and above the picture's quarter points.
inline constexpr int kSideValuesTextShift = 10;

// Sizes that the dialogs lay out by.
inline constexpr int kBracketsPictureId = 159;
inline constexpr int kFormulaPictureWidth = 257;
inline constexpr int kFormulaPictureHeight = 127;
// The drawing frame of the matrix viewer, the strain-matrix dialog and the heat-generation constant
// dialog (147 x 78 dialog units at base units 6 x 13): the pictures stretched over it are painted at
// its size, so that stretching never drops a pixel row or column of their letters.
inline constexpr int kDetailFrameWidth = 221;
inline constexpr int kDetailFrameHeight = 127;

}  // namespace teaching
