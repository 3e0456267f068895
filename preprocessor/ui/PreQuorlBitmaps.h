#pragma once
// PreQuorl's pictures, drawn in code: the program icon (2), the splash picture (122) and the five
// 48 x 48 element-type previews (123, 124, 125, 127, 129: the outline in white on light grey, every
// node a blue disc). The previews follow the button-picture convention, so MapToButtonColours turns
// their light grey into the dialog's face colour.
namespace prequorl {

inline constexpr int kProgramIcon = 2;
inline constexpr int kSplashBitmap = 122;  // 420 x 260; the band y 96-118 stays free for the version

// Registers every picture unless they are there; safe to call any number of times.
void RegisterPictures();

}  // namespace prequorl
