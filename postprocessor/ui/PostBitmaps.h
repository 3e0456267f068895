#pragma once
// PostQuorl's pictures, drawn in code: the tool bar's thirteen button pictures (registered under
// platform::ToolBarPictureId of their commands), the program icon and the splash picture.

inline constexpr int kPostQuorlIcon = 128;
inline constexpr int kPostQuorlSplashBitmap = 154;  // 560 x 275

// Registers the pictures; safe to call any number of times.
void RegisterPostQuorlBitmaps();
