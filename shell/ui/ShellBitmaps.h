#pragma once
// The shell's pictures: the program icon (icon 2), the faces and icons of the message dialog
// ("OKU", "OKD", "OKF" ... "STOPU", "QUESTU", "INFOMBU") and the command pictures that every teaching
// dialog's image buttons share (579 next step, 540 accept, 596 assemble, 555 convection, 548 cancel,
// 542 help, 551 auto, 559 node numbers, 581 information, the arrow pad 564 ... 577 and the
// magnifier 562). Drawn in code in the four button greys (see platform/qt/Bitmaps.h).

// Registers the pictures above; safe to call any number of times. The image buttons and the
// message dialog call it themselves, so their pictures exist whoever creates them.
void RegisterShellBitmaps();

// The program icon's id.
inline constexpr int kQuorlProgramIcon = 2;
// Pixel sizes that the dialogs rely on.
inline constexpr int kSlotPictureWidth = 75;  // a 50 x 14 dialog-unit button at base units 6 x 13
inline constexpr int kSlotPictureHeight = 23;
inline constexpr int kMessageIconSize = 32;
inline constexpr int kCommandPictureSize = 16;
